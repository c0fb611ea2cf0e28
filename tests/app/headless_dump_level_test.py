#!/usr/bin/env python3
"""--dump-level through the executable: the same bytes on every run, and the
track, arena and draws the level index gives.

usage: headless_dump_level_test.py HARROWMERE
"""
import json
import subprocess
import sys

exe = sys.argv[1]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def dump(level):
    out = subprocess.run([exe, "--headless", "--dump-level", str(level)], capture_output=True, timeout=300)
    check(out.returncode == 0, f"level {level}: exit {out.returncode}: {out.stderr.decode(errors='replace')}")
    return out.stdout


def level_length(level):
    return [36, 45, 54, 63, 72, 81][level] if level < 6 else 90


def boss_level(level):
    return (level + 1) % 5 == 0


for level in (0, 1, 2, 3, 4, 5, 6, 9, 14, 19, 35, 36, 99):
    first, second = dump(level), dump(level)
    check(first == second, f"level {level}: two dumps differ")
    try:
        d = json.loads(first)
    except json.JSONDecodeError as e:
        check(False, f"level {level}: not JSON ({e})")
        continue
    length = level_length(level)
    check(d["level"] == level and d["levelLength"] == length, f"level {level}: {d['level']}, length {d['levelLength']}")
    check(d["prevPattern"] == -1, f"level {level}: a fresh process starts from prevPattern -1, not {d['prevPattern']}")
    check(abs(d["multiplier"] - (0.3 + 1.3 * min(level / 25, 1))) < 1e-4, f"level {level}: multiplier {d['multiplier']}")
    check(d["helicopter"][2] == length, f"level {level}: helicopter at {d['helicopter']}")
    check(d["draws"] > 0, f"level {level}: no draws counted")

    rows = [10 * i for i in (2, 4, 6, 8) if length - 10 * i >= 5]
    check([b["z"] for b in d["barriers"]] == rows, f"level {level}: rows at {[b['z'] for b in d['barriers']]}")
    templates = len(d["templates"]["barriers"])
    for b in d["barriers"]:
        check(0 <= b["template"] < templates, f"level {level}: template {b['template']}")
        check(len(b["walls"]) == d["templates"]["barriers"][b["template"]]["slots"], f"level {level}: wall count")
        if level <= 2:
            check(b["template"] == 0, f"level {level}: a variant before level 3")
        if level == 0:
            check(b["pattern"] == 0 and b["fused"] == -1, f"level 0: pattern {b['pattern']}, fused {b['fused']}")
            check(not any(w["invincible"] for w in b["walls"]), "level 0: an invincible wall")

    kinds = [z["kind"] for z in d["zombies"]]
    on_track = [z for z in d["zombies"] if z["kind"] == "level"]
    groups = [1, 1, 2, 2, 3, 3][level] if level < 6 else 4
    most = min(level // 3 + 1, 8)
    check(groups <= len(on_track) <= groups * most, f"level {level}: {len(on_track)} track zombies")
    arena = kinds.count("arena")
    expected = min(2 * level + 4, 40) if boss_level(level) else min(3 * level + 15, 120)
    check(arena == expected, f"level {level}: {arena} arena zombies, not {expected}")
    check(kinds.count("boss") == (1 if boss_level(level) else 0), f"level {level}: {kinds.count('boss')} bosses")
    check(all(z["position"][2] >= length for z in d["zombies"] if z["kind"] != "level"),
          f"level {level}: an arena zombie before the end of the track")

    bonus = [s["position"][2] for s in d["bonusSoldiers"]]
    check(bonus == [15 * i for i in (1, 3, 5) if i < (1 if level == 0 else 2 if level < 5 else 3) * 2],
          f"level {level}: bonus soldiers at {bonus}")

# Refusals: out of range, and with anything but --headless.
for args in (["--headless", "--dump-level", "-1"], ["--dump-level", "3"],
             ["--headless", "--dump-level", "3", "--autoplay"]):
    out = subprocess.run([exe, *args], capture_output=True, timeout=60)
    check(out.returncode == 2 and not out.stdout, f"{args}: exit {out.returncode}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
