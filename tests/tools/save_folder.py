"""What a kill may leave in a data folder's save/, read with the independent
NRBF reader (nrbf_inspect.py beside this file), for the kill tests."""
import os
import struct

import nrbf_inspect

CLASSES = {
    "progress.dat": "Oskvane.GameKit.GameController+ProgressData",
    "inventory.dat": "Harrowmere.Inventory+InventoryData",
    "settings.dat": "Oskvane.GameKit.Settings+SettingsData",
}
DECODE_ERRORS = (OSError, nrbf_inspect.NrbfError, struct.error, KeyError, IndexError, TypeError, ValueError)


def decode(data):
    """(class name, {member: value}) of a save record, or (None, {}) when it does not decode."""
    try:
        root = nrbf_inspect.inspect(data)["root"]
    except DECODE_ERRORS:
        return None, {}
    return root.get("class"), {m["name"]: m.get("value") for m in root.get("members", [])}


def stored(path):
    """decode() of a file; (None, {}) when it cannot be read."""
    try:
        with open(path, "rb") as f:
            return decode(f.read())
    except OSError:
        return None, {}


def set_aside(save_dir):
    """Files the game moved aside as damaged or of another version."""
    return sorted(n for n in os.listdir(save_dir) if ".corrupt" in n or ".other-version" in n)


def temporaries(save_dir):
    """Temporaries of atomic writes a kill left behind."""
    return sorted(n for n in os.listdir(save_dir) if n.endswith(".tmp"))


def progress_of(members):
    """(level, coins, damage, income) of a decoded progress record."""
    return tuple(members["<%s>k__BackingField" % k] for k in ("Level", "Coins", "Damage", "Income"))
