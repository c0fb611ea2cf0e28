#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP stop the game as closing the window does: the
saves are flushed, the recording is written (and replays to the same line),
the final line is printed, and the exit code (4) says it was stopped.

usage: stop_signals_test.py HARROWMERE

Headless for each signal; the desktop game too when it can run under Xvfb
(the test then runs itself under xvfb-run).
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

exe = sys.argv[1]
failures = []
STOPPED = 4


def check(cond, what):
    if not cond:
        failures.append(what)


def last_line(text):
    lines = text.strip().splitlines()
    return lines[-1] if lines else ""


def stop(tmp, name, sig, *mode):
    data, record, status = (os.path.join(tmp, name + s) for s in ("-data", ".hmr", ".json"))
    env = dict(os.environ)
    if "--headless" not in mode:  # the GL driver's allocations are not the game's (see desktop_e2e_test.py)
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    game = subprocess.Popen([exe, *mode, "--data-dir", data, "--record", record, "--status-file", status],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    deadline = time.monotonic() + 120
    while not os.path.exists(status) and time.monotonic() < deadline and game.poll() is None:
        time.sleep(0.05)
    time.sleep(0.5)  # some frames past the first
    game.send_signal(sig)
    out, err = game.communicate(timeout=120)
    label = f"{name} {signal.Signals(sig).name}"
    check(game.returncode == STOPPED, f"{label}: exit {game.returncode}: {err[-600:]}")
    check(f"stopped by {signal.Signals(sig).name}" in err, f"{label}: no word of the stop: {err[-600:]}")
    line = last_line(out)
    check(line.startswith("{\"gameState\""), f"{label}: no final line: {out[-300:]}")
    check(os.path.isfile(record), f"{label}: the recording was not written")
    if os.path.isfile(record):
        replayed = subprocess.run([exe, "--replay", record], capture_output=True, text=True, timeout=300)
        check(replayed.returncode == 0 and last_line(replayed.stdout) == line,
              f"{label}: the replay ends elsewhere: {replayed.returncode} {last_line(replayed.stdout)} vs {line}")
    # The coins on disk are the final line's: nothing was left in the writer.
    if line.startswith("{"):
        saved = subprocess.run([exe, "--headless", "--frames", "0", "--data-dir", data], capture_output=True, text=True)
        check(json.loads(last_line(saved.stdout)).get("coins") == json.loads(line)["coins"],
              f"{label}: the saved coins are not the final line's: {saved.stdout}")


if not os.environ.get("DISPLAY") and shutil.which("xvfb-run") and not os.environ.get("HM_SIGNALS_XVFB"):
    env = dict(os.environ, HM_SIGNALS_XVFB="1")
    sys.exit(subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 540x960x24", sys.executable, *sys.argv], env=env).returncode)

with tempfile.TemporaryDirectory() as tmp:
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        # The bot keeps coins changing while the signal comes.
        stop(tmp, "headless-" + sig.name, sig, "--headless", "--autoplay", "--levels", "50")
    if os.environ.get("DISPLAY"):
        stop(tmp, "desktop", signal.SIGTERM, "--frame-time", "0.0166667")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("stop signals: all checks passed")
