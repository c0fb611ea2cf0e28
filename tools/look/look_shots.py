#!/usr/bin/env python3
"""Takes the pictures of docs/screens/ from the real desktop game under Xvfb,
driven by X input (xdotool) as a player would, read through --status-file.
F12 writes each picture; moments after an event are timed in real time, so
they land within a frame or two of the time named.

usage: look_shots.py HARROWMERE MAKE_SAVE OUT_DIR [WIDTH HEIGHT] [SCENE...]
scenes: win, defeat, first, boss, tutorial
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "tools"))
from game_window import GameWindow  # noqa: E402

exe, make_save, out_dir = sys.argv[1:4]
W, H = (int(sys.argv[4]), int(sys.argv[5])) if len(sys.argv) > 5 else (540, 960)
scenes = sys.argv[6:] or ["win", "defeat", "first", "boss", "tutorial"]

if not os.environ.get("HM_SHOTS_DISPLAY"):
    env = dict(os.environ, HM_SHOTS_DISPLAY="1", LIBGL_ALWAYS_SOFTWARE="1")
    sys.exit(subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {W}x{H}x24", sys.executable, *sys.argv],
                            env=env).returncode)


class Game(GameWindow):
    def __init__(self, data):
        self.data = data
        os.makedirs(data, exist_ok=True)
        self.log = open(os.path.join(data, "game.log"), "w")
        super().__init__(exe, data, os.path.join(data, "status.json"), (W, H), output=self.log)
        self.shots = 0

    def wait(self, what, pred, timeout=240.0):
        return super().wait(what, pred, timeout, poll=0.01)

    def start(self):
        s = self.wait("the game scene", lambda s: s.get("scene") == "Game" and s.get("gameState") == "Pre")
        self.find_window()
        time.sleep(1.5)
        return s

    def key(self, name, action="key"):
        self.xdo(action, "--window", self.window, name)

    def play(self):
        self.key("Return")
        self.wait("the run", lambda s: s["gameState"] == "Game")

    def shot(self, name):
        self.key("F12")
        self.shots += 1
        path = os.path.join(self.data, "screenshots", f"shot-{self.shots}.png")
        end = time.monotonic() + 60
        while not os.path.exists(path) and time.monotonic() < end:
            time.sleep(0.02)
        time.sleep(0.2)
        shutil.copy(path, os.path.join(out_dir, f"{name}-{W}x{H}.png"))

    def quit(self):
        self.proc.kill()
        self.proc.wait()


def opened(root, name, *save_args):
    """The game at its start screen, on a folder of its own: from make_save's
    saves for `save_args`, or a new game without them."""
    data = os.path.join(root, name)
    if save_args:
        subprocess.run([make_save, data, *save_args], check=True, stdout=subprocess.DEVNULL)
    g = Game(data)
    g.start()
    return g


def win(root):
    # A grade 6 alone in the grid's right column, steered right all the way; the
    # arena falls to it and the run is won by the game's own rule.
    g = opened(root, "win", "--level", "2", "--cell", "2=6")
    g.play()
    g.key("Right", "keydown")
    g.wait("the fight stage", lambda s: s["fightStage"], 120)
    g.key("Right", "keyup")
    g.wait("the win", lambda s: s["gameState"] == "Won", 120)
    t0 = time.monotonic()
    for at in (0.0, 0.3, 0.6, 1.0, 1.5, 2.5):
        while time.monotonic() - t0 < at:
            time.sleep(0.002)
        g.shot(f"win-{at:.1f}s")
    g.quit()


def defeat(root):
    # A recruit on the left, not firing: a wall or the arena ends it.
    g = opened(root, "defeat", "--level", "3", "--cell", "1=1")
    g.play()
    g.wait("the loss", lambda s: s["gameState"] == "Lost", 120)
    g.shot("defeat-0.0s")
    time.sleep(0.35)
    g.shot("defeat-0.4s")
    g.quit()


def first(root):
    g = opened(root, "first")
    g.shot("first-level")
    g.quit()


def boss(root):
    g = opened(root, "boss", "--level", "4", "--cell", "0=7", "--cell", "3=7", "--cell", "6=7")
    g.shot("boss-start")
    g.play()
    g.key("space", "keydown")
    g.wait("the fight stage", lambda s: s["fightStage"], 120)
    time.sleep(0.8)
    g.shot("boss-fight")
    g.key("space", "keyup")
    g.quit()


def tutorial(root):
    g = opened(root, "tutorial", "--level", "1", "--coins", "300")
    g.shot("tutorial")
    g.quit()


os.makedirs(out_dir, exist_ok=True)
with tempfile.TemporaryDirectory(prefix="harrowmere-shots-") as root:
    for name in scenes:
        globals()[name](root)
