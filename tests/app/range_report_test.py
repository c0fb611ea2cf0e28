#!/usr/bin/env python3
"""The firing range run headless: one JSON line of what happened, the same
line for the same options every time, and its options refused elsewhere.

usage: range_report_test.py HARROWMERE
"""
import json
import os
import subprocess
import sys
import tempfile

exe = sys.argv[1]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(*args):
    with tempfile.TemporaryDirectory() as tmp:
        return subprocess.run([exe, "--headless", "--data-dir", os.path.join(tmp, "data"), *args],
                              capture_output=True, text=True, timeout=300)


args = ("--scene", "Range", "--range-zombies", "40", "--range-boss", "--frames", "900")
first, second = run(*args), run(*args)
for r in (first, second):
    check(r.returncode == 0, f"exit {r.returncode}: {r.stderr}")
lines = [r.stdout.strip().splitlines() for r in (first, second)]
check(all(len(l) == 1 for l in lines), f"one line each: {lines}")
if all(lines):
    check(lines[0] == lines[1], f"two runs differ:\n{lines[0]}\n{lines[1]}")
    report = json.loads(lines[0][-1])
    check(list(report) == ["shots", "hits", "kills", "coins", "squad", "zombies", "frames"], f"keys {list(report)}")
    check(report["frames"] == 900, f"frames {report}")
    # A fight happened: bullets flew and landed, zombies died and paid.
    check(report["shots"] > 0 and 0 < report["hits"] <= report["shots"], f"shots and hits {report}")
    check(report["kills"] > 0 and report["coins"] > 0, f"kills and coins {report}")
    check(0 <= report["squad"] <= 5, f"squad {report}")
    check(report["kills"] + report["zombies"] <= 41, f"zombies {report}")

# Other options give another run; no zombies means no kills.
empty = run("--scene", "Range", "--range-zombies", "0", "--frames", "300")
check(empty.returncode == 0, f"empty range exit {empty.returncode}: {empty.stderr}")
if empty.returncode == 0:
    report = json.loads(empty.stdout.strip().splitlines()[-1])
    check(report["kills"] == 0 and report["zombies"] == 0 and report["squad"] == 5, f"empty range {report}")

for bad in (("--range-zombies", "5"), ("--scene", "Range", "--range-zombies", "-1"),
            ("--scene", "Range", "--range-zombies", "501"), ("--scene", "Showcase", "--range-boss")):
    r = run(*bad)
    check(r.returncode == 2, f"{bad}: exit {r.returncode}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
