#!/usr/bin/env python3
"""Probes of the data folder through the executable: something that is no
file where a save file or the notification list belongs, three instances at
once on one folder, a lock file that cannot serve, the player's files that
look like temporaries, the desktop's word on saves that fail, and damaged
bytes quoted in warnings.

usage: headless_data_folder_test.py HARROWMERE PROGRESS_DAT [ROUNDS]

PROGRESS_DAT is a progress file with known values (level 7, 1234 coins);
ROUNDS (default 20) is how often three instances start at once.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

exe, golden = sys.argv[1], sys.argv[2]
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 20
failures = []
FOLDER_IN_USE = 3
PROGRESS_CLASS = b"Oskvane.GameKit.GameController+ProgressData"


def check(cond, what):
    if not cond:
        failures.append(what)


def run(*args, timeout=60, env=None, user=None):
    """The run's result, or None when it had to be killed (it hung)."""
    try:
        return subprocess.run([exe, *args], capture_output=True, timeout=timeout, env=env, user=user)
    except subprocess.TimeoutExpired:
        return None


def holding(data, user=None):
    """An instance that has the folder and runs on, once its first frame is out."""
    shown = os.path.join(data, "status.json")  # in the folder: the other user may write there
    game = subprocess.Popen([exe, "--headless", "--frames", "1000000", "--data-dir", data, "--status-file", shown],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, user=user)
    deadline = time.monotonic() + 60
    while not os.path.exists(shown) and game.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    return game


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

        # Saves that cannot reach the disk: the window says so, and so does the exit code.
        data = fresh_folder(tmp, "desktop-unsaved")
        os.mkdir(os.path.join(data, "save", "progress.dat"))
        status_path = os.path.join(tmp, "desktop-unsaved.json")
        env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        try:
            r = subprocess.run([xvfb, "-a", exe, "--frames", "20", "--data-dir", data, "--status-file", status_path],
                               capture_output=True, timeout=120, env=env)
        except subprocess.TimeoutExpired:
            r = None
        if r is not None and b"no desktop backend" not in r.stderr:
            check(r.returncode == 1 and b"did not reach the disk" in r.stderr,
                  f"desktop with unsaved progress: exit {r.returncode}: {r.stderr[-400:]!r}")
            shown = json.load(open(status_path)).get("texts", {}) if os.path.exists(status_path) else {}
            check("not being saved" in shown.get("SaveWarning", ""), f"no banner in the window: {shown}")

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

    # Whatever stands where the lock file belongs, a second instance is
    # refused while the first runs, and what stood there stays.
    os.chmod(tmp, 0o755)  # the other user's instances below reach their folder
    outside = os.path.join(tmp, "outside")
    open(outside, "w").close()
    other_user = 65534 if os.geteuid() == 0 else None  # nobody: root opens any file for writing

    def unwritable(p):
        with open(p, "w") as f:
            f.write("1\n")
        os.chmod(p, 0o444)

    plants = [("a folder", os.mkdir, None), ("a link to a file", lambda p: os.symlink(outside, p), None),
              ("a link to nothing", lambda p: os.symlink(outside + ".gone", p), None), ("a named pipe", os.mkfifo, None),
              ("another user's file", unwritable, other_user)]
    for what, plant, user in plants:
        data = fresh_folder(tmp, "lock-" + what.replace(" ", "-").replace("'", ""))
        os.chmod(data, 0o777)
        os.chmod(os.path.join(data, "save"), 0o777)
        lock = os.path.join(data, "harrowmere.lock")
        plant(lock)
        kind = os.lstat(lock).st_mode
        first = holding(data, user)
        second = run("--headless", "--data-dir", data, "--frames", "5", user=user)
        still = first.poll() is None
        first.send_signal(signal.SIGTERM)
        first.wait(60)
        check(still, f"{what}: the first instance did not run")
        check(second is not None and second.returncode == FOLDER_IN_USE and b"is in use" in second.stderr,
              f"{what}: the second instance was not refused: {second and (second.returncode, second.stderr[-300:])}")
        check(os.lstat(lock).st_mode == kind, f"{what}: the lock file's place was changed")

    # The player's own files that look like temporaries stay; the game's own go.
    data = fresh_folder(tmp, "temporaries")
    os.makedirs(os.path.join(data, "backup"))
    theirs = [os.path.join(data, "save", "notes.1.2.tmp"), os.path.join(data, "backup", "report.2023.12.tmp"),
              os.path.join(data, "save", "progress.dat.1.tmp")]
    ours = [os.path.join(data, "save", "progress.dat.99999.3.tmp"),
            os.path.join(data, "save", "pending.journal.99999.4.tmp")]
    for p in theirs + ours:
        open(p, "w").close()
    r = run("--headless", "--data-dir", data, "--frames", "5")
    check(r is not None and r.returncode == 0, f"temporaries: exit {r and r.returncode}")
    check(all(os.path.exists(p) for p in theirs), f"a player's file was deleted: {os.listdir(os.path.join(data, 'save'))}")
    check(not any(os.path.exists(p) for p in ours), f"a temporary of the game's own was left: {os.listdir(os.path.join(data, 'save'))}")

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
