#!/usr/bin/env python3
"""--autoplay through the executable on a new data folder: one JSON line per
run whose coins add up (the runs' earnings, and between runs the shop's
spending at its prices), whose squads follow from the purchases and merges,
the level moving on after a win and staying after a loss, the bot shopping
through the screens (no shop on the first level; soldiers bought and merged,
POWER bought), the starting squad winning the first levels, the saves holding
the final coins and level, and the same lines on every run.

usage: headless_autoplay_test.py HARROWMERE NRBF_INSPECT
"""
import json
import os
import subprocess
import sys
import tempfile

exe, inspect = sys.argv[1], sys.argv[2]
failures = []
KEYS = ["level", "result", "frames", "seconds", "coinsBefore", "coinsAfter", "blocksScore", "zombiesScore",
        "killedZombies", "squadLeft", "pickedUp", "bought", "merged", "spent", "collected", "damage", "income", "squad"]


def check(cond, what):
    if not cond:
        failures.append(what)


def autoplay(data, *args):
    out = subprocess.run([exe, "--headless", "--autoplay", "--data-dir", data, *args], capture_output=True, text=True,
                         timeout=1800)
    check(out.returncode == 0, f"{args}: exit {out.returncode}: {out.stderr}")
    return out.stdout.splitlines()


def progress(data):
    out = subprocess.run([sys.executable, inspect, os.path.join(data, "save", "progress.dat"), "--compact"],
                         capture_output=True, text=True, timeout=60)
    check(out.returncode == 0, f"inspector: {out.stderr}")
    members = json.loads(out.stdout)["root"]["members"] if out.returncode == 0 else []
    return {m["name"].strip("<").split(">")[0]: m.get("value") for m in members}


with tempfile.TemporaryDirectory() as tmp:
    data = os.path.join(tmp, "ten")
    lines = autoplay(data, "--levels", "10")
    check(len(lines) == 10, f"{len(lines)} lines for 10 runs")
    runs = [json.loads(line) for line in lines]
    for run in runs:
        check(list(run) == KEYS, f"keys {list(run)}")
    level, coins = 0, 0
    bought, damage, income, squad = 0, 0, 0, [1]  # a new game: one recruit, nothing bought
    for i, run in enumerate(runs):
        won = run["result"] == "won"
        check(run["result"] in ("won", "lost"), f"run {i}: result {run['result']}")
        check(run["level"] == level, f"run {i}: level {run['level']}, not {level}")
        # Between runs: soldiers at 100 x bought + 100, each upgrade at 250 x level + 100.
        prices = sum(100 * k + 100 for k in range(bought, bought + run["bought"]))
        prices += sum(250 * d + 100 for d in range(damage, run["damage"]))
        prices += sum(250 * d + 100 for d in range(income, run["income"]))
        check(run["damage"] >= damage and run["income"] >= income, f"run {i}: an upgrade level went down")
        check(run["spent"] == prices, f"run {i}: spent {run['spent']}, the purchases cost {prices}")
        check(run["coinsBefore"] == coins - run["spent"] + run["collected"],
              f"run {i}: starts with {run['coinsBefore']} coins, not {coins} - {run['spent']} + {run['collected']}")
        # Bought soldiers are recruits and a merge makes one of the next grade from two:
        # the squad's worth in recruits grows by the purchases alone.
        check(len(run["squad"]) == len(squad) + run["bought"] - run["merged"], f"run {i}: squad {run['squad']} after {squad}")
        check(sum(2 ** (g - 1) for g in run["squad"]) == sum(2 ** (g - 1) for g in squad) + run["bought"],
              f"run {i}: squad {run['squad']} does not follow from {squad}, {run['bought']} bought, {run['merged']} merged")
        check(run["squad"] == sorted(run["squad"], reverse=True), f"run {i}: squad not highest first")
        bought, damage, income, squad = bought + run["bought"], run["damage"], run["income"], run["squad"]
        earned = run["blocksScore"] + run["zombiesScore"] + (200 if won else 0)
        check(run["coinsAfter"] - run["coinsBefore"] == earned, f"run {i}: {run}")
        check(run["frames"] > 0 and abs(run["seconds"] - run["frames"] / 60) < 0.001, f"run {i}: time {run}")
        check((run["squadLeft"] > 0) == won, f"run {i}: {run['squadLeft']} left after a {run['result']} run")
        level, coins = level + (1 if won else 0), run["coinsAfter"]
    # The first level has no shop; later the bot buys, merges and upgrades through the screens.
    check(runs[0]["spent"] == 0 and runs[0]["bought"] == 0, f"the first level shopped: {runs[0]}")
    check(sum(r["bought"] for r in runs) >= 2 and sum(r["merged"] for r in runs) >= 1 and runs[-1]["damage"] >= 1,
          f"the bot did not shop: {[(r['bought'], r['merged'], r['damage']) for r in runs]}")
    # The starting squad (one recruit and the bonus soldiers it picks up) wins the first levels.
    check([r["result"] for r in runs[:2]] == ["won", "won"], "levels 0 and 1 not both won")
    check(sum(r["result"] == "won" for r in runs) >= 6, f"only {sum(r['result'] == 'won' for r in runs)} of 10 won")
    saved = progress(data)
    check(saved.get("Level") == level and saved.get("Coins") == coins, f"saved {saved}, played to level {level}, {coins} coins")

    # Bit for bit: a second folder gets the same lines.
    check(autoplay(os.path.join(tmp, "again"), "--levels", "3") == lines[:3], "a second run of three differs")

    # --start-level sets the saved level first; later runs go on from the save.
    later = [json.loads(line) for line in autoplay(os.path.join(tmp, "later"), "--start-level", "3", "--levels", "1")]
    check([r["level"] for r in later] == [3], f"--start-level 3 played {[r['level'] for r in later]}")
    on = [json.loads(line) for line in autoplay(os.path.join(tmp, "later"), "--levels", "1")]
    check(on and on[0]["level"] == (4 if later[0]["result"] == "won" else 3) and on[0]["coinsBefore"] == later[0]["coinsAfter"] - on[0]["spent"],
          f"the next session did not go on from the save: {on}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
