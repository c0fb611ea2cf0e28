#!/usr/bin/env python3
"""A recorded bot session replayed headless reaches the same state bit for
bit: the same final line and the same save files, whether the session began
on a new folder or on the saves of an earlier one. Bad replays and folders
that already hold saves are refused with a reason.

usage: replay_test.py HARROWMERE
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import replay_file  # noqa: E402

exe = sys.argv[1]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(*args):
    return subprocess.run([exe, *args], capture_output=True, text=True, timeout=600)


def saves(folder):
    save = os.path.join(folder, "save")
    return {name: open(os.path.join(save, name), "rb").read() for name in sorted(os.listdir(save))}


def last_line(result):
    lines = result.stdout.strip().splitlines()
    return lines[-1] if lines else ""


def record_and_replay(tmp, session, name, *bot):
    recording = os.path.join(tmp, name + ".hmr")
    played = run("--headless", "--autoplay", *bot, "--data-dir", session, "--record", recording)
    check(played.returncode == 0, f"{name}: the session exits {played.returncode}: {played.stderr}")
    replay_dir = os.path.join(tmp, name + "-replay")
    replayed = run("--replay", recording, "--data-dir", replay_dir)
    check(replayed.returncode == 0, f"{name}: the replay exits {replayed.returncode}: {replayed.stderr}")
    check(last_line(played).startswith("{\"gameState\""), f"{name}: the session ends with its state: {played.stdout}")
    check(last_line(replayed) == last_line(played), f"{name}: final lines differ:\n{last_line(played)}\n{last_line(replayed)}")
    check(replayed.stdout.strip().count("\n") == 0, f"{name}: the replay prints one line: {replayed.stdout}")
    check(saves(replay_dir) == saves(session), f"{name}: the save files differ")
    return recording


with tempfile.TemporaryDirectory() as tmp:
    session = os.path.join(tmp, "session")
    # Three levels from a new save, then one more on the saves they left.
    first = record_and_replay(tmp, session, "three", "--levels", "3")
    record_and_replay(tmp, session, "more", "--levels", "1")
    check(os.path.getsize(first) < 64 * 1024, f"a three-level recording is {os.path.getsize(first)} bytes")

    # Without --data-dir the replay runs in a temporary folder of its own and leaves nothing there.
    temp = os.path.join(tmp, "tmpdir")
    os.mkdir(temp)
    alone = subprocess.run([exe, "--replay", first], capture_output=True, text=True, timeout=600,
                           env=dict(os.environ, TMPDIR=temp))
    check(alone.returncode == 0 and last_line(alone) == last_line(run("--replay", first, "--data-dir", os.path.join(tmp, "again"))),
          f"a replay without --data-dir: {alone.returncode} {alone.stderr}")
    left = [os.path.join(d, f) for d, _, fs in os.walk(temp) for f in fs] + [d for d, _, _ in os.walk(temp) if d != temp]
    check(not left, f"a replay without --data-dir left {left}")

    # A folder that holds saves already is not overwritten.
    taken = run("--replay", first, "--data-dir", session)
    check(taken.returncode == 1 and "already there" in taken.stderr, f"a folder with saves: {taken.returncode} {taken.stderr}")
    # A damaged recording, a cut one, and one that is no recording at all.
    data = open(first, "rb").read()
    for what, bad in (("damaged", data[:40] + bytes([data[40] ^ 1]) + data[41:]), ("cut", data[: len(data) // 2]),
                      ("foreign", b"not a replay at all")):
        path = os.path.join(tmp, what + ".hmr")
        open(path, "wb").write(bad)
        r = run("--replay", path, "--data-dir", os.path.join(tmp, what))
        check(r.returncode == 1 and "cannot replay" in r.stderr and "Traceback" not in r.stderr,
              f"{what} recording: exit {r.returncode}: {r.stderr}")
    # Replays that lie: each must stop, say why and exit 1, and soon.
    recorded = replay_file.read(data)
    def edited(change):
        r = replay_file.read(data)
        change(r)
        return replay_file.write(r)
    def claims_frames(r):
        r.update(version=1, args=[], files=[], frames=2 ** 40, events=[], clock=[])
    def reads_clock_late(r):
        # One reading a frame later than the run makes it, the ones after it where they were.
        k = next(i for i in range(len(r["clock"]) // 4, len(r["clock"]) - 1) if r["clock"][i + 1][0] > 0)
        r["clock"][k][0] += 1
        r["clock"][k + 1][0] -= 1
    def other_line(r):
        r["end"]["line"] = r["end"]["line"].replace(b'"coins":', b'"coins":1')
    def other_saves(r):
        r["end"]["digest"] = bytes(8)
    def other_build(r):
        other_line(r)
        r["end"]["build"] = b"another build"
    lies = (
        ("2^40 frames in 19 bytes", claims_frames, "clock readings"),
        ("a replay that leaves its recording", reads_clock_late, "stopped there"),
        ("another final line", other_line, "ended elsewhere"),
        ("other save files", other_saves, "save files differ"),
        ("another build", other_build, "another build"),
    )
    for what, change, says in lies:
        path = os.path.join(tmp, "lie.hmr")
        open(path, "wb").write(edited(change))
        started = time.monotonic()
        r = run("--replay", path)
        check(r.returncode == 1 and says in r.stderr, f"{what}: exit {r.returncode}: {r.stderr[-400:]}")
        check(time.monotonic() - started < 120, f"{what}: took {time.monotonic() - started:.0f} s")
    check(len(edited(claims_frames)) == 19, "the frame claim is not 19 bytes")
    # Stopped at the first divergence: the late reading is a quarter in, so the run ends before the session did.
    open(path, "wb").write(edited(reads_clock_late))
    stopped = json.loads(last_line(run("--replay", path)))
    check(stopped["levelIndex"] < json.loads(recorded["end"]["line"])["levelIndex"], f"the diverged replay ran on: {stopped}")
    # A version 1 recording (no end) still plays, with a note that its end is not checked.
    def first_version(r):
        r["version"] = 1
        del r["end"]
    open(path, "wb").write(edited(first_version))
    old = run("--replay", path)
    check(old.returncode == 0 and "not checked" in old.stderr and last_line(old) == recorded["end"]["line"].decode(),
          f"a version 1 recording: exit {old.returncode}: {old.stderr[-400:]}")

    # The rest of a replay comes from its recording.
    for extra in (("--frames", "3"), ("--autoplay",), ("--scene", "Range"), ("--record", os.path.join(tmp, "x.hmr"))):
        r = run("--replay", first, *extra)
        check(r.returncode == 2, f"--replay with {extra}: exit {r.returncode}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
