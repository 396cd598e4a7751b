#!/usr/bin/env python3
"""Checks that the art the client's code names ships under res/: every quoted
asset name in the sources (a skeleton folder "skeleton/x", a picture, sheet
frame, sound, font, particle or layout path) and every name built from a
prefix and a table field (the [[built]] rules of asset_names.toml) must
resolve the way the loaders resolve it. A name the game never ships on
purpose is listed under [[exception]] with its reason; an exception that
matches nothing any more is itself reported.

Usage: asset_names.py [--root DIR] [--rules FILE]
Prints one line per finding ("path:line: what") and exits 1 on any."""

import argparse
import os
import re
import sys

try:
    import tomllib
except ImportError:  # Python before 3.11
    sys.exit("asset_names.py needs Python 3.11 or later (tomllib)")

SOURCE_SUFFIXES = (".cpp", ".hpp", ".inc")
FILE_SUFFIXES = (".png", ".jpg", ".plist", ".mp3", ".ogg", ".wav", ".fnt", ".tmx", ".atlas", ".ttf", ".particle")
# A name as the code writes it: no spaces, no format marks, starting with a
# letter or digit (so "/skeleton.json" and "_ding.mp3" are pieces, not names).
NAME_RE = re.compile(r"#?[A-Za-z0-9][A-Za-z0-9_./-]*")
SKELETON_FILES = ("skeleton.json", "skeleton.atlas", "skeleton.png")
FRAMES_RE = re.compile(r"<key>frames</key>\s*<dict>")
FRAME_KEY_RE = re.compile(r"^\s*<key>([^<]+)</key>\s*$")


def literals(text):
    """(line, value, before, after) of each plain string literal outside
    comments: before and after are the nearest other characters (so a "+"
    marks a piece of a built name)."""
    out = []
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            raw = i > 0 and text[i - 1] == "R"
            if raw:
                close = ")" + text[i + 1:text.find("(", i)] + '"'
                end = text.find(close, i)
                end = n if end < 0 else end + len(close)
                line += text.count("\n", i, end)
                i = end
                continue
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            before = text[:i].rstrip()[-1:]
            after = text[j + 1:].lstrip()[:1]
            out.append((line, text[i + 1:j], before, after))
            i = j + 1
        else:
            i += 1
    return out


def sheet_frames(res):
    """The frame names of every sprite sheet under res/."""
    frames = set()
    for dirpath, dirnames, filenames in os.walk(res):
        dirnames.sort()
        for name in filenames:
            if not name.endswith(".plist"):
                continue
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            m = FRAMES_RE.search(text)
            if not m:
                continue
            depth = 0
            for row in text[m.end():].splitlines():
                key = FRAME_KEY_RE.match(row)
                if key and depth == 0:
                    frames.add(key.group(1))
                depth += row.count("<dict>") - row.count("</dict>")
                if depth < 0:
                    break
    return frames


class Tree:
    def __init__(self, root):
        self.root = root
        self._frames = None

    def exists(self, path):
        """Found under one of the game's search paths: the root or res/."""
        return any(os.path.isfile(os.path.join(self.root, base, path)) for base in ("", "res"))

    def frames(self):
        if self._frames is None:
            self._frames = sheet_frames(os.path.join(self.root, "res"))
        return self._frames


def asset_kind(value):
    """What a quoted name asks the loaders for, or None when it names no asset."""
    if value.startswith("skeleton/"):
        return "skeleton"
    if value.endswith(FILE_SUFFIXES):
        return "file"
    if value.startswith("ui/") and "." not in value:
        return "layout"
    return None


def missing(tree, value):
    """The files a name needs that the tree lacks (empty: it ships)."""
    name = value[1:] if value.startswith("#") else value
    if name.startswith("skeleton/") and not name.endswith(FILE_SUFFIXES + (".json",)):
        # SetSimpleSkeleton's rule: a folder of json, atlas and picture; the
        # resource lists write it with ".skeleton".
        folder = name[:-len(".skeleton")] if name.endswith(".skeleton") else name
        return [f"{folder}/{f}" for f in SKELETON_FILES if not tree.exists(f"{folder}/{f}")]
    if name.endswith(".particle"):
        # An emitter tag loads the .plist of its name.
        plist = name[:-len(".particle")] + ".plist"
        return [] if tree.exists(plist) else [plist]
    if name.startswith("ui/") and "." not in name:
        return [] if tree.exists(name + ".json") else [name + ".json"]
    if tree.exists(name) or (name.endswith((".png", ".jpg")) and name in tree.frames()):
        return []
    return [name]


