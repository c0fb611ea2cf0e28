#!/usr/bin/env python3
"""Pictures of the start screen's shop and of the win screen in every
language of the table, at the given window sizes: the game in its window
under Xvfb, driven by X input (xdotool) as a player's mouse and keys, and
photographed with its own F12 screenshot. docs/screens/ shows them.

  tools/screens/shop_and_win.py BUILD_DIR OUT_DIR [WxH ...]   (default 540x960 1080x1920)

BUILD_DIR holds app/harrowmere and tools/make_save (a Release build, as
run.sh makes). The saves (written by make_save, the game's own save code):
level 4, five strong soldiers, one upgrade of each bought and 150 coins,
enough for a soldier only, so the shop shows an offer beside two greyed
buttons. The run: the finger held on the stick for a few seconds (the
squad fires and breaks walls), then the debug key Tab wins it; the win
screen is photographed a second and a half later, once the win camera
has settled."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "tools"))
from game_window import GameWindow  # noqa: E402


def languages():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    with open(os.path.join(root, "content", "languages.csv"), encoding="utf-8") as f:
        return f.readline().strip().split(",")[1:]


class Game(GameWindow):
    def __init__(self, exe, data, size):
        self.data = data
        super().__init__(exe, data, os.path.join(data, "status.json"), size)
        self.find_window()
        self.shots = 0

    def shoot(self, to):
        self.shots += 1
        self.key("F12")
        made = os.path.join(self.data, "screenshots", f"shot-{self.shots}.png")
        end = time.monotonic() + 30
        while not (os.path.exists(made) and os.path.getsize(made) > 0) and time.monotonic() < end:
            time.sleep(0.1)
        time.sleep(0.3)  # written whole
        shutil.copyfile(made, to)

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=30)


def session(build, out, lang, size):
    data = tempfile.mkdtemp(prefix="hm-shots-")
    try:
        subprocess.run([os.path.join(build, "tools", "make_save"), data, "--level", "3", "--coins", "150",
                        "--damage", "1", "--income", "1", "--lang", lang, "--cell", "0=6", "--cell", "1=6",
                        "--cell", "2=6", "--cell", "3=5", "--cell", "4=5"], check=True)
        game = Game(os.path.join(build, "app", "harrowmere"), data, size)
        try:
            tag = f"{lang}-{size[0]}x{size[1]}"
            game.wait("the shop", lambda s: s.get("controls", {}).get("PlayButton", {}).get("pressable"), 60)
            time.sleep(1.0)
            game.shoot(os.path.join(out, f"shop-{tag}.png"))
            game.press("PlayButton")
            game.wait("the run", lambda s: s.get("gameState") == "Game")
            game.xdo("mousemove", "--window", game.window, size[0] // 2, size[1] * 3 // 4)
            game.xdo("mousedown", 1)
            time.sleep(5.0)
            game.xdo("mouseup", 1)
            game.key("Tab")
            game.wait("the win", lambda s: s.get("gameState") == "Won")
            time.sleep(1.5)
            game.shoot(os.path.join(out, f"win-{tag}.png"))
        finally:
            game.close()
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, out = sys.argv[1], sys.argv[2]
    sizes = [tuple(map(int, s.split("x"))) for s in (sys.argv[3:] or ["540x960", "1080x1920"])]
    if not os.environ.get("HM_SHOTS_DISPLAY"):
        big = max(w for w, _ in sizes), max(h for _, h in sizes)
        env = dict(os.environ, HM_SHOTS_DISPLAY="1")
        sys.exit(subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {big[0]}x{big[1]}x24", sys.executable,
                                 *sys.argv], env=env).returncode)
    os.makedirs(out, exist_ok=True)
    for lang in languages():
        for size in sizes:
            session(os.path.abspath(build), out, lang, size)
            print(f"{lang} {size[0]}x{size[1]}", flush=True)


if __name__ == "__main__":
    main()
