#!/usr/bin/env python3
"""End-to-end check of the headless start-up against an empty data folder.

usage: headless_startup_test.py HARROWMERE NRBF_INSPECT
"""
import json
import os
import subprocess
import sys
import tempfile

exe, inspect = sys.argv[1], sys.argv[2]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(*args, env=None):
    return subprocess.run([exe, *args], capture_output=True, text=True, timeout=120, env=env)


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
