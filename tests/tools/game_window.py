"""The desktop game in its window, driven by X input (xdotool) and read
through its --status-file: shared by the end-to-end test and the tools that
take pictures of the screens. Starts the executable with the given data
folder and window size; the caller runs it under an X server."""
import json
import os
import shutil
import subprocess
import sys
import time


def rerun_under_xvfb(marker, size):
    """Runs this script again inside a fresh X server of the given size and
    exits with its code; returns at once when already inside one. Exits 77
    (ctest's skip) where the X tools are missing."""
    if os.environ.get(marker):
        return
    xvfb, xdotool = shutil.which("xvfb-run"), shutil.which("xdotool")
    if not xvfb or not xdotool:
        print("SKIP: needs xvfb-run (package xvfb) and xdotool (package xdotool)")
        sys.exit(77)
    env = dict(os.environ, **{marker: "1"})
    sys.exit(subprocess.run([xvfb, "-a", "-s", f"-screen 0 {size[0]}x{size[1]}x24", sys.executable, *sys.argv],
                            env=env).returncode)


class GameWindow:
    def __init__(self, exe, data, status, size, output=subprocess.DEVNULL, env=None, args=()):
        self.status_path = status
        w, h = size
        self.proc = subprocess.Popen([exe, "--data-dir", data, "--status-file", status, "--width", str(w),
                                      "--height", str(h), *args], stdout=output, stderr=subprocess.STDOUT, env=env)
        self.window = None

    def status(self):
        try:
            with open(self.status_path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    # Generous: a sanitizer build under Mesa's software renderer draws a few frames a second.
    # poll: how soon after the state changes the caller hears of it (pictures timed from an event want it short).
    def wait(self, what, pred, timeout=180.0, poll=0.05):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                raise RuntimeError(f"the game exited ({self.proc.returncode}) waiting for {what}")
            s = self.status()
            if s and pred(s):
                return s
            time.sleep(poll)
        raise RuntimeError(f"timed out waiting for {what}; last status: {json.dumps(self.status())[:1500]}")

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True, timeout=30)

    def find_window(self):
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Harrowmere$"],
                             capture_output=True, text=True, timeout=60)
        self.window = out.stdout.split()[0]

    def move(self, at):
        self.xdo("mousemove", "--window", self.window, round(at[0]), round(at[1]))

    def click(self, at):
        self.move(at)
        time.sleep(0.1)
        self.xdo("mousedown", 1)
        time.sleep(0.1)
        self.xdo("mouseup", 1)

    def key(self, name):
        self.xdo("key", "--window", self.window, name)

    def control(self, name, status=None):
        s = status or self.wait(f"the {name} to show", lambda s: name in s.get("controls", {}))
        return s["controls"][name]

    def press(self, name):
        c = self.wait(f"the {name} to take a press",
                      lambda s: s.get("controls", {}).get(name, {}).get("pressable"))["controls"][name]
        self.click(c["at"])
