#!/usr/bin/env python3
"""Checks nrbf_inspect.py on the .NET reference streams and on the save files
our encoder writes (tests/data/nrbf/saves, kept equal to the encoder by the
kit tests)."""
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import nrbf_inspect  # noqa: E402

SOURCE = os.environ.get("HARROWMERE_SOURCE_DIR", os.path.join(HERE, "..", ".."))
DATA = os.path.join(SOURCE, "tests", "data", "nrbf")
LIBRARY = "Harrowmere, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
MSCORLIB = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"


def load(*parts):
    with open(os.path.join(DATA, *parts), "rb") as f:
        return nrbf_inspect.inspect(f.read())


class ReferenceStreams(unittest.TestCase):
    def test_empty_string(self):
        root = load("empty_string.dat")["root"]
        self.assertEqual(root["class"], "TestData.Entity")
        self.assertEqual(root["library"], "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")
        self.assertEqual(root["values"], {"entityName": "", "level": 1, "xp": 2})

    def test_primitives(self):
        doc = load("primitives.dat")
        self.assertLess(doc["bytesRead"], 400)  # the leftover bytes are not read
        v = doc["root"]["values"]
        self.assertEqual((v["bool_v"], v["byte_v"], v["sbyte_v"], v["short_v"], v["ushort_v"]),
                         (True, 75, -39, -30754, 61937))
        self.assertEqual((v["int_v"], v["uint_v"]), (-2019964829, 4082738291))
        self.assertEqual((v["long_v"], v["ulong_v"]), (-9122372936854775843, 17446744973709521615))
        self.assertAlmostEqual(v["float_v"], 745.01, places=3)
        self.assertEqual(v["double_v"], 829.0192)
        self.assertEqual(v["decimal_v"], "4310865659943.575646355933126")
        self.assertEqual(v["datetime_v"], {"ticks": 1010101010, "kind": 2})
        self.assertEqual(v["timespan_v"], {"ticks": 324161010})

    def test_primitive_arrays(self):
        v = load("primitive_arrays.dat")["root"]["values"]
        self.assertEqual(v["bools"]["elements"], [True, False, True, False, True])
        for name in ("bytes", "sbytes", "shorts", "ushorts", "ints", "uints", "longs", "ulongs"):
            self.assertEqual(v[name]["elements"], [0, 1, 2, 3, 4], name)
        self.assertEqual([t["ticks"] for t in v["datetimes"]["elements"]], [1000010 + 10 * i for i in range(5)])
        self.assertEqual([t["ticks"] for t in v["timespans"]["elements"]], [0, 10, 20, 30, 40])
        for i, d in enumerate(v["doubles"]["elements"]):
            self.assertAlmostEqual(d, 8.29 - i)

    def test_string_array(self):
        root = load("string_array.dat")["root"]
        self.assertEqual(root["elements"], ["Hello World", "This is a test string", None, "", None, None, None,
                                            "Hello World", ""])

    def test_game_data_list(self):
        root = load("game_data.dat")["root"]
        entities = root["values"]["entities"]
        self.assertTrue(entities["class"].startswith("System.Collections.Generic.List`1[[TestData.Entity"))
        self.assertEqual(entities["values"]["_size"], 2)
        self.assertEqual(len(entities["items"]), 2)
        tiles = root["values"]["map"]["values"]["tiles"]
        self.assertEqual((tiles["arrayType"], tiles["lengths"]), ("Rectangular", [10, 10]))

    def test_binary_arrays(self):
        v = load("binary_arrays.dat")["root"]["values"]
        self.assertEqual(v["rect"]["elements"][:6], [0, 1, 2, 3, 4, 10])
        self.assertEqual(v["rectOffset"]["lowerBounds"], [1, 1])
        self.assertEqual(v["singleOffset"]["elements"], [0, 1, 2, 3, 4])
        self.assertEqual([len(a["elements"]) for a in v["jagged"]["elements"]], [2, 3, 4, 5, 6])


def members(obj):
    return [(m["name"], m["binaryType"], m.get("primitiveType", m.get("typeName"))) for m in obj["members"]]


