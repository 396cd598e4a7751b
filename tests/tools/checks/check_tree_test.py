#!/usr/bin/env python3
"""The convention checkers against small trees with planted faults:
tools/checks/check_tree.py (layers, outside headers, texts, calls between
features, file names, mirrored tests, resets of static state, the allow-list)
and scripts/check-format."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "checks"))

import check_tree  # noqa: E402

FIXTURES = os.path.join(ROOT, "tests", "fixtures", "checks")
LAYERS = os.path.join(FIXTURES, "layers")
RULES = os.path.join(ROOT, "tools", "checks", "rules.toml")


def load_rules(extra=""):
    """The tree's rules without the tree's own allow, reuse and unlisted-reset
    lists, plus extra."""
    with open(RULES, encoding="utf-8") as f:
        data = check_tree.tomllib.loads(f.read())
    more = check_tree.tomllib.loads(extra)
    data["allow"] = more.get("allow", [])
    data["reuse"] = more.get("reuse", [])
    data["unlisted_reset"] = more.get("unlisted_reset", [])
    return check_tree.Rules(data)


def findings(rules):
    return sorted((path, line, message) for path, line, _, message in check_tree.run(LAYERS, rules))


UNLISTED = ("reset of static state (a static member or namespace-scope function without parameters "
            "named reset/Reset/clear/Clear...) not on the shared reset list: list it beside its definition "
            "with addStaticReset, or call it from a listed reset: ")


class CheckTreeTest(unittest.TestCase):
    def test_every_planted_fault_is_found_and_nothing_else(self):
        self.assertEqual(findings(load_rules()), sorted([
            ("app/models/login/loginmgr.cpp", 3,
             'app/models may not include app/views ("app/views/login/uilogin.hpp")'),
            ("apps/helper.cpp", 0, "file name: apps holds the main()s only: <program>_main.cpp"),
            ("core/BadName.cpp", 0, "file name: lower-case .cpp/.hpp"),
            ("core/bad_core.cpp", 3, 'core may not include app/views ("app/views/login/uilogin.hpp")'),
            ("core/bad_core.cpp", 6, "core names no app module: int Probe() { return app::kAnswer; }"),
            ("engine/window.cpp", 5, '"engine/missing.hpp" not found'),
            ("native/network.cpp", 2, "SDL or GL header <GLES2/gl2.h> outside engine/, tests/engine/"),
            ("tools/localserver/server.cpp", 3, 'tools/localserver may not include engine ("engine/window.hpp")'),
            ("tests/nowhere/", 0, "tests/nowhere/ mirrors no source folder nowhere/"),
            ("app/views/login/uilogin_calls.cpp", 5,
             "a built manager is MyApp::manager<T>(): app.getManagerAs<Hero>(Hero::kKey);"),
            ("app/views/login/uilogin_calls.cpp", 6,
             "optionalManager takes only a key of app/controls/common/services/unbuilt.hpp: "
             'app.optionalManager("hero.heromanager")->invoke("GetHero");'),
            ("app/views/login/uilogin_members.cpp", 11,
             'members reached by name bind in a core::MemberTable: if (method == "Login") {'),
            ("app/views/login/uilogin_members.cpp", 23,
             'members reached by name bind in a core::MemberTable: '
             'if (method != "Update") return ViewBase::call(method, a);'),
        ] + [(path, line, UNLISTED + reset) for path, line, reset in [
            ("app/controls/common/tally.cpp", 5, "Tally::Reset"),  # listed in a comment only
            ("app/controls/common/tally.cpp", 7, "Tally::clearMarks"),  # called by an unlisted reset
            ("app/controls/common/tally.cpp", 18, "resetLater"),
            ("app/controls/common/tally.hpp", 7, "Tally::ResetPeak"),  # defined in its class
        ]] + [("app/views/team/uiteam.cpp", line, f'the team views may not include the hero views ("{header}"): '
              "share it through app/views/base or list it under [[reuse]]")
             for line, header in [(7, "app/views/hero/herohead.hpp"), (8, "app/views/hero/uihero.hpp")]]))

    def test_reuse_list_admits_named_headers_and_reports_folders_that_left(self):
        extra = """
[[reuse]]
header = "app/views/hero/herohead.hpp"
by = ["team", "tavern"]
"""
        places = ("app/views/team/uiteam.cpp", "app/views/hero/herohead.hpp")
        got = [f for f in findings(load_rules(extra)) if f[0] in places]
        self.assertEqual(got, [
            ("app/views/hero/herohead.hpp", 0, "reuse entry: the tavern views no longer include it"),
            ("app/views/team/uiteam.cpp", 8, 'the team views may not include the hero views '
             '("app/views/hero/uihero.hpp"): share it through app/views/base or list it under [[reuse]]'),
        ])

    def test_allow_list_silences_exact_findings_and_reports_stale_entries(self):
        extra = """
