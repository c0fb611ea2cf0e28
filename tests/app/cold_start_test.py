#!/usr/bin/env python3
"""--exit-after-first-frame: the run stops once the game scene has had its
first frame and prints what the cold start took, as one JSON line. (The
figures themselves are measured with tools/coldstart, not judged here.)

usage: cold_start_test.py HARROWMERE
"""
import json
import os
import subprocess
import sys
import tempfile

exe = sys.argv[1]
with tempfile.TemporaryDirectory() as tmp:
    r = subprocess.run([exe, "--headless", "--exit-after-first-frame", "--data-dir", tmp],
                       capture_output=True, text=True, timeout=120)
    lines = r.stdout.strip().splitlines()
    problems = []
    if r.returncode != 0 or len(lines) != 1:
        problems.append(f"exit {r.returncode}, output {r.stdout!r} {r.stderr}")
    else:
        figures = json.loads(lines[0])
        if list(figures["steps"]) != ["startup", "bootFrame", "firstFrame"]:
            problems.append(f"steps {figures['steps']}")
        if not (0 < figures["sinceMainMs"] <= figures["sinceExecMs"] + 10):
            problems.append(f"since main {figures['sinceMainMs']} and since the exec {figures['sinceExecMs']}")
        # The start-up ran: the game's saves are there.
        if not os.path.exists(os.path.join(tmp, "save", "progress.dat")):
            problems.append("no progress.dat")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("ok")
