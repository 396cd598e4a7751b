#!/usr/bin/env python3
"""tools/checks/asset_names.py against small trees with planted faults: the
quoted names it reads and skips, how each kind of name resolves, the names
built from tables, and the exception list."""

import os
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "checks"))

import asset_names  # noqa: E402

SHEET = """<plist version="1.0"><dict>
  <key>frames</key>
  <dict>
    <key>common/star.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{8,8}}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>textureFileName</key><string>common.png</string>
  </dict>
</dict></plist>
"""

# The shipped files of every case's tree.
SHIPPED = {
    "res/skeleton/ui/glow/skeleton.json": "{}",
    "res/skeleton/ui/glow/skeleton.atlas": "",
    "res/skeleton/ui/glow/skeleton.png": "",
    "res/skeleton/ui/half/skeleton.json": "{}",
    "res/skeleton/ui/half/skeleton.atlas": "",
    "res/ui/city/bg.png": "",
    "cloud.png": "",
    "res/spritesheets/common.plist": SHEET,
    "res/particles/spark.plist": "",
    "res/ui/city/main.json": "{}",
    "res/audio/click.mp3": "",
}


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in {**SHIPPED, **files}.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return root


def findings(source, rules=None, files=None):
    root = tree({"app/views/x.cpp": source, **(files or {})})
    return [(line, message) for _, line, message in asset_names.run(root, rules or {"sources": ["app"]})]


class QuotedNamesTest(unittest.TestCase):
    def test_each_kind_resolves_as_its_loader_does(self):
        cases = [
            # (quoted name, the files the finding names; [] when it ships)
            ("skeleton/ui/glow", []),
            ("skeleton/ui/glow.skeleton", []),
            ("skeleton/ui/half", ["skeleton/ui/half/skeleton.png"]),
            ("skeleton/war/0", ["skeleton/war/0/skeleton.json", "skeleton/war/0/skeleton.atlas",
                                "skeleton/war/0/skeleton.png"]),
            ("skeleton/ui/glow/skeleton.json", []),
            ("skeleton/ui/half/skeleton.png", ["skeleton/ui/half/skeleton.png"]),
            ("ui/city/bg.png", []),
            ("cloud.png", []),
            ("common/star.png", []),
            ("#common/star.png", []),
            ("#common/moon.png", ["common/moon.png"]),
            ("particles/spark.particle", []),
            ("particles/smoke.particle", ["particles/smoke.plist"]),
            ("ui/city/main", []),
            ("ui/city/side", ["ui/city/side.json"]),
            ("audio/click.mp3", []),
            ("audio/music/city.mp3", ["audio/music/city.mp3"]),
            ("font/main.ttf", ["font/main.ttf"]),
        ]
        for name, lacking in cases:
            with self.subTest(name=name):
                got = findings('const char* k = "%s";\n' % name)
                want = [(1, '"%s" is not shipped: no %s' % (name, ", ".join(lacking)))] if lacking else []
                self.assertEqual(got, want)

    def test_only_whole_names_outside_comments_count(self):
        source = "\n".join([
            '// "skeleton/ui/gone"',
            '/* "skeleton/ui/gone"',
            '   "skeleton/ui/gone" */',
            'auto a = "skeleton/soldier/" + id;',     # a prefix
            'auto b = std::string("skeleton/war/") + walk;',
            'auto c = path + "/skeleton.atlas";',     # a piece
            'auto d = name + "_ding.mp3";',
            'auto e = "ui/worldmap/anima_" + n;',
            'auto k = "skeleton/herohead/b" + icon;',  # a prefix, whatever its end
            'auto l = root + "audio/gone.mp3";',       # an ending
            'auto f = R"(skeleton/ui/gone)";',         # raw text, no name
            "char g = '\"'; auto h = \"skeleton/ui/gone\";",
            'auto i = "skeleton/ui/gone %d";',         # a format, not a name
            'auto j = "icon";',                        # no asset kind
        ])
        self.assertEqual(findings(source), [
            (12, '"skeleton/ui/gone" is not shipped: no skeleton/ui/gone/skeleton.json, '
                 'skeleton/ui/gone/skeleton.atlas, skeleton/ui/gone/skeleton.png')])


class BuiltNamesTest(unittest.TestCase):
    RULES = {"sources": ["app"], "built": [
        {"prefix": "skeleton/ui/", "table": "config/looks", "fields": ["walk", "res"], "why": "the look"}]}

    def test_the_first_set_field_of_each_record_names_the_asset(self):
        files = {
            "config/looks/1": '{\n  id = 1,\n  res = "glow",\n}\n',                  # ships
            "config/looks/2": '{\n  id = 2,\n  res = "glow",\n  walk = "gone",\n}\n',  # walk first
            "config/looks/3": '{\n  id = 3,\n  walk = "",\n  res = 7,\n}\n',           # empty: next field
            "config/looks/4": '{\n  id = 4,\n  more = {walk = "nested"},\n}\n',        # nested: none
            "config/looks/schema.json": '{"walk": "gone"}',
        }
        self.assertEqual(findings("", self.RULES, files), [
            (0, 'the look: "skeleton/ui/gone" is not shipped: no skeleton/ui/gone/skeleton.json, '
                'skeleton/ui/gone/skeleton.atlas, skeleton/ui/gone/skeleton.png'),
            (0, 'the look: "skeleton/ui/7" is not shipped: no skeleton/ui/7/skeleton.json, '
                'skeleton/ui/7/skeleton.atlas, skeleton/ui/7/skeleton.png'),
        ])


class ExceptionsTest(unittest.TestCase):
    def test_an_exception_silences_its_name_and_goes_stale_when_unneeded(self):
        source = 'auto a = "font/main.ttf";\nauto b = "cloud.png";\n'
        rules = {"sources": ["app"], "exception": [
            {"name": "font/main.ttf", "why": "the system font stands in"},
            {"name": "audio/old.mp3", "why": "no longer named"},
            {"name": "cloud.png", "why": "ships after all"},
        ]}
        self.assertEqual(findings(source, rules), [
            (0, 'exception "audio/old.mp3" matches no name of the sources'),
            (0, 'exception "cloud.png" ships: drop it'),
        ])

    def test_an_exception_needs_its_reason(self):
        rules = {"sources": ["app"], "exception": [{"name": "font/main.ttf"}]}
        self.assertEqual(findings('auto a = "font/main.ttf";\n', rules),
                         [(0, 'exception "font/main.ttf" needs its reason (why)')])


if __name__ == "__main__":
    unittest.main()
