#!/usr/bin/env python3
"""The game's outputs, byte for byte, against those recorded before a change
that must not alter them: fresh level dumps, and recorded bot sessions
replayed (their final line and save files). A difference means the change
altered a draw, a placement or a saved byte.

usage: characterisation_test.py HARROWMERE [--rerecord MAKE_SAVE]

--rerecord plays the bot sessions anew (MAKE_SAVE writes the boss session's
starting saves) and writes every fixture from this build; do it only on a
tree whose outputs are known to be right.
"""
import os
import subprocess
import sys
import tempfile

exe = sys.argv[1]
rerecord = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--rerecord" else None
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "characterisation")
levels = (0, 9, 35, 99)
# name: (the bot's options, make_save's options for the starting saves or None
# for a new save). The boss session starts from saves on disk rather than
# --start-level, so its recording holds nothing of how a start-up reaches
# its level.
sessions = {"fresh": (("--levels", "3"), None),
            "boss": (("--levels", "2"), ("--level", "9", "--grade", "3", "--damage", "2"))}
failures = []


def run(*args):
    result = subprocess.run([exe, *args], capture_output=True, timeout=600)
    if result.returncode != 0:
        failures.append(f"{' '.join(args)}: exit {result.returncode}: {result.stderr.decode(errors='replace')}")
    return result


def fixture(name):
    return os.path.join(here, name)


def compare(name, actual):
    if rerecord:
        with open(fixture(name), "wb") as f:
            f.write(actual)
        return
    with open(fixture(name), "rb") as f:
        expected = f.read()
    if actual != expected:
        failures.append(f"{name} differs from its fixture ({len(actual)} bytes, {len(expected)} expected)")


def last_line(stdout):
    lines = stdout.strip().splitlines()
    return (lines[-1] if lines else b"") + b"\n"


for level in levels:
    compare(f"level-{level}.json", run("--headless", "--dump-level", str(level)).stdout)

with tempfile.TemporaryDirectory() as tmp:
    for name, (bot, start) in sessions.items():
        recording = fixture(f"{name}.hmr")
        if rerecord:
            folder = os.path.join(tmp, name)
            if start:
                subprocess.run([rerecord, folder, *start], check=True, capture_output=True)
            run("--headless", "--autoplay", *bot, "--data-dir", folder, "--record", recording)
        folder = os.path.join(tmp, name + "-replay")
        compare(f"{name}.last", last_line(run("--replay", recording, "--data-dir", folder).stdout))
        save = os.path.join(folder, "save")
        for file in ("progress.dat", "inventory.dat", "settings.dat"):
            path = os.path.join(save, file)
            compare(f"{name}-{file}", open(path, "rb").read() if os.path.exists(path) else b"")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("recorded" if rerecord else "unchanged")
