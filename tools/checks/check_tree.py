#!/usr/bin/env python3
"""Checks the tree against its conventions: #include lines against the layer
order, outside headers (SDL, GL) against the folders allowed to use them,
forbidden texts, file names per top folder, and tests mirroring source
folders, calls between features by name, by-name calls on built managers,
raw integer casts of numbers from outside, members reached by name outside
their class's member table, includes between features' view folders, and
resets of static state missing from the shared reset list. The rules live in
one data file (rules.toml beside this script); known violations stand on its
allow list, some with the most findings their file keeps (a ratchet).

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


def allow_entries(entries, ratchets):
    """The allow list, one entry a file: an entry names its file, or gives
    a table most of files and the most findings each may keep. Each says
    why; one for a ratchet rule gives its most."""
    out = []
    for entry in entries:
        if not entry.get("why"):
            raise ValueError(f"allow entry {entry!r}: needs why")
        if not (entry.get("rule") or entry.get("include")):
            raise ValueError(f"allow entry {entry!r}: needs the rule (or the include) it allows")
        most = entry.get("most")
        if isinstance(most, dict) and entry.get("file"):
            raise ValueError(f"allow entry {entry!r}: names its file or gives a table most of files, not both")
        files = most.items() if isinstance(most, dict) else [(entry.get("file"), most)]
        if not files:
            raise ValueError(f"allow entry {entry!r}: needs a file")
        for file, count in files:
            if not file:
                raise ValueError(f"allow entry {entry!r}: needs a file")
            if count is not None and (not isinstance(count, int) or isinstance(count, bool) or count < 1):
                raise ValueError(f"allow entry for {file}: most is a whole number from 1")
            if count is None and entry.get("rule") in ratchets:
                raise ValueError(f"allow entry for {file}: the rule {entry['rule']!r} needs most")
            one = {k: v for k, v in entry.items() if k != "most"}
            one["file"] = file
            if count is not None:
                one["most"] = count
            out.append(one)
    return out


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
        self.managers = data.get("managers")
        self.casts = data.get("casts")
        if self.casts:
            self.casts = dict(self.casts, **{
                "cast_re": re.compile(r'\bstatic_cast\s*<\s*(?:const\s+)?(?:%s)\s*>\s*\(' % self.casts["types"]),
                "functional_re": re.compile(r'(?<![\w:.>])(?:%s)\s*\(' % self.casts["types"]),
                "c_style_re": re.compile(r'\(\s*(?:%s)\s*\)\s*(?=[\w(])' % self.casts["types"]),
                "source_re": re.compile(self.casts["source"]),
                "through_re": re.compile(self.casts["through"]),
            })
        ratchets = {f["name"] for f in self.forbid if f.get("ratchet")}
        self.names = [dict(n, regexes=[re.compile(p) for p in n["patterns"]]) for n in data.get("names", [])]
        self.dispatch = data.get("dispatch", [])
        self.mirror_free = data.get("mirror", {}).get("free", [])
        self.allow = allow_entries(data.get("allow", []), ratchets)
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
    forbid = [r for r in rules.forbid if any(path.startswith(p) for p in r["in"]) and path not in r.get("except", [])]
    # A rule on code reads the lines without comments and finds each match.
    code = None
    if any(r.get("code") for r in forbid):
        code = read_code(root, path).splitlines()
        if len(code) != len(lines):  # a line break inside a comment
            code = strip_comments("\n".join(lines)).split("\n")
    for number, line in enumerate(lines, 1):
        for rule in forbid:
            if rule.get("code"):
                hits = len(rule["regex"].findall(code[number - 1]))
            else:
                hits = 1 if rule["regex"].search(line) else 0
            for _ in range(hits):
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


# A string or character literal (a quote after a letter or digit separates
# digits), a line comment, a block comment.
LITERALS = r'"(?:[^"\\\n]|\\[\s\S])*["\n]?|(?:(?<=[^\W_])|\A)\'|\'(?:[^\'\\\n]|\\[\s\S])*[\'\n]?'
LITERAL_OR_COMMENT_RE = re.compile(LITERALS + r'|//[^\n]*|/\*[\s\S]*?(?:\*/|\Z)')


def strip_comments(text):
    """text with comments blanked (newlines kept, so lines still count);
    string and character literals stay."""
    def blank(m):
        s = m.group(0)
        if s.startswith("//"):
            return ""
        if s.startswith("/*"):
            return "\n" * s.count("\n")
        return s
    return LITERAL_OR_COMMENT_RE.sub(blank, text)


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


# A lookup of a built manager: manager<T>(), managerIfAny<T>(), getManager(key).
LOOKUP_RE = re.compile(r'\b(?:(manager|managerIfAny)\s*<|getManager\s*\()')
# A call by name right after an expression: ->invoke("...", ...) or .member("...").
BY_NAME_AFTER_RE = re.compile(r'\s*(?:->|\.)\s*(?:asHost\s*\(\s*\)\s*\.\s*)?(?:invoke|member)\s*\(\s*"')
BY_NAME_ON_RE = re.compile(r'\b(\w+)' + BY_NAME_AFTER_RE.pattern)
# The name a lookup's value goes to: "x = app.", "x(app." or "x{" before it.
HOLDER_BEFORE_RE = re.compile(
    r'\b(\w+)\s*(?:=(?!=)\s*\*?|\(|\{)\s*(?:[\w:]+\s*(?:\([^()]*\))?\s*(?:\.|->|::)\s*)*$')
CLASS_BASES_RE = re.compile(r'\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:([^;{()]*)\{')


def manager_classes(texts, base):
    """The classes deriving, at any distance, from base."""
    parents = {}
    for text in texts:
        for m in CLASS_BASES_RE.finditer(text):
            parents.setdefault(m.group(1), set()).update(re.findall(r'(\w+)\s*(?:,|$)', m.group(2).strip()))
    found = {base}
    grew = True
    while grew:
        grew = False
        for name, bases in parents.items():
            if name not in found and bases & found:
                found.add(name)
                grew = True
    found.discard(base)
    return found


BRACE_OR_LITERAL_RE = re.compile(LITERALS + r'|[{}]')


def blocks_of(text):
    """(open, close) of each brace pair, string literals skipped."""
    pairs, stack = [], []
    for m in BRACE_OR_LITERAL_RE.finditer(text):
        c = m.group(0)
        if c == "{":
            stack.append(m.start())
        elif c == "}" and stack:
            pairs.append((stack.pop(), m.start()))
    pairs.extend((o, len(text)) for o in stack)
    return pairs


def scope_end(blocks, at, text_len):
    """The end of the innermost brace block holding at (the file's end at
    namespace scope)."""
    inner = [b for b in blocks if b[0] < at < b[1]]
    return min(inner, key=lambda b: b[1] - b[0])[1] if inner else text_len


def lookup_end(text, m):
    """The index past a lookup's call, or None when it is no call."""
    i = m.end()
    if m.group(1):  # manager<T>(): past the template arguments, then the call
        depth = 1
        while i < len(text) and depth:
            depth += {"<": 1, ">": -1}.get(text[i], 0)
            if text[i] in ";{}":
                return None
            i += 1
        call = re.compile(r'\s*\(').match(text, i)
        if not call:
            return None
        i = call.end()
    return call_end(text, i)