[[allow]]
file = "app/models/login/loginmgr.cpp"
include = "app/views/login/uilogin.hpp"
[[allow]]
file = "core/BadName.cpp"
rule = "name"
[[allow]]
file = "core/bad_core.cpp"
include = "app/views/other.hpp"
[[allow]]
file = "app/views/login/uilogin_calls.cpp"
rule = "by-name call to a built manager"
[[allow]]
file = "app/views/login/uilogin_members.cpp"
rule = "by-name dispatch"
"""
        got = findings(load_rules(extra))
        paths = [f[0] for f in got]
        self.assertNotIn("app/models/login/loginmgr.cpp", paths)
        self.assertNotIn("core/BadName.cpp", paths)
        self.assertIn(("core/bad_core.cpp", 3, 'core may not include app/views ("app/views/login/uilogin.hpp")'), got)
        self.assertIn(("core/bad_core.cpp", 0, "allow-list entry matches nothing: app/views/other.hpp"), got)
        # A named rule is allowed by its name, and only that rule.
        calls = [f for f in got if f[0] == "app/views/login/uilogin_calls.cpp"]
        self.assertEqual([f[1] for f in calls], [5])
        self.assertNotIn("app/views/login/uilogin_members.cpp", paths)

    def test_unlisted_resets_are_named_one_by_one_and_stale_entries_reported(self):
        extra = """
[[unlisted_reset]]
file = "app/controls/common/tally.cpp"
reset = "Tally::clearMarks"
why = "planted"
[[unlisted_reset]]
file = "app/controls/common/tally.cpp"
reset = "resetCount"
why = "listed already"
"""
        got = [f for f in findings(load_rules(extra)) if f[0].startswith("app/controls/common/tally")]
        self.assertEqual(got, [
            ("app/controls/common/tally.cpp", 0, "unlisted_reset entry names no reset left off the list: resetCount"),
            ("app/controls/common/tally.cpp", 5, UNLISTED + "Tally::Reset"),
            ("app/controls/common/tally.cpp", 18, UNLISTED + "resetLater"),
            ("app/controls/common/tally.hpp", 7, UNLISTED + "Tally::ResetPeak"),
        ])

    def test_bad_rules_are_refused(self):
        cases = [
            ("unknown layer in only", '[[layer]]\nname = "x"\nrank = 1\npaths = ["x/"]\nonly = ["nope"]\n',
             "unknown layer 'nope'"),
            ("layer without rank", '[[layer]]\nname = "x"\npaths = ["x/"]\n', "needs a whole-number rank"),
            ("reuse without folders", '[[reuse]]\nheader = "app/views/x/y.hpp"\n', "needs a header and the folders"),
            ("unlisted reset without why", '[[unlisted_reset]]\nfile = "app/x.cpp"\nreset = "X::Reset"\n',
             "needs a file, the reset and why"),
        ]
        for name, text, why in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, why):
                    check_tree.Rules(check_tree.tomllib.loads(text))

    def test_command_exit_status(self):
        # The tree's rules without its allow and reuse lists, which name the
        # tree's files; both come last, from the known violations on.
        with open(RULES, encoding="utf-8") as f:
            whole = f.read()
        self.assertIn("\n# ---- Known violations", whole)
        text = whole.split("\n# ---- Known violations")[0]
        with tempfile.NamedTemporaryFile("w", suffix=".toml", delete=False) as f:
            f.write(text)
        try:
            for root, status in [(LAYERS, 1), (os.path.join(FIXTURES, "clean"), 0)]:
                with self.subTest(root):
                    r = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "checks", "check_tree.py"),
                                        "--root", root, "--rules", f.name], capture_output=True, text=True)
                    self.assertEqual(r.returncode, status, r.stdout + r.stderr)
        finally:
            os.unlink(f.name)

    def test_unreadable_rules_file_is_reported(self):
        with tempfile.NamedTemporaryFile("w", suffix=".toml", delete=False) as f:
            f.write("layer = [\n")
        try:
            r = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "checks", "check_tree.py"),
                                "--root", LAYERS, "--rules", f.name], capture_output=True, text=True)
        finally:
            os.unlink(f.name)
        self.assertEqual(r.returncode, 2)
        self.assertIn(f.name, r.stderr)


class CheckFormatTest(unittest.TestCase):
    def run_check(self, name):
        return subprocess.run([os.path.join(ROOT, "scripts", "check-format"),
                               os.path.join("tests", "fixtures", "checks", "format", name)],
                              cwd=ROOT, capture_output=True, text=True)

    def test_formatted_file_passes(self):
        r = self.run_check("formatted.cpp")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_planted_fault_fails_and_names_the_file(self):
        r = self.run_check("unformatted.cpp")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("tests/fixtures/checks/format/unformatted.cpp: 3 lines would change", r.stdout)


if __name__ == "__main__":
    unittest.main()
