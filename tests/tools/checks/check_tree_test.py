#!/usr/bin/env python3
"""The convention checkers against small trees with planted faults:
tools/checks/check_tree.py (layers, outside headers, texts, calls between
features, calls by name on managers, raw casts of outside numbers and of
doubles holding them, table reads, player-data queries in views, file names,
mirrored tests, resets of static state, the allow-list and its ratchet) and
scripts/check-format."""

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


MANAGER = "a built manager is called through its header, not by name: "
BY_KEY = "a built manager is MyApp::manager<T>(), not getManager(key): "
CAST = ("a number from outside reaches an integer through core/whole.hpp "
        "(wholeIn, wholeOr, clampWhole, wholeOrRaise): ")
TABLE = "a table file is read through the data kit (app::readRecord, app::RecordFamily): "
QUERY = "a view asks its feature's model, not the player-data records: "
QUERIES = [  # (file, line, text): the player-data queries in the fixture's views
    ("app/views/hero/uihero_records.cpp", 5, 'auto heroes = data.GetPlayerDataAll("hero");'),
] + [("app/views/hero/uihero_records.cpp", 6, 'auto one = data.GetPlayerDataOne("player"), '
       'two = data.GetPlayerData("hero", 1);')] * 2 + [
    ("app/views/hero/uihero_records.cpp", 8, 'const std::size_t count = data.GetPlayerDataAmount("hero");'),
    ("app/views/hero/uihero_records.cpp", 9, 'data.ForEachPlayerData("hero", nullptr, '
     '[&](const core::Value& id, const core::Value& row) { Show(id, row); });'),
    ("app/views/login/uilogin_records.cpp", 4,
     'void Records(playerdata::PlayerDataMgr& data) { auto player = data.GetPlayerDataOne("player"); }'),
]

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
             for line, header in [(7, "app/views/hero/herohead.hpp"), (8, "app/views/hero/uihero.hpp")]]
        # By-name calls on built managers: asked by key, a typed lookup, a
        # variable given one, a variable of a manager type (one built on a
        # manager), a member of the class's own header. Not: a comment, the
        # app object's own lookup, typed calls, records and views by name,
        # an unbuilt manager, another function's variable of the same name.
        + [("app/views/hero/uihero_calls.cpp", 7, BY_KEY + 'app.getManager("hero.heromanager");')]
        + [("app/views/hero/uihero_calls.cpp", line, MANAGER + text) for line, text in [
            (8, 'app.manager<HeroManager>()->invoke("GetHeroAttrs", 1);'),
            (10, 'if (hm) hm->member("m_tHeroes");'),
            (12, 'roster->invoke("GetHeroAttrs", 2);'),
            (13, 'roster_->invoke("Refresh");'),
        ]]
        # Raw casts: static_cast, through a rounding, C-style, functional of a
        # ?: branch. Not: a number given to another call or an index, a cast
        # of a plain integer, a cast to double, core/whole.hpp, a comment.
        + [("app/views/hero/uihero_numbers.cpp", line, CAST + text) for line, text in [
            (5, "const int level = static_cast<int>(record.numberOr(0));"),
            (6, 'const auto at = static_cast<std::size_t>(std::floor(numberField(record, "pos")) - 1);'),
            (7, "const long long bits = (long long)key.asNumber();"),
            (8, 'const int n = int(ok ? num(record, "n") : 0);'),
        ]]
        # Raw casts of doubles holding a number from outside, to any integer
        # type: a parameter (a table value), locals given a record's number
        # (a later declarator, an auto), a field of a struct, a member of the
        # own header as a log argument; in core only a local given one. Not:
        # a shadowing int, a comparison, a ?: condition, a constant, a double
        # of the code's own, a float, an int field, an element, a checked read.
        + [(path, line, CAST + text) for path, line, text in [
            ("app/views/hero/uihero_numbers.cpp", 25, "const int kind = static_cast<int>(acType);"),
        ] + [("app/views/hero/uihero_numbers.cpp", 26,
              "const long bits = static_cast<unsigned long>(taken) + (long int)stars;")] * 2 + [
            ("app/views/hero/uihero_numbers.cpp", 27,
             "const auto n = std::uint_least32_t(count) + static_cast<std::intptr_t>(row.grade);"),
        ] * 2 + [
            ("app/views/hero/uihero_numbers.cpp", 32,
             'core::printError("no building template %lld", static_cast<long long>(buildId_));'),
            ("core/numbers.cpp", 9, "return columns + static_cast<int>(n);"),
        ]]
        # Table texts read past the kit in models and views; the kit's own
        # file (app/controls/common) and a comment are not.
        + [(path, line, TABLE + text) for path, line, text in [
            ("app/models/hero/herotables.cpp", 4,
             "core::Value ReadStars(const std::string& text) { return app::Serialize::unserialize(text); }"),
            ("app/models/hero/herotables.cpp", 6,
             'core::Value ReadGrowth(const std::string& text) { return app::Serialize::decode(text, "growth"); }'),
            ("app/views/hero/uihero_records.cpp", 12, "script::ReadResult r = script::readDocument(text, false);"),
        ]]
        # Each query in a view, of every form, two on one line; not in a model,
        # a comment or a deletion.
        + [(path, line, QUERY + text) for path, line, text in QUERIES]))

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
why = "planted"
[[allow]]
file = "core/BadName.cpp"
rule = "name"
why = "planted"
[[allow]]
file = "core/bad_core.cpp"
include = "app/views/other.hpp"
why = "planted"
[[allow]]
file = "app/views/login/uilogin_calls.cpp"
rule = "by-name call to a built manager"
why = "planted"
[[allow]]
file = "app/views/login/uilogin_members.cpp"
rule = "by-name dispatch"
why = "planted"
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

    def test_ratchet_entries_keep_at_most_their_count(self):
        records = "app/views/hero/uihero_records.cpp"
        read = (records, 12, TABLE + "script::ReadResult r = script::readDocument(text, false);")
        queries = [(p, l, QUERY + t) for p, l, t in QUERIES if p == records]
        cases = [  # (most, what the file's findings are then)
            (5, [read]),
            (4, queries + [read, (records, 0, "player-data query in a view: 5 found, "
                                  "the allow-list entry keeps at most 4")]),
            (6, [read, (records, 0, "allow-list entry can shrink: player-data query in a view: most = 5 (it says 6)")]),
        ]
        for most, want in cases:
            with self.subTest(most=most):
                extra = f"""
[[allow]]
file = "{records}"
rule = "player-data query in a view"
most = {most}
why = "planted"
"""
                self.assertEqual(sorted(f for f in findings(load_rules(extra)) if f[0] == records), sorted(want))

    def test_allow_groups_give_each_file_its_most(self):
        extra = """
[[allow]]
rule = "player-data query in a view"
why = "planted"
[allow.most]
"app/views/login/uilogin_records.cpp" = 1
"app/views/team/uiteam.cpp" = 2
[[allow]]
rule = "table file read outside the data kit"
why = "planted"
[allow.most]
"app/models/hero/herotables.cpp" = 1
"""
        places = ("app/views/login/uilogin_records.cpp", "app/views/team/uiteam.cpp", "app/models/hero/herotables.cpp")
        got = [f for f in findings(load_rules(extra)) if f[0] in places and "may not include" not in f[2]]
        self.assertEqual(got, [
            ("app/models/hero/herotables.cpp", 0,
             "table file read outside the data kit: 2 found, the allow-list entry keeps at most 1"),
            ("app/models/hero/herotables.cpp", 4,
             TABLE + "core::Value ReadStars(const std::string& text) { return app::Serialize::unserialize(text); }"),
            ("app/models/hero/herotables.cpp", 6,
             TABLE + "core::Value ReadGrowth(const std::string& text) "
             '{ return app::Serialize::decode(text, "growth"); }'),
            ("app/views/team/uiteam.cpp", 0, "allow-list entry matches nothing: player-data query in a view"),
        ])

    def test_one_entry_allows_every_shape_of_its_rule(self):
        # Asked by key and called by name on a typed manager are one rule.
        extra = """
[[allow]]
file = "app/views/hero/uihero_calls.cpp"
rule = "by-name call to a built manager"
why = "planted"
"""
        self.assertEqual([f for f in findings(load_rules(extra)) if f[0] == "app/views/hero/uihero_calls.cpp"], [])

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
            ("allow entry without why", '[[allow]]\nfile = "app/x.cpp"\nrule = "name"\n', "needs why"),
            ("allow entry without a file", '[[allow]]\nrule = "name"\nwhy = "w"\n', "needs a file"),
            ("allow group without files", '[[allow]]\nrule = "name"\nwhy = "w"\n[allow.most]\n', "needs a file"),
            ("a group's most as a fraction", '[[allow]]\nrule = "name"\nwhy = "w"\n[allow.most]\n"app/y.cpp" = 1.5\n',
             "most is a whole number from 1"),
        ] + [
            (name, f'[[forbid]]\nname = "q"\nin = ["app/"]\npattern = "q"\nwhy = "w"\nratchet = true\n'
                   f'[[allow]]\nfile = "app/x.cpp"\nrule = "q"\nwhy = "w"\n{most}', why)
            for name, most, why in [
                ("ratchet entry without most", "", "the rule 'q' needs most"),
                ("most of none", "most = 0\n", "most is a whole number from 1"),
                ("most as a text", 'most = "3"\n', "most is a whole number from 1"),
                ("a file and a group", '[allow.most]\n"app/y.cpp" = 1\n', "not both"),
            ]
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