def manager_holders(text, names, class_wide):
    """(name, from, to) of each variable holding a built manager: given a
    lookup's value, or declared with a manager's type. A class member
    (class_wide) holds one through the whole file."""
    blocks = None

    def scope(at):
        nonlocal blocks
        blocks = blocks_of(text) if blocks is None else blocks
        return scope_end(blocks, at, len(text))

    holders = []
    for m in LOOKUP_RE.finditer(text):
        start = max(text.rfind(c, 0, m.start()) for c in ";{}") + 1
        h = HOLDER_BEFORE_RE.search(text, start, m.start())
        end = lookup_end(text, m)
        # The variable holds the manager when the lookup's value is all it is given.
        if h and end is not None and re.compile(r'\s*[;,)]').match(text, end):
            holders.append((h.group(1), m.start(), scope(m.start())))
    if names:
        typed = re.compile(r'\b(?:%s)\b[\s*&>]*(?:const\b[\s*&]*)?(\w+)\s*(?=[=;,)({\[])'
                           % "|".join(sorted(names, key=len, reverse=True)))
        classes = [(c.start(), body_end(text, c.end())) for c in CLASS_RE.finditer(text)] if class_wide else []
        for m in typed.finditer(text):
            if m.group(1) in ("const", "final", "override"):
                continue
            if any(a < m.start() < b for a, b in classes):
                holders.append((m.group(1), 0, len(text)))
            else:
                holders.append((m.group(1), m.start(), scope(m.start())))
    return holders


