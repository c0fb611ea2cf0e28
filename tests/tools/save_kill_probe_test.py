#!/usr/bin/env python3
"""kill -9 while the game saves: every file must still decode, hold a record
no older than the newest one the child saw reach the disk, and load at the
next start without being taken for damaged.

usage: save_kill_probe_test.py SAVE_KILL_PROBE NRBF_INSPECT
"""
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

probe, inspect = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.dirname(os.path.abspath(inspect)))
from save_folder import CLASSES, set_aside, stored  # noqa: E402

rounds = 25
failures = []


def first_coin_line(child):
    """The child's lines up to and with its first durable coin change ("P n"); all it said if it ends first."""
    lines = []
    for line in child.stdout:
        lines.append(line.rstrip("\n"))
        if line.startswith("P "):
            break
    return lines


rng = random.Random(20240601)
with tempfile.TemporaryDirectory() as data:
    save = os.path.join(data, "save")
    on_disk = {"P": 0, "I": 0}
    for round_no in range(rounds):
        child = subprocess.Popen([probe, data], stdout=subprocess.PIPE, text=True)
        start = child.stdout.readline().split()
        if len(start) != 3 or start[0] != "start":
            failures.append(f"round {round_no}: no start line ({start})")
            child.kill()
            child.wait()
            break
        # The start loaded exactly what the last kill left.
        if (int(start[1]), int(start[2])) != (on_disk["P"], on_disk["I"]):
            failures.append(f"round {round_no}: started from {start[1:]}, disk held {on_disk}")
        # The kill lands after the first coin change is durable, so every round
        # tests a save in flight, however slowly a loaded machine starts the child.
        seen = first_coin_line(child)
        time.sleep(rng.uniform(0.02, 0.4))
        os.kill(child.pid, signal.SIGKILL)
        out, _ = child.communicate()
        durable = {"P": on_disk["P"], "I": on_disk["I"]}
        for line in seen + out.splitlines():
            parts = line.split()
            if len(parts) == 2 and parts[0] in durable:
                durable[parts[0]] = max(durable[parts[0]], int(parts[1]))
            elif line.strip():
                failures.append(f"round {round_no}: child said '{line}'")

        progress_class, progress = stored(os.path.join(save, "progress.dat"))
        inventory_class, inventory = stored(os.path.join(save, "inventory.dat"))
        if progress_class != CLASSES["progress.dat"]:
            failures.append(f"round {round_no}: progress.dat does not decode")
            break
        if inventory_class != CLASSES["inventory.dat"]:
            failures.append(f"round {round_no}: inventory.dat does not decode")
            break
        coins, bought = progress["<Coins>k__BackingField"], inventory["boughtSoldiers"]
        if coins < durable["P"]:
            failures.append(f"round {round_no}: progress holds {coins} coins, {durable['P']} had reached the disk")
        if bought < durable["I"]:
            failures.append(f"round {round_no}: inventory holds {bought}, {durable['I']} had reached the disk")
        if coins <= on_disk["P"]:
            failures.append(f"round {round_no}: no coin change reached the disk ({coins})")
        on_disk = {"P": coins, "I": bought}

    aside = set_aside(save)
    if aside:
        failures.append(f"files set aside as damaged: {aside}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"save kill probe: {rounds} kills, every file whole and no older than its last durable record")
