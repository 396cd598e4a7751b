#!/usr/bin/env python3
"""tools/checks/request_rules.py against the fixture tree and scenario folder
of tests/fixtures/request_rules: the send sites it follows and the names it
leaves (pushes, looks, messages only built), how one request's places merge,
and the rules it reads (a scenario's own, its shared folder's, by name or
number)."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
SCRIPT = os.path.join(ROOT, "tools", "checks", "request_rules.py")
FIXTURE = os.path.join(ROOT, "tests", "fixtures", "request_rules")
TREE = os.path.join(FIXTURE, "tree")
SCENARIOS = os.path.join(FIXTURE, "scenarios")
sys.path.insert(0, os.path.dirname(SCRIPT))

import request_rules  # noqa: E402

# The fixture marks each line that names a request with a comment line
# above it: "request: NAME [waiting | maybe], ...", after // or --; a line
# that names a message that is no request has "not a request" above it.
MARK_RE = re.compile(r"^\s*(?://|--) (request|not a request)(?:: (.*))?$")
FLAGS = {"": False, "waiting": True, "maybe": None}


def marked():
    requests, others = set(), set()
    for dirpath, _, filenames in os.walk(TREE):
        for name in filenames:
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, TREE).replace(os.sep, "/")
            with open(path, encoding="utf-8") as f:
                for n, line in enumerate(f, 1):
                    m = MARK_RE.match(line.rstrip())
                    if not m:
                        continue
                    if m.group(1) == "not a request":
                        others.add(f"{rel}:{n + 1}")
                        continue
                    for item in m.group(2).split(","):
                        words = item.split()
                        requests.add((words[0], FLAGS[" ".join(words[1:])], f"{rel}:{n + 1}"))
    return requests, others


def run(*args):
    return subprocess.run([sys.executable, SCRIPT, "--root", TREE, *args], capture_output=True, text=True)


class ExtractionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tree = request_rules.Tree(TREE, request_rules.read_tags(TREE))
        cls.sites = cls.tree.requests()

    def test_every_marked_send_site_is_found_with_its_flag_and_nothing_else(self):
        want, _ = marked()
        got = {(s.name, s.waiting, f"{s.path}:{s.line}") for s in self.sites}
        self.assertEqual(sorted(got, key=str), sorted(want, key=str))

    def test_names_that_are_no_requests_leave_nothing_unfollowed(self):
        _, others = marked()
        self.assertTrue(others)
        places = {f"{s.path}:{s.line}" for s in self.sites}
        self.assertEqual(places & others, set())
        self.assertEqual(self.tree.unplaced, [])

    def test_pushes_and_messages_only_built_or_compared_are_no_requests(self):
        names = {r.name for r in request_rules.merge(self.sites)}
        for name in ("Push_News", "War_Push", "MsgTpLogicSyncData", "Never_Sent"):
            with self.subTest(name=name):
                self.assertNotIn(name, names)


class MergeTest(unittest.TestCase):
    def test_a_request_waits_if_any_place_waits_and_names_that_place(self):
        cases = [
            # (flags of its places in order, merged flag, index of the place named with it)
            ([False, True, None], True, 1),
            ([None, False, None], None, 0),
            ([False, False], False, 0),
            ([False, None], None, 1),
        ]
        for flags, want, at in cases:
            with self.subTest(flags=flags):
                sites = [request_rules.Site("Shop_Buy", 100, "a.cpp", i + 1, w) for i, w in enumerate(flags)]
                r = request_rules.merge(sites)[0]
                self.assertEqual((r.waiting, r.place, r.flag_place), (want, "a.cpp:1", f"a.cpp:{at + 1}"))


class ScenarioTest(unittest.TestCase):
    def test_a_scenario_has_its_own_rules_those_of_its_shared_folder_and_decimal_keys(self):
        rules = request_rules.scenario_rules(SCENARIOS, request_rules.read_tags(TREE))
        self.assertEqual(sorted(rules), ["mail.json", "shop.json"])
        cases = [
            # (scenario, message, has a rule)
            ("shop.json", 101, True),   # only in common/base.json
            ("shop.json", 401, True),   # a decimal key of common/war.json
            ("shop.json", 102, True),   # its own decimal key
            ("mail.json", 102, False),  # another scenario's decimal key
            ("shop.json", 104, False),  # an empty list of rules
            ("mail.json", 201, True),
            ("shop.json", 201, False),
        ]
        for scenario, number, has in cases:
            with self.subTest(scenario=scenario, number=number):
                self.assertEqual(number in rules[scenario], has)

    def test_each_missing_rule_names_the_scenario_and_the_request(self):
        out = run("--scenarios", SCENARIOS)
        self.assertEqual(out.returncode, 1, out.stderr)
        self.assertEqual(out.stdout.splitlines()[:-1], ["request_rules: " + line for line in [
            "mail.json has no rule for Shop_Sell (102), sent waiting at app/views/shop/uishop.cpp:40",
            "shop.json has no rule for Shop_Peek (104), sent maybe waiting at app/views/shop/uishop.cpp:35",
            "shop.json has no rule for Mail_Read (201), sent at app/models/mail/mailrequests.cpp:46",
        ]])

    def test_complete_scenarios_pass_and_a_bad_key_is_an_error(self):
        listed = run("--list")
        self.assertEqual(listed.returncode, 0, listed.stderr)
        names = [line.split()[0] for line in listed.stdout.splitlines()]
        self.assertIn("Plot_Score", names)
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        full = {"replies": {name: [{"do": []}] for name in names}}
        for replies, code in ((full, 0), ({"replies": {**full["replies"], "Shop_Nope": [{"do": []}]}}, 2)):
            with self.subTest(code=code):
                with open(os.path.join(folder, "all.json"), "w", encoding="utf-8") as f:
                    json.dump(replies, f)
                out = run("--scenarios", folder)
                self.assertEqual(out.returncode, code, out.stdout + out.stderr)


if __name__ == "__main__":
    unittest.main()