def code_in_scope(root, rule, path):
    """The code of path without comments when the rule reads it: set, path
    in its folders and not excepted; else None."""
    if not rule or not any(path.startswith(p) for p in rule["in"]) or path in rule.get("except", []):
        return None
    return read_code(root, path)


def check_manager_calls(root, rules, path, names, findings):
    """A built manager got typed (or a variable holding one) called by name:
    invoke("...") or member("...") past its header."""
    rule = rules.managers
    text = code_in_scope(root, rule, path)
    if text is None:
        return
    holders = manager_holders(text, names, False)
    # A .cpp's class members stand in its own header (foo.hpp for foo.cpp, foo_part.cpp).
    stem = os.path.splitext(os.path.basename(path))[0]
    for header in re.findall(r'^\s*#\s*include\s*"([^"]+\.hpp)"', text, re.M):
        own = resolve(root, path, header)
        if own and stem.startswith(os.path.splitext(os.path.basename(own))[0]):
            header_text = read_code(root, own)
            if header_text is not None:
                holders += [(n, 0, len(text)) for n, a, b in manager_holders(header_text, names, True)
                            if a == 0 and b == len(header_text)]
    lines = text.split("\n")
    seen = set()

    def add(at):
        if at not in seen:
            seen.add(at)
            number = text.count("\n", 0, at) + 1
            findings.append((path, number, rule["name"], f"{rule['why']}: {lines[number - 1].strip()}"))

    for m in LOOKUP_RE.finditer(text):
        end = lookup_end(text, m)
        if m.group(1) and end is not None and BY_NAME_AFTER_RE.match(text, end):
            add(m.start())
    for m in BY_NAME_ON_RE.finditer(text):
        if any(n == m.group(1) and a <= m.start() <= b for n, a, b in holders):
            add(m.start())


_code = {}


def read_code(root, path):
    """The file's text without comments, or None when it is not UTF-8."""
    key = (root, path)
    if key not in _code:
        try:
            with open(os.path.join(root, path), encoding="utf-8") as f:
                _code[key] = strip_comments(f.read())
        except (UnicodeDecodeError, OSError):
            _code[key] = None
    return _code[key]


def cast_argument(text, m, c_style):
    """(start, end) of what a cast converts: the parenthesised argument, or
    after a C-style cast the postfix expression that follows."""
    if not c_style:
        return m.end(), call_end(text, m.end()) - 1
    i = m.end()
    start = i
    while i < len(text):
        word = re.compile(r'[\w:]+|\s*(?:\.|->)\s*').match(text, i)
        if word and word.end() > i:
            i = word.end()
        elif text[i] == "(":
            i = call_end(text, i + 1)
        elif text[i] == "[":
            i = closing_end(text, i + 1, "[", "]")
        else:
            break
    return start, i


def skip_literal(text, i, end):
    """The index of the last character of the string or character literal
    opening at i (a quote after a letter or digit separates digits), or i."""
    c = text[i]
    if c == '"' or (c == "'" and (i == 0 or not text[i - 1].isalnum())):
        j = i + 1
        while j < end and text[j] != c:
            j += 2 if text[j] == "\\" else 1
        return j
    return i


# A comparison or a logical operator between operands (clang-format spaces
# them; a template's angle brackets stand unspaced).
BOOL_OP_RE = re.compile(r'\s(?:==|!=|<=|>=|<|>|&&|\|\|)\s')


def operand_passed(text, lo, hi, pos):
    """Whether the operand holding pos gives its value to the expression
    text[lo:hi]: not a ?: condition, not compared or joined by && or ||, not
    negated by !, not before a comma."""
    cuts = []  # (index, kind) at the top level
    depth = 0
    i = lo
    while i < hi:
        c = text[i]
        j = skip_literal(text, i, hi)
        if j != i:
            i = j + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0:
            if c in "?,":
                cuts.append((i, c))
            elif c == ":" and text[i + 1:i + 2] != ":" and text[i - 1:i] != ":":
                cuts.append((i, c))
            elif BOOL_OP_RE.match(text, i):
                cuts.append((i, "bool"))
        i += 1
    before = [k for k in cuts if k[0] < pos and k[1] != "bool"]
    after = [k for k in cuts if k[0] > pos and k[1] != "bool"]
    a = before[-1][0] + 1 if before else lo
    b = after[0][0] if after else hi
    if after and after[0][1] == "?":
        return False
    if any(k[1] == "," for k in after):
        return False
    if any(k[1] == "bool" and a <= k[0] < b for k in cuts):
        return False
    return not text[a:pos].lstrip().startswith("!")


