#!/usr/bin/env python3
"""Checks the tree against its conventions: #include lines against the layer
order, outside headers (SDL, GL) against the folders allowed to use them,
forbidden texts, file names per top folder, and tests mirroring source
folders, calls between features by name, members reached by name outside
their class's member table, includes between features' view folders, and
resets of static state missing from the shared reset list. The rules live in
one data file (rules.toml beside this script).

Usage: check_tree.py [--root DIR] [--rules FILE]
Prints one line per finding ("path:line: what") and exits 1 on any."""

import argparse
import os
import re
import subprocess
import sys

try:
    import tomllib
except ImportError:  # Python before 3.11
    sys.exit("check_tree.py needs Python 3.11 or later (tomllib)")

SOURCE_SUFFIXES = (".cpp", ".hpp", ".inc")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The overrides data reaches a class through: obj.name, obj.name = v, obj:name(...).
BY_NAME_RE = re.compile(r'\b(?:member|setMember|call)\s*\(\s*std::string_view\s+(\w+)[^)]*\)[^;{)]*\{')
# Resets of static state: functions without parameters named reset.../clear...
RESET_NAME = r'(?:[Rr]eset|[Cc]lear)\w*'
# A definition at namespace scope (column 0): "void Class::name() {" or "void name() {".
RESET_DEF_RE = re.compile(r'^(?:static\s+|inline\s+)?void\s+(?:(\w+)::)?(%s)\s*\(\s*\)\s*\{' % RESET_NAME, re.M)
# A class's static member, declared or defined inline.
STATIC_RESET_RE = re.compile(r'^[ \t]*static\s+void\s+(%s)\s*\(\s*\)\s*(?:;|\{)' % RESET_NAME, re.M)
CLASS_RE = re.compile(r'\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;{()]*)?\{')
RESET_CALL_RE = re.compile(r'(?:\b(\w+)::)?\b(%s)\s*\(' % RESET_NAME)
ADDRESS_RE = re.compile(r'&\s*(?:(\w+)::)?(\w+)')


