#!/usr/bin/env python3
"""The committed outpost records against the map table as published (counts,
levels, arrival conditions), read from config/ as the client reads them, and
the generator's --check against a scratch copy."""

import io
import os
import re
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "worldmapdata"))

import outposts  # noqa: E402

BUILDINGS = os.path.join(ROOT, "config", "worldmap", "building")

# Records per map, in map order.
COUNTS = [7, 15, 26, 26, 27, 33, 28, 31, 35, 35, 44, 37, 37, 48, 48, 52, 54]
# Lowest and highest guard level of each map.
LEVEL_SPAN = [(1, 4), (4, 8), (8, 12), (11, 14), (14, 17), (17, 20), (20, 23), (23, 26), (26, 29), (29, 32),
              (32, 35), (35, 38), (38, 41), (41, 44), (44, 47), (47, 50), (50, 53)]
# The condition records the arrival conditions must find, as the condition
# family's fixture lists them.
with open(os.path.join(ROOT, "tests", "fixtures", "worldmap", "outpost_arrival_conditions.txt")) as _f:
    CONDITIONED = {int(line) for line in _f if line.strip() and not line.startswith("#")}
FIELDS = ["action", "arrivalCondition", "buildingtype", "dropId", "dropreward", "enemyDesc", "firstDropId", "id",
          "isOpen", "monsterId", "name", "occupyCondition", "param", "preBuildId", "token"]
LINE = re.compile(r'^  (\w+) = ("[^"]*"|-?\d+),$')


def parse(path):
    """The record's fields in file order, or None when absent."""
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    assert lines[0] == "{" and lines[-1] == "}", path
    out = []
    for line in lines[1:-1]:
        m = LINE.match(line)
        assert m, "%s: %r" % (path, line)
        v = m.group(2)
        out.append((m.group(1), v[1:-1] if v.startswith('"') else int(v)))
    return out


def outpost_files():
    """Every shipped outpost record whose id follows the guard rule."""
    found = {}
    for name in os.listdir(BUILDINGS):
        m = re.fullmatch(r"(\d+)051(\d{3})", name)
        if m and 1 <= int(m.group(1)) <= 17:
            found[int(name)] = dict(parse(os.path.join(BUILDINGS, name)))
    return found


class Census(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.records = outpost_files()

    def test_records_per_map_and_in_all(self):
        per_map = [0] * 17
        for bid in self.records:
            per_map[int(str(bid)[:-6]) - 1] += 1
        self.assertEqual(per_map, COUNTS)
        self.assertEqual(len(self.records), 583)

    def test_levels_per_map(self):
        for m, (low, high) in enumerate(LEVEL_SPAN, 1):
            lv = [int(re.fullmatch(r"守卫\((\d+)级\)", r["name"]).group(1))
                  for bid, r in self.records.items() if int(str(bid)[:-6]) == m]
            self.assertEqual((min(lv), max(lv)), (low, high), "map %d" % m)

    def test_the_thirty_arrival_conditions(self):
        self.assertEqual(len(CONDITIONED), 30)
        conditioned = {bid for bid, r in self.records.items() if r["arrivalCondition"]}
        self.assertEqual(conditioned, CONDITIONED)
        for bid in conditioned:
            self.assertEqual(self.records[bid]["arrivalCondition"], bid)

    def test_every_record_has_the_fifteen_fields_sorted(self):
        for bid in self.records:
            fields = parse(os.path.join(BUILDINGS, str(bid)))
            self.assertEqual([k for k, _ in fields], FIELDS, bid)

    def test_named_records(self):
        cases = [
            # id, name, monsterId, arrivalCondition
            (1051001, "守卫(1级)", 11001, 1051001),
            (1051007, "守卫(4级)", 11007, 0),
            (2051001, "守卫(4级)", 21001, 0),
            (2051012, "守卫(8级)", 21012, 0),
            (4051019, "守卫(14级)", 41019, 4051019),
            (10051001, "守卫(29级)", 101001, 0),
            (17051054, "守卫(53级)", 171054, 17051054),
        ]
        for bid, name, monster, cond in cases:
            r = self.records[bid]
            self.assertEqual((r["id"], r["name"], r["monsterId"], r["arrivalCondition"]), (bid, name, monster, cond))
            self.assertEqual((r["buildingtype"], r["action"], r["param"], r["isOpen"], r["enemyDesc"]),
                             ("outpost", 10, 0, 0, "黑暗军团的前哨部队"))

    def test_only_level_fourteen_on_map_four(self):
        fourteen = [bid for bid, r in self.records.items() if str(bid).startswith("4051") and r["name"] == "守卫(14级)"]
        self.assertEqual(fourteen, [4051019])

    def test_a_number_past_a_maps_count_is_absent(self):
        for m, count in enumerate(COUNTS, 1):
            self.assertIsNone(parse(os.path.join(BUILDINGS, "%d051%03d" % (m, count + 1))), "map %d" % m)


def run(*argv):
    out = io.StringIO()
    with redirect_stdout(out):
        status = outposts.main(list(argv))
    return status, out.getvalue()


class GeneratorCheck(unittest.TestCase):
    def setUp(self):
        self.config = tempfile.mkdtemp()
        self.folder = os.path.join(self.config, "worldmap", "building")
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "1059001"), "w") as f:
            f.write("{id = 1059001}\n")

    def tearDown(self):
        shutil.rmtree(self.config)

    def test_check_finds_each_kind_of_difference(self):
        self.assertEqual(run("--config", self.config)[0], 0)
        self.assertEqual(run("--check", "--config", self.config), (0, "583 files compared, 0 differences\n"))
        with open(os.path.join(self.folder, "1059001")) as f:
            self.assertEqual(f.read(), "{id = 1059001}\n", "a hand-made record stays")
        cases = [
            ("changed", lambda p: open(p, "a").write("x"), "differs: "),
            ("missing", os.remove, "missing: "),
        ]
        for what, spoil, line in cases:
            with self.subTest(what):
                path = os.path.join(self.folder, "3051013")
                spoil(path)
                status, out = run("--check", "--config", self.config)
                self.assertEqual(status, 1)
                self.assertIn(line + path, out)
                self.assertIn("583 files compared, 1 differences", out)
                run("--config", self.config)


if __name__ == "__main__":
    unittest.main()