def passes_on(text, start, end, pos, through_re):
    """Whether the number at pos reaches the cast of text[start:end]
    unchanged: every bracket around it groups or calls a function of the
    "through" list, and at each level it is a value, not a test."""
    stack = []  # (index of the bracket, open to the number)
    i = start
    while i < pos:
        c = text[i]
        j = skip_literal(text, i, pos)
        if j != i:
            i = j + 1
            continue
        if c == "(":
            before = text[start:i]
            stack.append((i, not re.search(r'[\w>\]]\s*$', before) or bool(through_re.search(before))))
        elif c in "[{":
            stack.append((i, False))
        elif c in ")]}" and stack:
            stack.pop()
        i += 1
    if not all(o for _, o in stack):
        return False
    levels = [(start, end)] + [(o + 1, call_end(text, o + 1) - 1) for o, _ in stack]
    return all(operand_passed(text, lo, hi, pos) for lo, hi in levels)


PAIR_OR_LITERAL_RE = re.compile(LITERALS + r'|[(){}]')
# A name used as a value: not called, not a template, not qualified.
USE_RE = re.compile(r'(?<![\w:])(?:(\.|->)\s*)?([A-Za-z_]\w*)\b(?!\s*[(\[]|\s*::|<(?![<=]))')
NOT_TYPES = {"return", "case", "goto", "delete", "throw", "else", "do", "new", "co_return", "co_yield",
             "sizeof", "and", "or", "not", "typedef", "using", "operator", "if", "while", "for", "switch"}
KEYWORDS = NOT_TYPES | {"true", "false", "nullptr", "this", "const", "static_cast", "double", "float",
                        "int", "long", "unsigned", "short", "char", "bool", "auto", "std", "core"}
# The type right before a declared name: Type name, Type* name, Type& name,
# const Type name, Type const& name.
DECL_BEFORE_RE = re.compile(r'(\w+|>)(?:\s+const\b)?[*&]*\s+(?:const\s+)?$')
DECL_AFTER_RE = re.compile(r'\s*(?:[=;,)({\[]|:(?!:))')
STATEMENT_TYPE_RE = re.compile(r'\s*(?:(?:const|constexpr|static|inline|thread_local)\s+)*([\w:]+)')
BODY_AFTER_RE = re.compile(r'\s*(?:(?:const|noexcept|override|final|mutable)\b\s*)*(?:->[^{;]*)?\{')


