#!/usr/bin/env python3
"""Probes of the data folder through the executable: something that is no
file where a save file or the notification list belongs, three instances at
once on one folder, and damaged bytes quoted in warnings.

usage: headless_data_folder_test.py HARROWMERE PROGRESS_DAT [ROUNDS]

PROGRESS_DAT is a progress file with known values (level 7, 1234 coins);
ROUNDS (default 20) is how often three instances start at once.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

exe, golden = sys.argv[1], sys.argv[2]
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 20
failures = []
FOLDER_IN_USE = 3
PROGRESS_CLASS = b"Oskvane.GameKit.GameController+ProgressData"


def check(cond, what):
    if not cond:
        failures.append(what)


def run(*args, timeout=60, env=None):
    """The run's result, or None when it had to be killed (it hung)."""
    try:
        return subprocess.run([exe, *args], capture_output=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return None


def status(stdout):
    lines = stdout.decode().strip().splitlines()
    return json.loads(lines[-1]) if lines else {}


def stray(folder):
    return sorted(n for n in os.listdir(folder) if n.endswith(".tmp") or ".corrupt" in n)


def fresh_folder(tmp, name):
    data = os.path.join(tmp, name)
    os.makedirs(os.path.join(data, "save"))
    return data


with tempfile.TemporaryDirectory() as tmp:
    # A named pipe in place of each save file: refused at once, said so.
    for record in ("inventory", "progress", "settings"):
        data = fresh_folder(tmp, "pipe-" + record)
        os.mkfifo(os.path.join(data, "save", record + ".dat"))
        r = run("--headless", "--data-dir", data, "--frames", "5")
        check(r is not None, f"a pipe as {record}.dat hangs the start")
        if r is not None:
            check(b"named pipe, not a regular file" in r.stderr, f"pipe as {record}.dat not reported: {r.stderr!r}")

    # The desktop start reads the notification list before its first frame.
    xvfb = shutil.which("xvfb-run")
    if xvfb:
        data = fresh_folder(tmp, "pipe-notifications")
        os.makedirs(os.path.join(data, "notifications"))
        os.mkfifo(os.path.join(data, "notifications", "scheduled.txt"))
        try:
            r = subprocess.run([xvfb, "-a", exe, "--frames", "2", "--data-dir", data],
                               capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            r = None
        check(r is not None, "a pipe as the notification list hangs the desktop start")
        if r is not None and b"no desktop backend" not in r.stderr:
            check(b"named pipe, not a regular file" in r.stderr, f"pipe as the notification list: {r.stderr!r}")

    # Bytes of a damaged file reach the terminal escaped, never as they are.
    data = fresh_folder(tmp, "escape")
    evil = b"\x1b[2J\x1b[31m\xff\xfe\x07"
    damaged = open(golden, "rb").read().replace(PROGRESS_CLASS, evil.ljust(len(PROGRESS_CLASS), b"X"))
    open(os.path.join(data, "save", "progress.dat"), "wb").write(damaged)
    r = run("--headless", "--data-dir", data, "--frames", "5")
    check(r is not None and r.returncode == 0, "a damaged progress.dat stops the run")
    if r is not None:
        raw = [b for b in r.stderr if (b < 0x20 and b != 0x0A) or b == 0x7F]
        check(not raw, f"raw control bytes on the terminal: {bytes(raw)!r}")
        try:
            r.stderr.decode("utf-8")
        except UnicodeDecodeError as e:
            failures.append(f"the terminal got bytes that are not UTF-8: {e}")
        check(b"\\x1b[2J\\x1b[31m\\xff\\xfe\\x07" in r.stderr, f"the damaged name is not shown escaped: {r.stderr!r}")

    # Three instances at once on one folder, round after round: one runs, the
    # others are refused with the folder named, and the file stays whole.
    data = fresh_folder(tmp, "shared")
    save = os.path.join(data, "save")
    shutil.copy(golden, os.path.join(save, "progress.dat"))
    ran = refused = 0
    for n in range(rounds):
        failed_before = len(failures)
        procs = [subprocess.Popen([exe, "--headless", "--data-dir", data, "--frames", "3000"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE) for _ in range(3)]
        outs = [(p, *p.communicate(timeout=120)) for p in procs]
        winners = 0
        for p, out, err in outs:
            if p.returncode == 0:
                winners += 1
                s = status(out)
                check(s.get("coins") == 1234 and s.get("levelIndex") == 7, f"round {n}: the progress was lost: {s}")
            elif p.returncode == FOLDER_IN_USE:
                refused += 1
                check(b"is in use" in err and data.encode() in err, f"round {n}: refusal says {err!r}")
            else:
                failures.append(f"round {n}: exit {p.returncode}: {err!r}")
        ran += winners
        check(winners >= 1, f"round {n}: no instance ran")
        left = stray(save)
        check(not left, f"round {n}: stray files {left}")
        if len(failures) > failed_before:
            break  # one torn round tells enough
    check(refused > 0, "no instance was ever refused: the three never overlapped")
    check(open(os.path.join(save, "progress.dat"), "rb").read().count(PROGRESS_CLASS) == 1, "progress.dat damaged")
    print(f"{rounds} rounds of three instances: {ran} ran, {refused} refused")

if failures:
    print("\n".join(failures))
    print(f"0 passed, {len(failures)} failed")
    sys.exit(1)
print("data folder probes: all checks passed")
