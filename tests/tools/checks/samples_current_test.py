#!/usr/bin/env python3
"""tools/checks/samples_current.py against planted faults: a copy of what the
sample generators write, with one file changed or gone, and stand-in
generators that fail or ignore the folder they are given."""

import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ARTGEN = os.path.join(ROOT, "tools", "artgen")
sys.path.insert(0, os.path.join(ROOT, "tools", "checks"))

import samples_current  # noqa: E402


def flip_byte(path, at):
    """Changes the byte at offset at (from the end when negative)."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    data[at] ^= 0x01
    with open(path, "wb") as f:
        f.write(data)


def append(path, text):
    with open(path, "ab") as f:
        f.write(text)


class PlantedFaultsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The tree as the generators write it: the clean copy every case starts from.
        cls.scratch = tempfile.mkdtemp(prefix="samples-test-")
        cls.clean = os.path.join(cls.scratch, "clean")
        os.makedirs(cls.clean)
        for name in samples_current.GENERATORS:
            failed = samples_current.run_generator(os.path.join(ARTGEN, name), cls.clean)
            assert failed is None, failed

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def findings(self, plant):
        tree = tempfile.mkdtemp(dir=self.scratch)
        shutil.rmtree(tree)
        shutil.copytree(self.clean, tree)
        plant(tree)
        return samples_current.run(tree, ARTGEN)

    def test_each_planted_fault_names_its_file(self):
        war = "config/war/warpathbreak"
        brush = "config/worldmap/brush/1"
        png = "res/worldmap/tiledmap/terrain.png"
        road = "res/campaignmap/map1_road.json"
        cases = [
            # (what is planted, how, the findings)
            ("nothing", lambda t: None, []),
            ("a byte of a war table", lambda t: flip_byte(os.path.join(t, war), 40),
             [(war, "differs from what warmap_sample.py writes (from line 2 on)")]),
            ("a byte of a world-map table", lambda t: flip_byte(os.path.join(t, brush), -2),
             [(brush, "differs from what worldmap_sample.py writes (from line 1 on)")]),
            ("a byte of a picture", lambda t: flip_byte(os.path.join(t, png), 100),
             [(png, "differs from what worldmap_sample.py writes (from byte 100 on)")]),
            ("a line more at the end", lambda t: append(os.path.join(t, road), b"\n"),
             [(road, "differs from what warmap_sample.py writes (from line %d on)" % self.lines(road))]),
            ("a file gone", lambda t: os.remove(os.path.join(t, brush)),
             [(brush, "written by worldmap_sample.py but not in the tree")]),
            ("two faults at once", lambda t: (os.remove(os.path.join(t, war)), flip_byte(os.path.join(t, brush), 0)),
             [(brush, "differs from what worldmap_sample.py writes (from line 1 on)"),
              (war, "written by warmap_sample.py but not in the tree")]),
        ]
        for what, plant, want in cases:
            with self.subTest(what=what):
                self.assertEqual(self.findings(plant), want)

    def lines(self, path):
        with open(os.path.join(self.clean, path), "rb") as f:
            return f.read().count(b"\n") + 1


class GeneratorFaultsTest(unittest.TestCase):
    """Stand-in generators: a broken one, and one that ignores --root (it would
    write into the tree it runs from, so the check sees nothing)."""

    SCRIPTS = {
        "fails.py": 'import sys\nsys.exit("no sample today")\n',
        "ignores_root.py": "pass\n",
        "writes.py": ('import os, sys\nroot = sys.argv[sys.argv.index("--root") + 1]\n'
                      'os.makedirs(os.path.join(root, "config"))\n'
                      'open(os.path.join(root, "config", "t"), "w").write("{}\\n")\n'),
    }

    def test_a_generator_that_fails_or_writes_nothing_is_named(self):
        with tempfile.TemporaryDirectory() as artgen, tempfile.TemporaryDirectory() as tree:
            for name, text in self.SCRIPTS.items():
                with open(os.path.join(artgen, name), "w", encoding="utf-8") as f:
                    f.write(text)
            os.makedirs(os.path.join(tree, "config"))
            with open(os.path.join(tree, "config", "t"), "w", encoding="utf-8") as f:
                f.write("{}\n")
            self.assertEqual(samples_current.run(tree, artgen, sorted(self.SCRIPTS) + ["gone.py"]), [
                ("fails.py", "the generator failed (exit 1: no sample today)"),
                ("ignores_root.py", "the generator wrote nothing under --root"),
                ("gone.py", "no such generator in %s" % artgen),
            ])


if __name__ == "__main__":
    unittest.main()
