#!/usr/bin/env python3
"""The desktop executable end to end, under Xvfb, driven only by X input
events (xdotool: the pointer and the keyboard, as a player's mouse and keys
reach SDL): from a save at level index 2 with 1000 coins and a grade-6
soldier in the middle of the grid it buys two soldiers, drags one onto the
other and sees the merge, presses play, holds the stick down (the squad
fires) through the run into the fight stage, wins with Tab, reads the end
screen's texts, presses next, opens the pause menu with Escape and quits
from it; then checks the save files. F12 takes the screenshots of the start
screen, the run, the fight stage and the win screen at 540 x 960, which are
kept in OUT_DIR for a person to look at.

What the test reads of the game comes from --status-file (the screens'
controls and texts, the grid, the state); what it does goes through X.

usage: desktop_e2e_test.py HARROWMERE MAKE_SAVE NRBF_INSPECT OUT_DIR
Exits 77 (skipped) without xvfb-run or xdotool.
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

exe, make_save, inspect_py, out_dir = sys.argv[1:5]
W, H = 540, 960

sys.path.insert(0, os.path.dirname(os.path.abspath(inspect_py)))
import nrbf_inspect  # noqa: E402
from game_window import GameWindow, rerun_under_xvfb  # noqa: E402

rerun_under_xvfb("HM_E2E_DISPLAY", (W, H))

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
    return cond


class Game(GameWindow):
    def __init__(self, data, status):
        self.log = open(os.path.join(os.path.dirname(status), "game.log"), "w")
        # The system's audio and D-Bus libraries that SDL's audio drivers load keep
        # state until the process ends (some are unloaded by then, so no
        # suppression can name them); leaks are checked by the headless tests.
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        super().__init__(exe, data, status, (W, H), output=self.log, env=env)

    def drag(self, start, end, steps=10):
        self.move(start)
        time.sleep(0.1)
        self.xdo("mousedown", 1)
        time.sleep(0.15)
        for i in range(1, steps + 1):
            self.move([start[k] + (end[k] - start[k]) * i / steps for k in (0, 1)])
            time.sleep(0.06)
        time.sleep(0.15)
        self.xdo("mouseup", 1)


def cell(s, i):
    return next(c for c in s.get("cells", []) if c["id"] == i)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def records(path):
    return nrbf_inspect.inspect(open(path, "rb").read())["root"]["values"]


def play(game, data):
    shots = []

    def shot(name):
        game.key("F12")
        path = os.path.join(data, "screenshots", f"shot-{len(shots) + 1}.png")
        end = time.monotonic() + 120
        while not os.path.exists(path) and time.monotonic() < end:
            time.sleep(0.05)
        if check(os.path.exists(path), f"F12 wrote no {name} picture"):
            shots.append((name, path))

    s = game.wait("the start screen", lambda s: s.get("scene") == "Game" and s.get("gameState") == "Pre"
                  and s.get("controls", {}).get("PlayButton", {}).get("pressable")
                  and s["texts"].get("LevelNumber") and len(s.get("cells", [])) == 9)
    game.find_window()
    check(s["texts"].get("LevelNumber") == "LEVEL 3", f"level label {s['texts']}")
    check(cell(s, 3)["soldier"] == "Soldier_6" and cell(s, 0)["soldier"] == "", f"saved grid {s.get('cells')}")

    # 1. two soldiers bought (100, then 200), each arriving with its effect
    for coins, at in ((900, 0), (700, 1)):
        game.press("SoldierButton")
        s = game.wait(f"the soldier for cell {at}", lambda s: s["coins"] == coins and cell(s, at)["soldier"] == "Soldier_1")
        check(s["effects"]["BuyEffect"] >= 1, f"no BuyEffect after a purchase: {s['effects']}")
    check(s["texts"].get("CoinsText") == "700", f"coin counter {s['texts']}")

    # 2. the second dragged onto the first: a merge, with its effect
    s = game.status()
    game.drag(cell(s, 1)["grab"], cell(s, 0)["tile"])
    s = game.wait("the merge", lambda s: cell(s, 0)["soldier"] == "Soldier_2" and cell(s, 1)["soldier"] == "", 60)
    check(s["effects"]["MergeEffect"] >= 1, f"no MergeEffect after the merge: {s['effects']}")
    shot("start")

    # 3. play; the stick held down where nothing else is: the squad runs and fires
    game.press("PlayButton")
    game.wait("the run", lambda s: s["gameState"] == "Game")
    game.move((W / 2, H / 2))
    game.xdo("mousedown", 1)
    time.sleep(3.0)
    shot("run")
    s = game.wait("the fight stage", lambda s: s["fightStage"] or s["gameState"] != "Game", 400)
    check(s["gameState"] == "Game" and s["squad"] >= 1, f"the run ended before the fight: {s['gameState']}")
    time.sleep(1.5)
    shot("fight")

    # 4. Tab wins; the end screen's figures
    game.key("Tab")
    s = game.wait("the win screen", lambda s: s["gameState"] == "Won"
                  and s.get("controls", {}).get("NextButton", {}).get("pressable"))
    game.xdo("mouseup", 1)
    t = s["texts"]
    check(t.get("LevelCompleted") == "LEVEL 3 COMPLETED!", f"completed label {t}")
    frags = re.fullmatch(r"(\d+)xFRAGS", t.get("FragsTitle", ""))
    check(frags is not None, f"frags label {t}")
    check(t.get("FragsCoins", "").isdigit() and t.get("BlocksCoins", "").isdigit(), f"coin lines {t}")
    if t.get("FragsCoins", "").isdigit():
        check(t.get("TotalCoins") == str(int(t["FragsCoins"]) + 200), f"total {t}")
    check(s["levelIndex"] == 3, f"level index after the win {s['levelIndex']}")
    time.sleep(1.5)
    shot("win")

    # 5. next: the start screen of the next level
    game.press("NextButton")
    s = game.wait("the next level", lambda s: s["gameState"] == "Pre" and s["texts"].get("LevelNumber") == "LEVEL 4")
    coins = s["coins"]

    # 6. Escape opens the pause menu; quit from it
    game.key("Escape")
    game.press("QuitButton")
    try:
        game.proc.wait(timeout=120)
    except subprocess.TimeoutExpired:
        pass
    check(game.proc.returncode == 0, f"the game did not quit cleanly from the menu: {game.proc.returncode}")
    return shots, coins


with tempfile.TemporaryDirectory(prefix="hm-e2e-") as tmp:
    data = os.path.join(tmp, "data")
    made = subprocess.run([make_save, data, "--level", "2", "--coins", "1000", "--cell", "3=6"],
                          capture_output=True, text=True)
    if not check(made.returncode == 0, f"make_save: {made.stderr}"):
        sys.exit(1)
    game = Game(data, os.path.join(tmp, "status.json"))
    shots, coins = [], None
    try:
        shots, coins = play(game, data)
    except (RuntimeError, subprocess.SubprocessError, KeyError, StopIteration) as e:
        failures.append(f"{type(e).__name__}: {e}")
    finally:
        if game.proc.poll() is None:
            game.proc.kill()
            game.proc.wait()
        game.log.close()

    # The pictures, kept for a person to look at.
    os.makedirs(out_dir, exist_ok=True)
    for name, path in shots:
        check(png_size(path) == (W, H), f"{name} picture is {png_size(path)}, not {W} x {H}")
        shutil.copy(path, os.path.join(out_dir, f"e2e-{name}.png"))
    check([n for n, _ in shots] == ["start", "run", "fight", "win"], f"pictures taken: {[n for n, _ in shots]}")

    # The saves: the next level, the coins on screen, the merged grid, two bought.
    if coins is not None:
        save = os.path.join(data, "save")
        progress = records(os.path.join(save, "progress.dat"))
        check(progress.get("<Level>k__BackingField") == 3, f"saved level {progress}")
        check(progress.get("<Coins>k__BackingField") == coins, f"saved coins {progress}, {coins} on screen")
        inventory = records(os.path.join(save, "inventory.dat"))
        grid = {e["key"]: e["value"] for e in inventory["data"]["entries"]}
        check(grid.get(0) == "Soldier_2" and grid.get(1) == "" and grid.get(3) == "Soldier_6",
              f"saved grid {grid}")
        check(inventory.get("boughtSoldiers") == 2, f"saved purchases {inventory.get('boughtSoldiers')}")
    if failures:
        print(open(os.path.join(tmp, "game.log")).read()[-4000:])

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
