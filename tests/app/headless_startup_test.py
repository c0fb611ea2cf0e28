#!/usr/bin/env python3
"""End-to-end check of the headless start-up against an empty data folder.

usage: headless_startup_test.py HARROWMERE NRBF_INSPECT MAKE_SAVE
"""
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile

exe, inspect, make_save = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(*args, env=None, preexec_fn=None):
    return subprocess.run([exe, *args], capture_output=True, text=True, timeout=120, env=env,
                          preexec_fn=preexec_fn, restore_signals=preexec_fn is None)


def full_disk():
    """In the child: no file may grow past 16 bytes, as on a full disk."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # the write then fails with EFBIG
    resource.setrlimit(resource.RLIMIT_FSIZE, (16, 16))


def status_of(result):
    lines = result.stdout.strip().splitlines()
    return json.loads(lines[-1]) if lines else {}


def records(path):
    out = subprocess.run([sys.executable, inspect, path], capture_output=True, text=True, timeout=60)
    check(out.returncode == 0, f"inspector failed on {path}: {out.stderr}")
    return json.loads(out.stdout) if out.returncode == 0 else {}


with tempfile.TemporaryDirectory() as tmp:
    data = os.path.join(tmp, "data")
    save = os.path.join(data, "save")
    files = {n: os.path.join(save, n + ".dat") for n in ("inventory", "progress", "settings")}

    first = run("--headless", "--data-dir", data, "--frames", "10")
    check(first.returncode == 0, f"first run exit {first.returncode}: {first.stderr}")
    status = json.loads(first.stdout.strip().splitlines()[-1])
    check(status["gameState"] == "Pre" and status["levelIndex"] == 0 and status["coins"] == 0
          and status["damage"] == 0 and status["income"] == 0, f"status {status}")
    check(0 <= status["absentSeconds"] < 60, f"absent time {status['absentSeconds']}")
    check(status.get("saveErrors") == 0, f"save errors on a first start: {status}")
    # Headless frames are timed as equal ones, all known: the scaler never lacks timings.
    check("Skipping frame" not in first.stderr, f"a headless run logs skipped frames: {first.stderr[-300:]}")
    for name, path in files.items():
        check(os.path.isfile(path), f"{name}.dat missing")

    # Creation order: inventory, then progress (rewritten by the exit stamp
    # since), then settings; birth times show inventory before settings.
    def birth(path):
        st = os.stat(path)
        return getattr(st, "st_birthtime_ns", None) or st.st_ctime_ns
    check(birth(files["inventory"]) <= birth(files["settings"]), "inventory created after settings")

    progress = records(files["progress"])
    inventory = records(files["inventory"])
    settings = records(files["settings"])
    text = json.dumps([progress, inventory, settings])
    for needle in ("Oskvane.GameKit.GameController+ProgressData", "<ExitTime>k__BackingField",
                   "<FirstLaunch>k__BackingField", "Harrowmere.Inventory+InventoryData", "unlockedSoldiers",
                   "Oskvane.GameKit.Settings+SettingsData", "<LangCode>k__BackingField",
                   "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib",
                   "System.Collections.Generic.List`1[[System.String, mscorlib", "Soldier_1",
                   "Harrowmere, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"):
        check(needle in text, f"'{needle}' not found in the save files")

    before = {n: (open(p, "rb").read(), os.stat(p).st_ino) for n, p in files.items()}
    second = run("--headless", "--data-dir", data, "--frames", "10")
    check(second.returncode == 0, f"second run exit {second.returncode}: {second.stderr}")
    after = {n: (open(p, "rb").read(), os.stat(p).st_ino) for n, p in files.items()}
    check(after["inventory"] == before["inventory"], "second start rewrote inventory.dat")
    check(after["settings"] == before["settings"], "second start rewrote settings.dat")
    check(after["progress"][1] != before["progress"][1], "second start did not rewrite progress.dat")
    check(not any(n.endswith(".corrupt") or ".tmp" in n for n in os.listdir(save)), "stray files in save/")

    # Saves that cannot reach the disk: reported in the status line and by the exit code.
    full = run("--headless", "--data-dir", data, "--frames", "10", preexec_fn=full_disk)
    check(full.returncode == 1, f"full disk: exit {full.returncode}: {full.stderr}")
    check(status_of(full).get("saveErrors", 0) > 0, f"full disk: status {full.stdout}")
    check("did not reach the disk" in full.stderr, f"full disk: stderr {full.stderr}")
    check({n: open(p, "rb").read() for n, p in files.items()} == {n: b for n, (b, _) in after.items()},
          "full disk: a save file changed")

    blocker = os.path.join(tmp, "blocker")
    open(blocker, "w").close()
    nofolder = run("--headless", "--data-dir", os.path.join(blocker, "data"), "--frames", "10")
    check(nofolder.returncode == 1, f"no data folder: exit {nofolder.returncode}: {nofolder.stderr}")
    check(status_of(nofolder).get("saveErrors", 0) > 0, f"no data folder: status {nofolder.stdout}")

    # A folder where the progress file belongs: left alone, reported, never replaced.
    os.replace(files["progress"], files["progress"] + ".moved")
    os.mkdir(files["progress"])
    blocked = run("--headless", "--data-dir", data, "--frames", "10")
    check(blocked.returncode == 1 and "left as it is" in blocked.stderr,
          f"unreadable progress: exit {blocked.returncode}: {blocked.stderr}")
    check(os.path.isdir(files["progress"]) and not os.listdir(files["progress"]), "unreadable progress was touched")
    os.rmdir(files["progress"])
    os.replace(files["progress"] + ".moved", files["progress"])

    # A folder where the inventory belongs, on a level with the shop: nothing
    # can be bought (the payment would be saved, the soldier not), and the
    # screen and the status say why.
    shop = os.path.join(tmp, "shop")
    subprocess.run([make_save, shop, "--level", "3", "--coins", "5000"], check=True, capture_output=True)
    inventory = os.path.join(shop, "save", "inventory.dat")
    os.replace(inventory, inventory + ".moved")
    os.mkdir(inventory)
    screen = os.path.join(tmp, "screen.json")
    closed = run("--headless", "--data-dir", shop, "--frames", "10", "--status-file", screen)
    check(status_of(closed).get("leftAlone") == ["inventory"], f"inventory left alone: status {closed.stdout}")
    check(status_of(closed).get("coins") == 5000, f"inventory left alone: coins {closed.stdout}")
    shown = json.load(open(screen)) if os.path.exists(screen) else {}
    check(shown.get("texts", {}).get("ShopNotice") == "A save file could not be read, so nothing can be bought",
          f"inventory left alone: the screen's texts {shown.get('texts')}")
    pressable = {name: c["pressable"] for name, c in shown.get("controls", {}).items()}
    check(pressable.get("SoldierButton") is False and pressable.get("UpgradeButton") is True,
          f"inventory left alone: the shop's buttons {pressable}")

    bad = run("--headless", "--frobnicate")
    check(bad.returncode == 2 and "usage" in bad.stderr, f"bad option: exit {bad.returncode}")

    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    windowless = run("--data-dir", data, env=env)
    check(windowless.returncode != 0 and "window" in windowless.stderr, "no window system not reported")

if failures:
    print("\n".join(failures))
    print(f"0 passed, {len(failures)} failed")
    sys.exit(1)
print("headless start-up: all checks passed")
