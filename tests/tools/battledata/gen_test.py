#!/usr/bin/env python3
"""gen.py against a scratch config folder: it writes its own records and
leaves others alone, and --check finds a changed and a missing record while
ignoring records it does not write."""

import io
import os
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "battledata"))

import gen  # noqa: E402
import trigger_form  # noqa: E402
import triggers  # noqa: E402
import skills  # noqa: E402

WRITTEN = sum(len(m.records()) for m in gen.MODULES)


def run(*argv):
    out = io.StringIO()
    with redirect_stdout(out):
        status = gen.main(list(argv))
    return status, out.getvalue()


class GeneratorCheck(unittest.TestCase):
    def setUp(self):
        self.config = tempfile.mkdtemp()
        self.folder = os.path.join(self.config, "buff", "triggers")
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "1120"), "w") as f:
            f.write("{tmplid = 1120}\n")

    def tearDown(self):
        shutil.rmtree(self.config)

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_writing_keeps_hand_written_records(self):
        status, out = run("--config", self.config)
        self.assertEqual(status, 0)
        self.assertIn("%d files written" % WRITTEN, out)
        with open(self.path("1120")) as f:
            self.assertEqual(f.read(), "{tmplid = 1120}\n")
        self.assertEqual(len(os.listdir(self.folder)), 413)

    def test_check_finds_each_kind_of_difference(self):
        run("--config", self.config)
        status, out = run("--check", "--config", self.config)
        self.assertEqual((status, out.strip()), (0, "%d files compared, 0 differences" % WRITTEN))

        cases = [
            # (what is done to the shipped copy, the line the check prints)
            ("interval", lambda p: self.replace(p, '["inverval"]', '["interval"]'), "differs: "),
            ("no chance", lambda p: self.replace(p, '\t["trigprobfunc"] = "function(level) return 10000 end",\n', ""),
             "differs: "),
            ("removed", os.remove, "missing: "),
            ("one byte more", lambda p: self.append(p, "\n"), "differs: "),
        ]
        with open(self.path("1101")) as f:
            shipped = f.read()
        for what, damage, line in cases:
            with self.subTest(what):
                damage(self.path("1101"))
                status, out = run("--check", "--config", self.config)
                self.assertEqual(status, 1)
                self.assertIn(line + self.path("1101"), out)
                self.assertIn("%d files compared, 1 differences" % WRITTEN, out)
                with open(self.path("1101"), "w") as f:
                    f.write(shipped)

    def test_a_broken_row_is_refused_with_its_id(self):
        bad = [
            trigger_form.trigger(7, trigger_form.UPDATE),
            trigger_form.trigger(8, trigger_form.COMBAT_START, interval=1000),
            trigger_form.trigger(9, trigger_form.IMMEDIATE, []),
            trigger_form.trigger(10, trigger_form.IMMEDIATE, maxtimes=0),
            trigger_form.Trigger(11, trigger_form.IMMEDIATE, [12], cond=trigger_form.OWNER_SKILL),
        ]
        for row in bad:
            with self.subTest(row.tmplid):
                with self.assertRaisesRegex(ValueError, "trigger %d: " % row.tmplid):
                    trigger_form.check(row)

    def test_an_id_given_twice_is_refused(self):
        keep = triggers.rows
        triggers.rows = lambda: keep() + [trigger_form.trigger(1101, trigger_form.IMMEDIATE)]
        try:
            with self.assertRaisesRegex(ValueError, "trigger 1101 given twice"):
                triggers.records()
        finally:
            triggers.rows = keep

    def test_a_file_two_modules_write_is_refused(self):
        keep = skills.records
        skills.records = lambda: dict(keep(), **{"21010": "{}\n"})
        try:
            status, _ = run("--out", self.config)
            self.assertEqual(status, 1)
        finally:
            skills.records = keep

    @staticmethod
    def replace(path, old, new):
        with open(path) as f:
            text = f.read()
        assert old in text, old
        with open(path, "w") as f:
            f.write(text.replace(old, new))

    @staticmethod
    def append(path, more):
        with open(path, "a") as f:
            f.write(more)


if __name__ == "__main__":
    unittest.main()
