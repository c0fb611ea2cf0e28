#!/usr/bin/env python3
"""Full screen on a display without a window manager (a bare Xvfb), driven by
X key events: F11 makes the window cover the screen, with the game's idea of
its size (the controls' places in --status-file, in window pixels) agreeing
with what X shows, so the picture is whole and clicks land where they are
drawn; F11 again gives the window back as it was. Full screen is remembered
for the next start in the desktop preference file beside the saves, and the
settings record is never rewritten for it.

usage: desktop_fullscreen_test.py HARROWMERE
Exits 77 (skipped) without xvfb-run or xdotool.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

exe = sys.argv[1]
W, H, SW, SH = 540, 960, 1080, 1920

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from game_window import rerun_under_xvfb  # noqa: E402

rerun_under_xvfb("HM_FS_DISPLAY", (SW, SH))

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True, timeout=60).stdout


def geometry(window):
    out = xdo("getwindowgeometry", "--shell", window)
    g = dict(line.split("=", 1) for line in out.split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def menu_width(status_path):
    # The menu button's width in window pixels: 60 at 540 x 960, 120 at 1080 x 1920.
    try:
        with open(status_path) as f:
            return json.load(f)["controls"]["MenuButton"]["rect"][2]
    except (OSError, ValueError, KeyError):
        return None


def wait_for(what, pred, timeout=60.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if pred():
            return True
        time.sleep(0.1)
    failures.append(f"timed out: {what}")
    return False


def start(data, status):
    env = dict(os.environ)
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":detect_leaks=0"  # SDL's system libraries; the headless tests check leaks
    proc = subprocess.Popen([exe, "--data-dir", data, "--status-file", status, "--width", str(W), "--height", str(H)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    window = xdo("search", "--sync", "--onlyvisible", "--name", "^Harrowmere$").split()[0]
    wait_for("the game's first status", lambda: menu_width(status) is not None)
    return proc, window


def covers(window, status):
    return geometry(window) == (0, 0, SW, SH) and menu_width(status) == 120


def windowed(window, status):
    return geometry(window)[2:] == (W, H) and menu_width(status) == 60


with tempfile.TemporaryDirectory() as tmp:
    data, status = os.path.join(tmp, "data"), os.path.join(tmp, "status.json")
    prefs = os.path.join(data, "desktop-preferences.txt")
    settings = os.path.join(data, "save", "settings.dat")

    proc, window = start(data, status)
    check(windowed(window, status), "the first start is windowed")
    before = geometry(window)
    settings_bytes = open(settings, "rb").read()
    settings_time = os.stat(settings).st_mtime_ns
    xdo("key", "--window", window, "F11")
    check(wait_for("full screen after F11", lambda: covers(window, status)),
          f"F11: the window covers the screen and the game knows it ({geometry(window)}, {menu_width(status)})")
    xdo("key", "--window", window, "F11")
    check(wait_for("windowed after F11 again", lambda: windowed(window, status)),
          f"F11 again: windowed ({geometry(window)}, {menu_width(status)})")
    check(geometry(window) == before, f"back where it was: {geometry(window)} after {before}")
    xdo("key", "--window", window, "F11")
    wait_for("full screen again", lambda: covers(window, status))
    proc.terminate()
    proc.wait(timeout=60)
    check(open(settings, "rb").read() == settings_bytes and os.stat(settings).st_mtime_ns == settings_time,
          "the settings record is left as it was")
    check(os.path.exists(prefs) and "fullscreen=1" in open(prefs).read(), "full screen is in the preference file")

    # The next start remembers it, and turning it off is remembered too.
    proc, window = start(data, status)
    check(wait_for("a full-screen start", lambda: covers(window, status)), "the next start is full screen")
    xdo("key", "--window", window, "F11")
    wait_for("windowed", lambda: windowed(window, status))
    proc.terminate()
    proc.wait(timeout=60)
    proc, window = start(data, status)
    time.sleep(1.0)
    check(windowed(window, status), "turned off, the next start is windowed")
    proc.terminate()
    proc.wait(timeout=60)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