def source_files(root, folders):
    for folder in folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def quoted_names(root, folders):
    """(path, line, value) of each whole asset name the sources quote."""
    for path in source_files(root, folders):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        for line, value, before, after in literals(text):
            if not NAME_RE.fullmatch(value) or asset_kind(value.lstrip("#")) is None:
                continue
            # A prefix or a piece of a built name; the [[built]] rules hold those.
            if before == "+" or after == "+" or value.endswith(("/", "_")):
                continue
            yield path, line, value


def table_records(root, folder):
    """(file name, record text) of each record file of a config table folder."""
    base = os.path.join(root, folder)
    if not os.path.isdir(base):
        return
    for name in sorted(os.listdir(base)):
        path = os.path.join(base, name)
        if os.path.isfile(path) and not name.endswith(".json"):
            with open(path, encoding="utf-8") as f:
                yield name, f.read()


def top_fields(text):
    """The scalar fields of a record's outermost table: name -> text."""
    fields, depth, i = {}, 0, 0
    field_re = re.compile(r'([A-Za-z_]\w*)\s*=\s*("[^"]*"|[^,{}\s]+)')
    while i < len(text):
        c = text[i]
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        elif c == '"':
            i = text.find('"', i + 1)
            if i < 0:
                break
        elif depth == 1:
            m = field_re.match(text, i)
            if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
                fields[m.group(1)] = m.group(2).strip('"')
                i = m.end()
                continue
        i += 1
    return fields


def built_names(root, rule):
    """(record, name) of each name a [[built]] rule makes from its table: the
    prefix and the first field of `fields` the record has."""
    for record, text in table_records(root, rule["table"]):
        fields = top_fields(text)
        value = next((fields[f] for f in rule["fields"] if fields.get(f, "") != ""), None)
        if value is not None:
            yield f"{rule['table']}/{record}", rule["prefix"] + value


def run(root, rules):
    tree = Tree(root)
    exceptions = {e["name"]: e for e in rules.get("exception", [])}
    used = set()
    findings = []
    for path, line, value in quoted_names(root, rules.get("sources", ["app", "engine", "packages"])):
        if value in exceptions:
            used.add(value)
            continue
        lacking = missing(tree, value)
        if lacking:
            findings.append((path, line, f'"{value}" is not shipped: no {", ".join(lacking)}'))
    for rule in rules.get("built", []):
        for record, name in built_names(root, rule):
            if name in exceptions:
                used.add(name)
                continue
            lacking = missing(tree, name)
            if lacking:
                findings.append((record, 0, f'{rule["why"]}: "{name}" is not shipped: no {", ".join(lacking)}'))
    for name, entry in exceptions.items():
        if not entry.get("why"):
            findings.append(("asset_names.toml", 0, f'exception "{name}" needs its reason (why)'))
        if name not in used:
            findings.append(("asset_names.toml", 0, f'exception "{name}" matches no name of the sources'))
        elif not missing(tree, name):
            findings.append(("asset_names.toml", 0, f'exception "{name}" ships: drop it'))
    return findings


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--rules", default=os.path.join(here, "asset_names.toml"))
    args = parser.parse_args()
    try:
        with open(args.rules, "rb") as f:
            rules = tomllib.load(f)
    except (OSError, tomllib.TOMLDecodeError) as e:
        print(f"{args.rules}: {e}", file=sys.stderr)
        return 2
    findings = run(args.root, rules)
    for path, line, message in findings:
        print(f"{path}:{line}: {message}" if line else f"{path}: {message}")
    print(f"asset names: {len(findings)} finding(s)")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