def list_files(root):
    """Files of the tree, relative to root: git's view when root is inside a
    work tree (tracked and untracked-but-not-ignored), else a walk."""
    try:
        out = subprocess.run(
            ["git", "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
            cwd=root, capture_output=True, check=True,
        ).stdout.decode("utf-8")
        files = [f for f in out.split("\0") if f and os.path.isfile(os.path.join(root, f))]
        if files:
            return sorted(set(files))
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d != ".git"]
        for name in filenames:
            files.append(os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/"))
    return sorted(files)


def longest_prefix(path, entries, key):
    best, best_len = None, -1
    for entry in entries:
        for prefix in entry[key]:
            if path.startswith(prefix) and len(prefix) > best_len:
                best, best_len = entry, len(prefix)
    return best


class Rules:
    def __init__(self, data):
        self.skip = data.get("skip", [])
        self.layers = data.get("layer", [])
        self.by_name = {layer["name"]: layer for layer in self.layers}
        for layer in self.layers:
            for other in layer.get("only", []):
                if other not in self.by_name:
                    raise ValueError(f"layer {layer['name']}: unknown layer {other!r} in only")
            if not isinstance(layer.get("rank"), int):
                raise ValueError(f"layer {layer['name']}: needs a whole-number rank")
        self.outside = [dict(o, regex=re.compile(o["pattern"])) for o in data.get("outside", [])]
        self.forbid = [dict(f, regex=re.compile(f["pattern"])) for f in data.get("forbid", [])]
        self.names = [dict(n, regexes=[re.compile(p) for p in n["patterns"]]) for n in data.get("names", [])]
        self.dispatch = data.get("dispatch", [])
        self.mirror_free = data.get("mirror", {}).get("free", [])
        self.allow = data.get("allow", [])
        views = data.get("views", {})
        self.views_root = views.get("root")
        self.views_shared = views.get("shared", [])
        self.reuse = data.get("reuse", [])
        self.statics = data.get("statics")
        self.unlisted = data.get("unlisted_reset", [])
        for entry in self.unlisted:
            if not entry.get("file") or not entry.get("reset") or not entry.get("why"):
                raise ValueError(f"unlisted_reset entry {entry!r}: needs a file, the reset and why")
        for entry in self.reuse:
            if not entry.get("header") or not entry.get("by"):
                raise ValueError(f"reuse entry {entry!r}: needs a header and the folders (by) that take it")

    def skipped(self, path):
        return any(path.startswith(s) for s in self.skip)

    def layer_of(self, path):
        return longest_prefix(path, self.layers, "paths")

    def view_folder(self, path):
        """The feature folder name of a view file (app/views/<feature>/...)."""
        if not self.views_root or not path.startswith(self.views_root):
            return None
        rest = path[len(self.views_root):].split("/")
        return rest[0] if len(rest) > 1 else None

    def may_include(self, source, target):
        if source is target:
            return True
        if "only" in source:
            return target["name"] in source["only"]
        return target["rank"] <= source["rank"]


def resolve(root, path, header):
    """The root-relative path of a quoted include: beside the file first,
    then from the root (our include root)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), header)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, header)):
        return os.path.normpath(header).replace(os.sep, "/")
    return None


def check_file(root, rules, path, findings, reused):
    try:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            lines = f.read().splitlines()
    except UnicodeDecodeError:
        findings.append((path, 0, "encoding", "not UTF-8"))
        return
    check_dispatch(rules, path, lines, findings)
    layer = rules.layer_of(path)
    for number, line in enumerate(lines, 1):
        for rule in rules.forbid:
            if (any(path.startswith(p) for p in rule["in"]) and path not in rule.get("except", [])
                    and rule["regex"].search(line)):
                findings.append((path, number, rule.get("name", "forbid"), f"{rule['why']}: {line.strip()}"))
        m = INCLUDE_RE.match(line)
        if not m:
            continue
        kind, header = m.groups()
        if kind == "<":
            for rule in rules.outside:
                if rule["regex"].search(header) and not any(path.startswith(p) for p in rule["only_in"]):
                    findings.append((path, number, header,
                                     f"{rule['name']} header <{header}> outside {', '.join(rule['only_in'])}"))
            continue
        target_path = resolve(root, path, header)
        if target_path is None:
            findings.append((path, number, header, f'"{header}" not found'))
            continue
        if layer is None:
            continue  # reported once as a file outside every layer
        target = rules.layer_of(target_path)
        if target is None:
            findings.append((path, number, header, f'"{header}" is outside every layer'))
        elif not rules.may_include(layer, target):
            findings.append((path, number, header,
                             f"{layer['name']} may not include {target['name']} (\"{header}\")"))
        else:
            check_view_include(rules, path, number, header, target_path, findings, reused)


def check_view_include(rules, path, number, header, target_path, findings, reused):
    """A feature's views include their own folder, the shared view folders
    and lower layers; a header reused across features is listed by name."""
    source, target = rules.view_folder(path), rules.view_folder(target_path)
    if source is None or target is None or source == target:
        return
    if any(target_path.startswith(p) for p in rules.views_shared):
        return
    for i, entry in enumerate(rules.reuse):
        if entry["header"] == target_path and source in entry["by"]:
            reused.add((i, source))
            return
    findings.append((path, number, "feature views",
                     f"the {source} views may not include the {target} views (\"{header}\"): "
                     f"share it through app/views/base or list it under [[reuse]]"))


def closing_end(text, start, opening="{", closing="}"):
    """The index just past the bracket that closes the one opened before
    start; string and character literals and line comments are skipped."""
    depth = 1
    i = start
    while i < len(text) and depth:
        c = text[i]
        if c == '"' or (c == "'" and not text[i - 1].isalnum()):
            # Skip a string or character literal (a quote after a digit
            # separates digits).
            i += 1
            while i < len(text) and text[i] != c:
                i += 2 if text[i] == "\\" else 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            if i < 0:
                return len(text)
        elif c == opening:
            depth += 1
        elif c == closing:
            depth -= 1
        i += 1
    return i


def body_end(text, start):
    """The index just past the brace that closes the one opened before start."""
    return closing_end(text, start)


def check_dispatch(rules, path, lines, findings):
    """A member(), setMember() or call() override that compares the name it
    is given with a literal dispatches by hand, past the class's table."""
    text = None
    for rule in rules.dispatch:
        if not any(path.startswith(p) for p in rule["in"]):
            continue
        if text is None:
            text = "\n".join(lines)
        for m in BY_NAME_RE.finditer(text):
            end = body_end(text, m.end())
            compare = re.search(r'\b%s\s*[!=]=\s*"' % re.escape(m.group(1)), text[m.end():end])
            if compare:
                at = m.end() + compare.start()
                number = text.count("\n", 0, at) + 1
                line = lines[number - 1].strip()
                findings.append((path, number, rule["name"], f"{rule['why']}: {line}"))


def strip_comments(text):
    """text with comments blanked (newlines kept, so lines still count);
    string and character literals stay."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"' or (c == "'" and i and not text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def call_end(text, start):
    """The index just past the parenthesis that closes the one opened before start."""
    return closing_end(text, start, "(", ")")


def check_static_resets(root, rules, paths, findings):
    """Every reset of static state is on the shared reset list: its file
    passes it to addStaticReset, or a listed reset calls it. A reset is a
    function without parameters named reset.../Reset.../clear.../Clear...:
    a class's static member, or a function at namespace scope."""
    rule = rules.statics
    if not rule:
        return
    texts = {}
    for path in paths:
        if path.endswith(SOURCE_SUFFIXES) and any(path.startswith(p) for p in rule["in"]) \
                and path not in rule.get("except", []):
            try:
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    texts[path] = strip_comments(f.read())
            except UnicodeDecodeError:
                continue  # reported as not UTF-8
    line_of = lambda text, at: text.count("\n", 0, at) + 1

    # The resets: key -> (shown name, file, line, body start or None); a
    # class's static is "Class::name", a namespace-scope one "name@file".
    resets = {}
    for path, text in texts.items():
        classes = [(m.start(), body_end(text, m.end()), m.group(1)) for m in CLASS_RE.finditer(text)]
        for m in STATIC_RESET_RE.finditer(text):
            inside = [c for c in classes if c[0] < m.start() < c[1]]
            if not inside:
                continue
            owner = max(inside)[2]
            inline = text[m.end() - 1] == "{"
            resets[f"{owner}::{m.group(1)}"] = (f"{owner}::{m.group(1)}", path, line_of(text, m.start()),
                                                 m.end() if inline else None)
    for path, text in texts.items():
        for m in RESET_DEF_RE.finditer(text):
            owner, name = m.groups()
            if owner:
                key = f"{owner}::{name}"
                if key in resets:  # a static member's definition: report it here
                    resets[key] = (key, path, line_of(text, m.start()), m.end())
            else:
                resets[f"{name}@{path}"] = (name, path, line_of(text, m.start()), m.end())

    def resolve(owner, name, path, within):
        if owner and f"{owner}::{name}" in resets:
            return [f"{owner}::{name}"]
        if within and f"{within}::{name}" in resets:
            return [f"{within}::{name}"]
        if f"{name}@{path}" in resets:
            return [f"{name}@{path}"]
        return [k for k in resets if "@" in k and k.split("@")[0] == name]

    # What the list holds: what each addStaticReset is given (a function's
    # address, or a lambda and the resets it calls), then what those call.
    listed = set()
    work = []
    for path, text in texts.items():
        for m in re.finditer(r'\baddStaticReset\s*\(', text):
            args = text[m.end():call_end(text, m.end())]
            refs = [r.groups() for r in ADDRESS_RE.finditer(args)] + [r.groups() for r in RESET_CALL_RE.finditer(args)]
            for owner, name in refs:
                work += [(k, path) for k in resolve(owner, name, path, None)]
    while work:
        key, _ = work.pop()
        if key in listed:
            continue
        listed.add(key)
        _, path, _, body = resets[key]
        if body is None:
            continue
        text = texts[path]
        within = key.split("::")[0] if "::" in key else None
        for r in RESET_CALL_RE.finditer(text, body, body_end(text, body)):
            work += [(k, path) for k in resolve(r.group(1), r.group(2), path, within)]

    for key, (shown, path, line, _) in sorted(resets.items(), key=lambda kv: (kv[1][1], kv[1][2])):
        if key not in listed:
            findings.append((path, line, rule["name"], f"{rule['why']}: {shown}"))


def check_name(rules, path, findings):
    rule = longest_prefix(path, rules.names, "in")
    if rule is None:
        return
    prefix = max((p for p in rule["in"] if path.startswith(p)), key=len)
    rest = path[len(prefix):]
    if not any(r.fullmatch(rest) for r in rule["regexes"]):
        findings.append((path, 0, "name", f"file name: {rule['why']}"))


def check_mirror(root, rules, dirs, findings):
    for d in sorted(dirs):
        if not d.startswith("tests/") or any(d.startswith(p) for p in rules.mirror_free):
            continue
        source = d[len("tests/"):]
        if source and not os.path.isdir(os.path.join(root, source)):
            findings.append((d, 0, "mirror", f"tests/{source} mirrors no source folder {source}"))


def run(root, rules):
    findings = []
    reused = set()
    test_dirs = set()
    paths = [p for p in list_files(root) if not rules.skipped(p)]
    for path in paths:
        if rules.skipped(path):
            continue
        check_name(rules, path, findings)
        if path.startswith("tests/"):
            test_dirs.add(os.path.dirname(path) + "/")
        if path.endswith(SOURCE_SUFFIXES):
            if rules.layer_of(path) is None:
                findings.append((path, 0, "layer", "source file outside every layer"))
            check_file(root, rules, path, findings, reused)
    check_mirror(root, rules, test_dirs, findings)
    check_static_resets(root, rules, paths, findings)
    # A reuse entry names each folder that takes the header; one that no
    # longer does is reported, so the list only shrinks.
    for i, entry in enumerate(rules.reuse):
        for folder in entry["by"]:
            if (i, folder) not in reused:
                findings.append((entry["header"], 0, "reuse",
                                 f"reuse entry: the {folder} views no longer include it"))

    # Resets kept off the list on purpose, each with its reason; an entry
    # that names no reset left off is reported.
    statics = rules.statics["name"] if rules.statics else None
    findings = silence(findings, rules.unlisted,
                       lambda u, f: f[2] == statics and u["file"] == f[0] and f[3].endswith(": " + u["reset"]),
                       lambda u: (u["file"], 0, "unlisted_reset",
                                  f"unlisted_reset entry names no reset left off the list: {u['reset']}"))

    # Known violations: each entry silences matching findings; an entry that
    # matches nothing is stale and reported, so the list only shrinks.
    return silence(findings, rules.allow,
                   lambda a, f: a["file"] == f[0] and a.get("include", a.get("rule")) == f[2],
                   lambda a: (a["file"], 0, "allow",
                              f"allow-list entry matches nothing: {a.get('include', a.get('rule'))}"))


def silence(findings, entries, matches, stale):
    """findings without those the first matching entry silences, followed
    by the stale finding of each entry that silenced none."""
    used = [False] * len(entries)
    kept = []
    for finding in findings:
        hit = next((i for i, e in enumerate(entries) if matches(e, finding)), None)
        if hit is None:
            kept.append(finding)
        else:
            used[hit] = True
    kept.extend(stale(e) for i, e in enumerate(entries) if not used[i])
    return kept


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--rules", default=os.path.join(here, "rules.toml"))
    args = parser.parse_args()
    try:
        with open(args.rules, "rb") as f:
            rules = Rules(tomllib.load(f))
    except (OSError, ValueError, tomllib.TOMLDecodeError, KeyError) as e:
        print(f"{args.rules}: {e}", file=sys.stderr)
        return 2
    findings = run(args.root, rules)
    for path, line, _, message in findings:
        print(f"{path}:{line}: {message}" if line else f"{path}: {message}")
    print(f"{len(findings)} problems" if findings else "tree conventions: no problems")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
