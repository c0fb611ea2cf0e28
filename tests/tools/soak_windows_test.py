#!/usr/bin/env python3
"""tools/soak's memory check compares like work: the first and last windows of
won runs (and of lost ones), never a stall's repeated lost level against won
levels; and its figures say what the bot reached.

usage: soak_windows_test.py SOAK
"""
import importlib.machinery
import importlib.util
import sys
import types

loader = importlib.machinery.SourceFileLoader("soak", sys.argv[1])
soak = importlib.util.module_from_spec(importlib.util.spec_from_loader("soak", loader))
loader.exec_module(soak)
failures = []


def run(level, result, peak):
    return {"level": level, "result": result, "seconds": 30.0, "peakRssKb": peak, "rssKb": peak}


def won(first, n, peak):
    return [run(first + i, "won", peak) for i in range(n)]


def stall(level, n, peak):
    return [run(level, "lost", peak) for _ in range(n)]


args = types.SimpleNamespace(window=10, tolerance=5.0)
# (what, runs, passes, highest level won, longest stall)
cases = [
    # A lost run leaves more standing, so a stall's memory is higher from its first loss, and flat.
    ("a flat bot that stalls at the end", won(35, 30, 30000) + stall(65, 30, 32000), True, 64, (65, 30)),
    ("won runs that grow", won(35, 30, 30000) + won(65, 30, 33000), False, 94, (None, 0)),
    ("a stall that grows", won(35, 20, 30000) + stall(55, 10, 32000) + stall(55, 10, 34000), False, 54, (55, 20)),
    ("too few won runs", won(35, 5, 30000) + stall(40, 5, 30000), False, 39, (40, 5)),
]
for what, runs, passes, highest, longest in cases:
    result = soak.figures(args, runs, wall=10.0)
    got = not soak.memory_failures(args, result)
    if got != passes:
        failures.append(f"{what}: the memory check {'passes' if got else 'fails'}: {result}")
    if result["highestLevelWon"] != highest or (result["longestStall"]["level"], result["longestStall"]["runs"]) != longest:
        failures.append(f"{what}: reached {result['highestLevelWon']}, stall {result['longestStall']}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("soak windows: all cases passed")