class OutsideNumbers:
    """The names in a file that hold a number from outside: a local or an
    auto given one (a source call's value or another such name passed on
    unchanged), and where every double is a script or data number
    (typed_in) a double without a value of its own: a parameter, a list's
    element, a member of the file's class or of a struct reached through .
    or ->. A name resolves to its nearest declaration in scope, so a
    shadowing int is no number from outside; a constexpr is none."""

    def __init__(self, root, rule, path, text):
        self.root, self.rule, self.path, self.text = root, rule, path, text
        self.typed = any(path.startswith(p) for p in rule.get("typed_in", []))
        self.pairs = None
        self.member_texts = None
        self.memo = {}

    def _pairs(self):
        if self.pairs is None:
            pairs, stack = [], []
            for m in PAIR_OR_LITERAL_RE.finditer(self.text):
                c = m.group(0)
                if c in "({":
                    stack.append((m.start(), c))
                elif c in ")}" and stack:
                    o, oc = stack.pop()
                    pairs.append((o, m.start(), oc))
            pairs.extend((o, len(self.text), oc) for o, oc in stack)
            self.pairs = sorted(pairs)
        return self.pairs

    def _inner(self, at, kinds="({"):
        best = None
        for o, c, ch in self._pairs():
            if o >= at:
                break
            if at < c and ch in kinds:
                best = (o, c, ch)
        return best

    def _scope(self, at):
        """(from, to) of a declaration at at: its block, or a function's
        body for a parameter."""
        inner = self._inner(at)
        if inner is None:
            return at, len(self.text)
        o, c, ch = inner
        if ch == "(":
            body = BODY_AFTER_RE.match(self.text, c + 1)
            if body:
                brace = body.end() - 1
                close = next((cl for op, cl, k in self._pairs() if op == brace), len(self.text))
                return at, close
            outer = self._inner(o, "{")
            return at, outer[1] if outer else len(self.text)
        return at, c

    def _declaration(self, at, name):
        """(kind, initializer range or None, whether a parameter) when the
        name at at is declared there: kind is double, float, auto or other;
        None when it is no declaration."""
        text = self.text
        if not DECL_AFTER_RE.match(text, at + len(name)):
            return None
        pre = text[max(0, at - 200):at]
        m = DECL_BEFORE_RE.search(pre)
        if m:
            word = m.group(1)
            if word in NOT_TYPES or word[0].isdigit():
                return None
        elif re.search(r',\s*$', pre):
            # A later declarator of "Type a = 1, b = 2;".
            begin = max(text.rfind(c, 0, at) for c in ";{}") + 1
            inner = self._inner(at)
            if inner and inner[0] >= begin:
                return None
            s = STATEMENT_TYPE_RE.match(text, begin)
            if not s or s.group(1) in NOT_TYPES:
                return None
            word = s.group(1)
        else:
            return None
        kind = word if word in ("double", "float", "auto") else "other"
        if re.search(r'\bconstexpr\b', text[max(text.rfind(c, 0, at) for c in ";{}(,") + 1:at]):
            kind = "other"  # a constant of the code
        inner = self._inner(at)
        param = bool(inner and inner[2] == "(" and
                     not re.search(r'\b(?:for|if|while|switch)\s*$', text[max(0, inner[0] - 20):inner[0]]))
        return kind, self._initializer(at + len(name)), param

    def _initializer(self, i):
        text = self.text
        s = re.compile(r'\s*(==?|\{|\(|:(?!:))').match(text, i)
        if not s or s.group(1) == "==":
            return None
        lo = s.end()
        if s.group(1) in "{(":
            return lo, call_end(text, lo) - 1 if s.group(1) == "(" else closing_end(text, lo) - 1
        depth, j = 0, lo
        while j < len(text):
            c = text[j]
            k = skip_literal(text, j, len(text))
            if k != j:
                j = k + 1
                continue
            if c in "([{":
                depth += 1
            elif c in ")]}":
                if depth == 0:
                    break
                depth -= 1
            elif c in ",;" and depth == 0:
                break
            j += 1
        return lo, j

    def _counted(self, kind, init, param):
        # Where every double is a script or data number, a double given no
        # value here (a parameter, a member, a list's element) is one.
        if kind == "double" and self.typed and (param or init is None or self.text[init[0] - 1] == ":"):
            return True
        if kind == "other" or init is None:
            return False
        lo, hi = init
        numbers = [m.start() for m in self.rule["source_re"].finditer(self.text, lo, hi)] + self.within(lo, hi)
        return any(passes_on(self.text, lo, hi, n, self.rule["through_re"]) for n in numbers)

    def _local(self, name, at):
        """The counted state of the declaration of name nearest before at
        whose scope holds at; None when there is none."""
        best = None
        for d in re.compile(r'(?<![\w.>:])%s\b' % re.escape(name)).finditer(self.text, 0, at):
            decl = self._declaration(d.start(), name)
            if decl is None:
                continue
            lo, hi = self._scope(d.start())
            if lo <= at < hi:
                best = (d.start(), decl)
        if best is None:
            return None
        key = best[0]
        if key not in self.memo:
            self.memo[key] = False  # a declaration reading itself counts once
            self.memo[key] = self._counted(*best[1])
        return self.memo[key]

    def _member(self, name, accessed):
        """Whether name is a member declared double in the file, its own
        header or the headers that one includes (its class's bases), or,
        reached through . or ->, in a header the file includes (typed_in
        only)."""
        if not self.typed:
            return False
        if self.member_texts is None:
            stem = os.path.splitext(os.path.basename(self.path))[0]
            self.member_texts = [(self.text, True)]

            def add(path, text, bases):
                # (text, whether its members are the file's class's own)
                for header in re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, re.M):
                    target = resolve(self.root, path, header)
                    code = read_code(self.root, target) if target else None
                    if code is None:
                        continue
                    own = not bases and stem.startswith(os.path.splitext(os.path.basename(target))[0])
                    self.member_texts.append((code, bases or own))
                    if own:
                        add(target, code, True)

            add(self.path, self.text, False)
        # A name some of these declare with another type is not told apart.
        member = re.compile(r'(\bconstexpr\s+)?\b(\w+)[*&]*\s+(?:\w+\s*(?:=[^,;{}()]*)?,\s*)*%s\s*(?=[=;,{])'
                            % re.escape(name))
        types = {"constexpr" if m.group(1) else m.group(2) for t, own in self.member_texts if own or accessed
                 for m in member.finditer(t) if m.group(2) not in NOT_TYPES}
        return types == {"double"}

    def within(self, start, end):
        """The places in text[start:end] of names holding a number from outside."""
        found = []
        for u in USE_RE.finditer(self.text, start, end):
            name = u.group(2)
            if name in KEYWORDS:
                continue
            if u.group(1):
                counted = self._member(name, True)
            else:
                counted = self._local(name, u.start(2))
                if counted is None:
                    counted = self._member(name, False)
            if counted:
                found.append(u.start(2))
        return found