class OurSaveFiles(unittest.TestCase):
    def test_progress(self):
        doc = load("saves", "progress.dat")
        root = doc["root"]
        self.assertEqual(doc["libraries"], {"2": LIBRARY})
        self.assertEqual((root["id"], root["class"], root["library"]),
                         (1, "Oskvane.GameKit.GameController+ProgressData", LIBRARY))
        names = ["Version", "Level", "Coins", "Damage", "Income", "ExitTime", "FirstLaunch"]
        self.assertEqual(members(root), [("<%s>k__BackingField" % n, 0, c)
                                         for n, c in zip(names, [8, 8, 8, 8, 8, 13, 1])])
        v = root["values"]
        self.assertEqual([v["<%s>k__BackingField" % n] for n in names[:5]], [1, 7, 1234, 3, 2])
        self.assertEqual(v["<ExitTime>k__BackingField"]["kind"], 2)
        self.assertEqual(v["<FirstLaunch>k__BackingField"], False)
        default = load("saves", "progress_default.dat")["root"]["values"]
        self.assertEqual(default["<FirstLaunch>k__BackingField"], True)
        self.assertEqual(default["<ExitTime>k__BackingField"]["ticks"] - 5000,
                         v["<ExitTime>k__BackingField"]["ticks"])

    def test_settings(self):
        root = load("saves", "settings_default.dat")["root"]
        self.assertEqual(root["class"], "Oskvane.GameKit.Settings+SettingsData")
        self.assertEqual(members(root), [("<Version>k__BackingField", 0, 8), ("<Sounds>k__BackingField", 0, 1),
                                         ("<Vibration>k__BackingField", 0, 1), ("<LangCode>k__BackingField", 1, None)])
        self.assertEqual(list(root["values"].values()), [1, True, True, "en"])
        self.assertIsNone(load("saves", "settings_nolang.dat")["root"]["values"]["<LangCode>k__BackingField"])

    def test_inventory(self):
        dictionary = ("System.Collections.Generic.Dictionary`2[[System.Int32, %s],[System.String, %s]]"
                      % (MSCORLIB, MSCORLIB))
        lst = "System.Collections.Generic.List`1[[System.String, %s]]" % MSCORLIB
        root = load("saves", "inventory_default.dat")["root"]
        self.assertEqual(root["class"], "Harrowmere.Inventory+InventoryData")
        self.assertEqual(members(root), [("version", 0, 8), ("unlockedCells", 0, 8), ("boughtSoldiers", 0, 8),
                                         ("data", 3, dictionary), ("unlockedSoldiers", 3, lst)])
        data = root["values"]["data"]
        self.assertEqual((data["id"], data["class"], data["library"]), (3, dictionary, None))
        self.assertEqual([m["name"] for m in data["members"]], ["Version", "Comparer", "HashSize", "KeyValuePairs"])
        self.assertEqual(data["values"]["HashSize"], 17)
        self.assertEqual(data["values"]["Comparer"]["members"], [])
        self.assertEqual(data["entries"], [{"key": 0, "value": "Soldier_1"}] +
                         [{"key": k, "value": ""} for k in range(1, 9)])
        items = root["values"]["unlockedSoldiers"]
        self.assertEqual((items["id"], items["items"]), (4, ["Soldier_1"]))
        self.assertEqual(items["values"]["_items"]["lengths"], [4])

        custom = load("saves", "inventory.dat")["root"]
        self.assertEqual((custom["values"]["unlockedCells"], custom["values"]["boughtSoldiers"]), (7, 12))
        self.assertEqual([(e["key"], e["value"]) for e in custom["values"]["data"]["entries"]],
                         [(0, "Soldier_3"), (1, ""), (2, "Soldier_3"), (3, "Soldier_1"), (4, ""), (5, ""),
                          (6, "Soldier_2")])
        self.assertEqual(custom["values"]["unlockedSoldiers"]["items"], ["Soldier_%d" % i for i in range(1, 6)])
        self.assertEqual(custom["values"]["unlockedSoldiers"]["values"]["_items"]["lengths"], [8])


class CommandLine(unittest.TestCase):
    def run_tool(self, path):
        return subprocess.run([sys.executable, os.path.join(HERE, "nrbf_inspect.py"), path],
                              capture_output=True, text=True)

    def test_prints_json_and_refuses_a_cut_file(self):
        done = self.run_tool(os.path.join(DATA, "saves", "settings_default.dat"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(json.loads(done.stdout)["root"]["values"]["<LangCode>k__BackingField"], "en")
        cut = os.path.join(os.environ.get("TMPDIR", "/tmp"), "nrbf_inspect_cut_%d.dat" % os.getpid())
        with open(os.path.join(DATA, "saves", "inventory.dat"), "rb") as f, open(cut, "wb") as out:
            out.write(f.read()[:500])
        try:
            failed = self.run_tool(cut)
        finally:
            os.remove(cut)
        self.assertEqual(failed.returncode, 1)
        self.assertIn("bytes wanted", failed.stderr)


if __name__ == "__main__":
    unittest.main()