def check_casts(root, rules, path, findings):
    """An integer cast of a number from outside (a record field, a reply, a
    table) converts it raw: NaN, infinities and numbers past the type are
    undefined. The number is a source call's value or a name holding one
    (OutsideNumbers). It counts when the cast argument passes it on
    unchanged (the argument itself, in brackets, a ?: branch, through a
    rounding or min/max call, in arithmetic); given to any other call, an
    index, a comparison or a ?: condition it does not."""
    rule = rules.casts
    text = code_in_scope(root, rule, path)
    if text is None:
        return
    casts = [(m, False) for m in rule["cast_re"].finditer(text)] + \
            [(m, False) for m in rule["functional_re"].finditer(text)] + \
            [(m, True) for m in rule["c_style_re"].finditer(text)]
    lines = text.split("\n")
    names = OutsideNumbers(root, rule, path, text)
    for m, c_style in sorted(casts, key=lambda c: c[0].start()):
        start, end = cast_argument(text, m, c_style)
        numbers = [s.start() for s in rule["source_re"].finditer(text, start, end)] + names.within(start, end)
        if any(passes_on(text, start, end, at, rule["through_re"]) for at in sorted(numbers)):
            number = text.count("\n", 0, m.start()) + 1
            findings.append((path, number, rule["name"], f"{rule['why']}: {lines[number - 1].strip()}"))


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
    _code.clear()
    managers = set()
    if rules.managers:
        texts = (read_code(root, p) for p in paths if p.endswith(SOURCE_SUFFIXES))
        managers = manager_classes([t for t in texts if t is not None], rules.managers["base"])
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
            check_manager_calls(root, rules, path, managers, findings)
            check_casts(root, rules, path, findings)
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
    # matches nothing is stale and reported, so the list only shrinks. An
    # entry with a most keeps at most that many findings of its file: more
    # are all reported, fewer report that the entry can shrink.
    return allow(findings, rules.allow)


def allow(findings, entries):
    matches = lambda a, f: a["file"] == f[0] and a.get("include", a.get("rule")) == f[2]
    kept, taken = partition(findings, entries, matches)
    for entry, got in zip(entries, taken):
        what = entry.get("include", entry.get("rule"))
        most = entry.get("most")
        if not got:
            kept.append((entry["file"], 0, "allow", f"allow-list entry matches nothing: {what}"))
        elif most is not None and len(got) > most:
            kept.extend(got)
            kept.append((entry["file"], 0, "allow",
                         f"{what}: {len(got)} found, the allow-list entry keeps at most {most}"))
        elif most is not None and len(got) < most:
            kept.append((entry["file"], 0, "allow",
                         f"allow-list entry can shrink: {what}: most = {len(got)} (it says {most})"))
    return kept


def silence(findings, entries, matches, stale):
    """findings without those the first matching entry silences, followed
    by the stale finding of each entry that silenced none."""
    kept, taken = partition(findings, entries, matches)
    kept.extend(stale(e) for e, got in zip(entries, taken) if not got)
    return kept


def partition(findings, entries, matches):
    """(the findings no entry matches, the findings each entry matched
    first, entry by entry)."""
    taken = [[] for _ in entries]
    kept = []
    for finding in findings:
        hit = next((i for i, e in enumerate(entries) if matches(e, finding)), None)
        if hit is None:
            kept.append(finding)
        else:
            taken[hit].append(finding)
    return kept, taken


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
