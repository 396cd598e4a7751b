#!/usr/bin/env python3
"""Checks that every request the client can send has a reply rule in every
shipped localserver scenario: a request without one makes localserver log
"no rule for" and leaves a client that waits for its reply locked.

The requests come from the client's sources (app/, packages/, native/,
editor/) and its data scripts (config/, res/). A message number reaches the
server through MessageDelegate::SendSimpleMsg, SendSimpleWaitingMsg, a
message built with WriteType and handed to a SendMsg, or any function that
passes its own parameter on to one of those (found by following the
parameter, to a fixed point). From where the code names a message the check
follows the number: straight into a call, through a local variable, a ?:, a
function's return, or a field of a record whose field a sender is given
(kind().request). A number only registered as a handler (AddMsgHandle,
RegService) is a push, not a request. Numbers remapped by setMsgTypeMapping
go out as their target.

A scenario's rules are the keys of its "replies" with at least one rule,
and those of the files of its "shared" folder; a key is a name of
native/msgtag.inc or a decimal number.

Usage: request_rules.py [--root DIR] [--scenarios DIR] [--list]
Prints one line per scenario and request without a rule and exits 1 on
any; --list prints the requests found instead."""

import argparse
import json
import os
import re
import sys

SOURCE_FOLDERS = ("app", "packages", "native", "editor")
SOURCE_SUFFIXES = (".cpp", ".hpp")
DATA_FOLDERS = ("config", "res")

NAME = r"[A-Za-z_]\w*"
NET_MSG_RE = re.compile(r"^\s*NET_MSG\(\s*(\w+)\s*,\s*(\d+)\s*\)", re.M)
ALIAS_RE = re.compile(r"\bnamespace\s+(%s)\s*=\s*(?:::)?(?:native::)?MSG_TAG\s*;" % NAME)
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof", "static_assert",
            "noexcept", "throw", "case", "new", "delete", "else", "do"}
TYPE_WORDS = {"const", "volatile", "static", "inline", "constexpr", "unsigned", "signed", "struct", "class",
              "typename", "auto", "mutable", "register"}
BODY_TAIL_RE = re.compile(r"\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:final\s*)?(?:mutable\s*)?"
                          r"(?:->\s*[\w:<>,&*\s]+?)?\s*$")
# Calls whose message argument is only looked at, never sent.
QUERIES = {"isWaiting", "UnWaitMsg", "removeMsgTypeMapping", "callbackCount", "keptCallbacks", "UnRegService",
           "errorTextReply", "msgName", "printInfo", "printError", "info", "error", "strprintf"}


# The parameter types a wrapper takes a message number or a message in.
PARAM_TYPES = {
    "number": re.compile(r"^\s*(?:const\s+)?(?:std::)?(?:int|int32_t|int64_t|long|unsigned)\b"),
    "message": re.compile(r"\b(?:QelNetMsg|Message)\b"),
}
PARAM_TYPES["handler"] = PARAM_TYPES["number"]


class Sender:
    """A function that sends the message (a number, or a built message) at
    argument index `index`, or registers a handler for it. waiting:
    True/False, ("arg", i, default) for a flag its caller passes,
    ("field", name, file) for the flag of the row of a table in file that
    names the message, None when unknown."""

    def __init__(self, name, kind, index, waiting, path="", line=0):
        self.name, self.kind, self.index, self.waiting = name, kind, index, waiting
        self.path, self.line = path, line


BASE_SENDERS = [
    Sender("SendSimpleMsg", "number", 0, False),
    Sender("SendSimpleWaitingMsg", "number", 0, ("arg", 2, False)),
    Sender("SendMsg", "message", 0, ("arg", 1, False)),
]
BASE_REGISTRARS = [Sender("AddMsgHandle", "handler", 0, None), Sender("RegService", "handler", 0, None)]


def read_tags(root):
    with open(os.path.join(root, "native", "msgtag.inc"), encoding="utf-8") as f:
        pairs = NET_MSG_RE.findall(f.read())
    return {name: int(number) for name, number in pairs}


def blank_code(text):
    """The text with comments and the insides of literals blanked (same
    length and line breaks), so brackets and names are the code's own."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == '"' and i > 0 and text[i - 1] == "R" and "(" in text[i:i + 20]:
            delim = text[i + 1:text.find("(", i)]
            j = text.find(")" + delim + '"', i)
            j = n if j < 0 else j + len(delim) + 2
            blank(i + 1, j - 1)
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_"):
                i += 1  # a digit separator: 1'000
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


OPEN, CLOSE = "([{", ")]}"


class Source:
    def __init__(self, path, text):
        self.path = path
        self.code = blank_code(text)
        self.lines = [0]
        for m in re.finditer("\n", text):
            self.lines.append(m.end())
        self._match = None

    def line_of(self, pos):
        lo, hi = 0, len(self.lines) - 1
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if self.lines[mid] <= pos:
                lo = mid
            else:
                hi = mid - 1
        return lo + 1

    def match(self):
        """Open bracket position -> its close, and close -> open."""
        if self._match is None:
            m, stack = {}, []
            for i, c in enumerate(self.code):
                if c in OPEN:
                    stack.append(i)
                elif c in CLOSE and stack:
                    o = stack.pop()
                    m[o], m[i] = i, o
            self._match = m
        return self._match

    def enclosing(self, pos):
        """The innermost open bracket around pos, or -1 at file level."""
        depth = 0
        i = pos - 1
        code = self.code
        while i >= 0:
            c = code[i]
            if c in CLOSE:
                depth += 1
            elif c in OPEN:
                if depth == 0:
                    return i
                depth -= 1
            i -= 1
        return -1

    def close_of(self, open_pos):
        return self.match().get(open_pos, len(self.code))


def split_top(code, a, b, angle=False):
    """[(start, end)] of the comma-separated parts of code[a:b]."""
    parts, depth, start = [], 0, a
    i = a
    while i < b:
        c = code[i]
        if c in OPEN or (angle and c == "<"):
            depth += 1
        elif c in CLOSE or (angle and c == ">" and code[i - 1] != "-"):
            depth -= 1
        elif c == "," and depth == 0:
            parts.append((start, i))
            start = i + 1
        i += 1
    if code[start:b].strip() or parts:
        parts.append((start, b))
    return parts


def callee_before(code, open_pos):
    """(name, start of the callee text) of the call whose "(" or "{" is at
    open_pos; name is "" when the bracket follows no name."""
    j = open_pos - 1
    while j >= 0 and code[j].isspace():
        j -= 1
    end = j + 1
    while j >= 0 and (code[j].isalnum() or code[j] == "_"):
        j -= 1
    name = code[j + 1:end]
    if name and not name[0].isdigit():
        return name, j + 1
    return "", end


def strip_parens(expr):
    expr = expr.strip()
    m = re.fullmatch(r"std::move\s*\((.*)\)", expr, re.S)
    if m:
        expr = m.group(1).strip()
    while expr.startswith("(") and expr.endswith(")"):
        expr = expr[1:-1].strip()
    return expr


class Def:
    """A function or lambda: its name ("" for an unnamed lambda), params
    [(name, default text or None, type text)], body span, return type text
    and where its name (or capture list) starts."""

    def __init__(self, name, params, body_open, body_close, ret, start):
        self.name, self.params, self.body_open, self.body_close = name, params, body_open, body_close
        self.ret, self.start = ret, start

    def param_index(self, name):
        for i, (p, _, _) in enumerate(self.params):
            if p == name:
                return i
        return None


def parse_params(code, a, b):
    params = []
    for s, e in split_top(code, a, b, angle=True):
        text = code[s:e]
        default = None
        depth = 0
        for k, c in enumerate(text):
            if c in "(<[{":
                depth += 1
            elif c in ")>]}":
                depth -= 1
            elif c == "=" and depth == 0 and text[k + 1:k + 2] != "=":
                default = text[k + 1:].strip()
                text = text[:k]
                break
        names = [x for x in re.findall(NAME, text) if x not in TYPE_WORDS]
        name = names[-1] if len(names) > 1 else ""
        params.append((name, default, text[:text.rfind(name)] if name else text))
    return params


def def_at(src, brace):
    """The function or lambda whose body opens at brace, or None."""
    code = src.code
    head = code[max(0, brace - 300):brace]
    m = BODY_TAIL_RE.search(head)
    if not m:
        return None
    close = brace - len(head) + m.start()
    open_pos = src.match().get(close)
    if open_pos is None:
        return None
    params = parse_params(code, open_pos + 1, close)
    j = open_pos - 1
    while j >= 0 and code[j].isspace():
        j -= 1
    if code[j] == "]":
        cap = src.match().get(j)
        if cap is None:
            return None
        before = code[max(0, cap - 120):cap]
        named = re.search(r"(%s)\s*=\s*$" % NAME, before) or re.search(r"[:,]\s*(%s)\s*[({]\s*$" % NAME, before)
        return Def(named.group(1) if named else "", params, brace, src.close_of(brace), "", cap)
    name, start = callee_before(code, open_pos)
    if not name or name in KEYWORDS:
        return None
    line_start = code.rfind("\n", 0, start)
    prefix = code[max(line_start, start - 200):start]
    ret = re.sub(r"(?:\w+\s*::\s*)+$", "", prefix.split(";")[-1].split("}")[-1].rstrip())
    return Def(name, params, brace, src.close_of(brace), ret, start)


def enclosing_defs(src, pos):
    """The functions and lambdas around pos, innermost first."""
    out = []
    p = pos
    while True:
        o = src.enclosing(p)
        if o < 0:
            return out
        if src.code[o] == "{":
            d = def_at(src, o)
            if d:
                out.append(d)
        p = o


class Call:
    def __init__(self, src, name, name_pos, open_pos):
        self.src, self.name, self.name_pos, self.open_pos = src, name, name_pos, open_pos
        self.close = src.close_of(open_pos)
        self.args = split_top(src.code, open_pos + 1, self.close)

    def arg(self, i):
        if i < len(self.args):
            s, e = self.args[i]
            return self.src.code[s:e].strip()
        return None

    def object_before(self):
        """The variable a member call is made on: m in m->WriteType(...)."""
        m = re.search(r"(%s)\s*(?:->|\.)\s*$" % NAME, self.src.code[max(0, self.name_pos - 80):self.name_pos])
        return m.group(1) if m else None


class Outcome:
    def __init__(self, what, waiting=None, why=""):
        self.what, self.waiting, self.why = what, waiting, why


class Site:
    def __init__(self, name, number, path, line, waiting):
        self.name, self.number, self.path, self.line, self.waiting = name, number, path, line, waiting


def waiting_text(w):
    return "unknown" if w is None else ("true" if w else "false")


class Tree:
    def __init__(self, root, tags):
        self.root = root
        self.tags = tags
        self.sources = []
        for folder in SOURCE_FOLDERS:
            for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
                dirnames.sort()
                for name in sorted(filenames):
                    if name.endswith(SOURCE_SUFFIXES):
                        full = os.path.join(dirpath, name)
                        with open(full, encoding="utf-8", errors="replace") as f:
                            rel = os.path.relpath(full, root).replace(os.sep, "/")
                            self.sources.append(Source(rel, f.read()))
        self.by_path = {s.path: s for s in self.sources}
        aliases = sorted({a for s in self.sources for a in ALIAS_RE.findall(s.code)} | {"MSG_TAG"})
        self.tag_re = re.compile(r"(?<![\w.])(?:(?:::)?native::)?(?:%s)::(\w+)\b" % "|".join(aliases))
        self.senders = {}
        for s in BASE_SENDERS + BASE_REGISTRARS:
            self.senders.setdefault(s.name, []).append(s)
        self.base = {s.name for s in BASE_SENDERS + BASE_REGISTRARS}
        self.folders = {}
        for s in self.sources:
            self.folders.setdefault(os.path.dirname(s.path), []).append(s)
        self._defined = {}
        self.unplaced = []
        self.tag = ""
        self._structs = None
        self.find_wrappers()

    # ---- senders and the functions that wrap them ----

    def calls_of(self, names):
        pattern = re.compile(r"\b(%s)\s*\(" % "|".join(sorted(names)))
        for src in self.sources:
            for m in pattern.finditer(src.code):
                yield Call(src, m.group(1), m.start(1), m.end() - 1)

    def defined(self, src):
        """The names of the functions and named lambdas a file defines."""
        if src.path not in self._defined:
            names = set()
            for m in re.finditer(r"\{", src.code):
                head = src.code[max(0, m.start() - 2):m.start()]
                if ")" not in head and not re.search(r"[\w>&*]\s*$", head):
                    continue
                d = def_at(src, m.start())
                if d and d.name:
                    names.add(d.name)
            self._defined[src.path] = names
        return self._defined[src.path]

    def resolve(self, call):
        """The senders a call may be: a function of the call's own file or
        folder hides those of the same name elsewhere."""
        if call.name in self.base:
            return self.senders[call.name]
        cands = self.senders.get(call.name, [])
        if not cands:
            return []
        if call.name in self.defined(call.src):
            return [c for c in cands if c.path == call.src.path]
        folder = os.path.dirname(call.src.path)
        if any(call.name in self.defined(s) for s in self.folders.get(folder, [])):
            return [c for c in cands if os.path.dirname(c.path) == folder]
        return cands

    def spec_of(self, call, sender, d):
        """The waiting flag of a call of sender made inside def d, in terms
        of d's parameters."""
        w = sender.waiting
        if not isinstance(w, tuple) or w[0] != "arg":
            return w
        text = call.arg(w[1])
        if text is None:
            return w[2]
        text = strip_parens(text)
        if text in ("true", "false"):
            return text == "true"
        if d is not None and d.param_index(text) is not None:
            i = d.param_index(text)
            default = d.params[i][1]
            return ("arg", i, None if default is None else default == "true")
        m = re.fullmatch(r"%s\s*(?:->|\.)\s*(%s)" % (NAME, NAME), text)
        if m:
            return ("field", m.group(1), call.src.path)
        return None

    def find_wrappers(self):
        """Functions that hand a parameter of theirs to a sender, to a fixed
        point: each is a sender of its own."""
        known = set()
        while True:
            added = False
            for call in list(self.calls_of(self.senders.keys())):
                for sender in self.resolve(call):
                    text = call.arg(sender.index)
                    if text is None:
                        continue
                    text = strip_parens(text)
                    if not re.fullmatch(NAME, text):
                        continue
                    for d in enclosing_defs(call.src, call.open_pos):
                        i = d.param_index(text)
                        if i is None:
                            continue
                        if not d.name or d.name in self.base or not PARAM_TYPES[sender.kind].search(d.params[i][2]):
                            break
                        key = (call.src.path, d.name, d.start)
                        if key not in known:
                            known.add(key)
                            w = self.spec_of(call, sender, d)
                            self.senders.setdefault(d.name, []).append(
                                Sender(d.name, sender.kind, i, w, call.src.path, call.src.line_of(d.start)))
                            added = True
                        break
            if not added:
                return

    # ---- following a message number from where it is named ----

    def tag_refs(self):
        for src in self.sources:
            for m in self.tag_re.finditer(src.code):
                if m.group(1) in self.tags:
                    yield src, m.start(), m.end(), m.group(1)

    def flows(self, src, a, b, depth=0):
        """Where the value of code[a:b] goes: Outcomes."""
        if depth > 8:
            return [Outcome("unplaced", why="followed too far")]
        code = src.code
        o = src.enclosing(a)
        if o < 0:
            return self.statement(src, 0, a, b, depth)
        c = code[o]
        close = src.close_of(o)
        parts = split_top(code, o + 1, close)
        index, (s, e) = next(((k, p) for k, p in enumerate(parts) if p[0] <= a < p[1] + 1), (0, (o + 1, close)))
        expr_kind = self.expression(code, s, e, a, b)
        if expr_kind:
            return [Outcome("other", why=expr_kind)]
        if c == "[":
            return [Outcome("other", why="an index")]
        if c == "(":
            name, start = callee_before(code, o)
            if name in ("if", "while", "switch", "for"):
                return [Outcome("other", why="a condition")]
            if name == "move" and code[max(0, start - 5):start] == "std::":
                return self.flows(src, start - 5, close + 1, depth + 1)
            if name in ("", "return"):
                # A cast or brackets: the value is the whole group's.
                cast = re.search(r"\b\w+_cast\s*<[^<>]*>\s*$", code[max(0, o - 80):o])
                return self.flows(src, o - len(cast.group(0)) if cast else o, close + 1, depth + 1)
            return self.passed(src, Call(src, name, start, o), index, a, b, depth)
        # A brace: a record's fields or a block.
        if self.is_init_list(code, o):
            return self.record_field(src, o, index, depth)
        return self.statement(src, o + 1, a, b, depth)

    @staticmethod
    def expression(code, s, e, a, b):
        """Why the value of code[a:b], inside the part code[s:e], is not the
        part's value (a comparison, a ?: condition), or ""."""
        left, right = code[s:a], code[b:e]
        if re.search(r"(==|!=|<=|>=)\s*$", left) or re.match(r"\s*(==|!=|<=|>=|<(?!<)|>(?!>))", right):
            return "a comparison"
        if re.search(r"(?<![-<>])[<>]\s*$", left) and not re.search(r"_cast\s*<[^<>]*$", left):
            return "a comparison"
        if re.match(r"\s*\?", right) and "?" not in left:
            return "a ?: condition"
        if re.match(r"\s*[-+*/%&|^]", right) or re.search(r"[-+*/%&|^]\s*$", left.replace("->", "")):
            return "arithmetic"
        return ""

    @staticmethod
    def is_init_list(code, o):
        before = code[max(0, o - 120):o].rstrip()
        if not before:
            return False
        last = before[-1]
        if last in "=(,{[" or before.endswith("return"):
            return True
        if last == ">":
            return True
        if re.search(r"(?:%s)\s+(%s)$" % (NAME, NAME), before) and not re.search(
                r"\b(else|do|try|const|override|final|noexcept|mutable|namespace|struct|class|enum|union)$", before):
            return not re.search(r"\b(struct|class|enum|union|namespace)\s+\w+(\s*:[^;{]*)?$", before)
        return False

    def passed(self, src, call, index, a, b, depth):
        """The value is argument `index` of call."""
        outs = []
        for sender in self.resolve(call):
            if sender.index != index:
                continue
            if sender.kind == "handler":
                return [Outcome("handler")]
            if sender.kind == "number":
                outs.append(Outcome("send", self.waiting_of(call, sender)))
            else:
                outs.append(Outcome("unplaced", why="a number given as a message to " + call.name))
        if outs:
            return outs
        if call.name == "WriteType":
            return self.built_message(src, call, depth)
        if call.name == "setMsgTypeMapping":
            return [Outcome("mapped")] if index == 1 else [Outcome("other", why="remapped")]
        if call.name in QUERIES:
            return [Outcome("other", why="looked at by " + call.name)]
        return [Outcome("unplaced", why="given to " + call.name)]

    def waiting_of(self, call, sender):
        """The waiting flag of a call of sender for the message at hand."""
        w = sender.waiting
        if isinstance(w, bool) or w is None:
            return w
        if w[0] == "field":
            return self.table_flag(w[2], w[1], self.tag)
        text = call.arg(w[1])
        if text is None:
            return w[2]
        text = strip_parens(text)
        return text == "true" if text in ("true", "false") else None

    def table_flag(self, path, field, tag):
        """A flag read from a record of a table of braced rows in path, for
        the row that names the message: {"Mail_Read", tag::Mail_Read, 1, false}."""
        src = self.by_path.get(path)
        if tag not in self.tags or not src:
            return None
        for st_fields in self.structs().values():
            if field not in st_fields:
                continue
            at = st_fields.index(field)
            for r in self.tag_re.finditer(src.code):
                if r.group(1) != tag:
                    continue
                o = src.enclosing(r.start())
                if o < 0 or src.code[o] != "{":
                    continue
                row = [src.code[s:e].strip() for s, e in split_top(src.code, o + 1, src.close_of(o))]
                if len(row) == len(st_fields) and row[at] in ("true", "false"):
                    return row[at] == "true"
        return None

    def built_message(self, src, call, depth):
        """A message built with var->WriteType(number): sent when a message
        sender gets var."""
        var = call.object_before()
        if not var:
            return [Outcome("unplaced", why="a message built on no variable")]
        outs = self.follow_var(src, var, call.close, depth, message=True)
        return outs or [Outcome("other", why="a message built and not sent")]

    def follow_var(self, src, var, after, depth, message=False):
        defs = enclosing_defs(src, after)
        scope = (defs[-1].body_open, defs[-1].body_close) if defs else (0, len(src.code))
        outs = []
        use_re = re.compile(r"(?<![\w.>:])%s\b(?!\s*(?:=[^=]|->|\.|\())" % re.escape(var))
        for m in use_re.finditer(src.code, after, scope[1]):
            if message:
                outs += self.message_use(src, m.start(), m.end(), depth)
            else:
                outs += self.flows(src, m.start(), m.end(), depth + 1)
        return outs

    def message_use(self, src, a, b, depth):
        """Where a built message at code[a:b] goes: a message sender, a
        variable, or the function's callers."""
        if depth > 8:
            return []
        o = src.enclosing(a)
        code = src.code
        if o >= 0 and code[o] == "(":
            name, start = callee_before(code, o)
            call = Call(src, name, start, o)
            index = next((k for k, (s, e) in enumerate(call.args) if s <= a < e + 1), 0)
            for sender in self.resolve(call):
                if sender.kind == "message" and sender.index == index:
                    return [Outcome("send", self.waiting_of(call, sender))]
        stmt = code[max(code.rfind(";", 0, a), code.rfind("{", 0, a), code.rfind("}", 0, a)) + 1:a]
        if re.match(r"\s*return\s*$", stmt):
            defs = [d for d in enclosing_defs(src, a) if d.name]
            outs = []
            for call in self.calls_of([defs[0].name]) if defs else []:
                if call.src is src and call.name_pos == defs[0].start:
                    continue
                outs += self.message_use(call.src, call.name_pos, call.close + 1, depth + 1)
            return outs or [Outcome("other", why="a built message returned, never sent")]
        m = re.match(r"[\w:\s<>,&*]*?\b(%s)\s*=(?!=)\s*$" % NAME, stmt)
        if m and depth < 8:
            return self.follow_var(src, m.group(1), b, depth + 1, message=True)
        return []

    def statement(self, src, block, a, b, depth):
        code = src.code
        start = max(code.rfind(";", block, a), code.rfind("{", block, a), code.rfind("}", block, a), block - 1) + 1
        end = code.find(";", b)
        stmt = code[start:a]
        if re.match(r"\s*case\b", stmt):
            return [Outcome("other", why="a case label")]
        if re.match(r"\s*return\b", stmt):
            return self.returned(src, a, depth)
        m = re.match(r"[\w:\s<>,&*]*?\b(%s)\s*=(?!=)" % NAME, stmt)
        if m:
            return self.follow_var(src, m.group(1), end if end > 0 else b, depth) or [
                Outcome("other", why="kept in " + m.group(1) + ", never sent")]
        return [Outcome("unplaced", why="a statement of its own")]

    def returned(self, src, a, depth):
        defs = [d for d in enclosing_defs(src, a) if d.name]
        if not defs:
            return [Outcome("unplaced", why="returned by an unnamed function")]
        d = defs[0]
        outs = []
        for call in self.calls_of([d.name]):
            if call.src is src and call.name_pos == d.start:
                continue
            outs += self.flows(call.src, call.name_pos, call.close + 1, depth + 1)
        return outs or [Outcome("other", why="returned by " + d.name + ", never called")]

    # ---- records that carry a number to a sender ----

    def structs(self):
        """Record type -> its data members in order."""
        if self._structs is None:
            self._structs = {}
            pat = re.compile(r"\b(?:struct|class)\s+(%s)\s*(?:final\s*)?(?::[^;{()]*)?\{" % NAME)
            for src in self.sources:
                for m in pat.finditer(src.code):
                    o = m.end() - 1
                    body = src.code[o + 1:src.close_of(o)]
                    fields = []
                    depth = 0
                    stmt = ""
                    for ch in body:
                        if ch in "({[":
                            depth += 1
                        elif ch in ")}]":
                            depth -= 1
                            if depth == 0 and ch == "}" and "(" in stmt:
                                stmt = ""  # an inline member function
                                continue
                        if depth == 0 and ch == ";":
                            s = re.sub(r"\b(public|private|protected)\s*:", "", stmt).strip()
                            if s and "(" not in s.split("=")[0] and not re.match(
                                    r"(static|using|typedef|friend|enum|struct|class)\b", s):
                                names = re.findall(NAME, re.split(r"[={]", s)[0])
                                if names:
                                    fields.append(names[-1])
                            stmt = ""
                        elif depth == 0:
                            stmt += ch
                    self._structs.setdefault(m.group(1), fields)
        return self._structs

    def init_type(self, src, o):
        """The record type a braced list at o initialises, or None."""
        code = src.code
        before = code[max(0, o - 200):o].rstrip()
        if before.endswith("return"):
            defs = [d for d in enclosing_defs(src, o) if d.name]
            if defs:
                names = [x for x in re.findall(NAME, defs[0].ret) if x not in TYPE_WORDS and x != "std"]
                return names[-1] if names else None
            return None
        if before.endswith("{") or before.endswith(","):
            outer = src.enclosing(o)
            if outer >= 0 and code[outer] == "{":
                head = code[max(0, outer - 200):outer]
                m = re.search(r"<\s*(?:const\s+)?(?:[\w]+::)*(%s)\s*>\s*(%s)\s*=?\s*$" % (NAME, NAME), head)
                if m:
                    return m.group(1)
            return None
        m = re.search(r"(?:[\w]+::)*(%s)\s*[&*]?\s+(%s)\s*=?\s*$" % (NAME, NAME), before)
        if m and m.group(1) not in TYPE_WORDS:
            return m.group(1)
        return None

    def record_field(self, src, o, index, depth):
        rtype = self.init_type(src, o)
        fields = self.structs().get(rtype or "", [])
        if index >= len(fields):
            return [Outcome("unplaced", why="a field of a record of unknown type")]
        field = fields[index]
        outs = []
        for call in self.calls_of(self.senders.keys()):
            for sender in self.resolve(call):
                if sender.kind != "number":
                    continue
                text = call.arg(sender.index)
                if not text or not re.search(r"(?:->|\.)\s*%s$" % re.escape(field), text):
                    continue
                held = self.object_type(call.src, call.open_pos, text)
                if held != rtype and (held or not self.names_type(call.src, rtype)):
                    continue
                outs.append(Outcome("send", self.waiting_of(call, sender)))
        return outs or [Outcome("other", why="a field %s.%s no sender is given" % (rtype, field))]

    def object_type(self, src, pos, text):
        """The record type of the object in text ("r.number", "kind().request")
        where its declaration says it, or None."""
        m = re.fullmatch(r"(%s)\s*(\(\s*\))?\s*(?:\.|->)\s*%s" % (NAME, NAME), text.strip())
        if not m:
            return None
        decl = r"(%s)\s*(?:<\s*(?:const\s+)?(?:\w+::)*(%s)\s*>)?\s*[&*]?\s+(?:\w+::)*" % (NAME, NAME)
        found = []
        if m.group(2):
            call_re = re.compile(r"\b%s\s*\(\s*\)" % re.escape(m.group(1)))
            folder = os.path.dirname(src.path)
            near = [src] + [x for x in self.folders.get(folder, []) if x is not src]
            for other in near + [x for x in self.sources if os.path.dirname(x.path) != folder]:
                if found:
                    break
                if m.group(1) not in other.code:
                    continue
                for c in call_re.finditer(other.code):
                    d = re.search(decl + r"$", other.code[max(0, c.start() - 120):c.start()])
                    if d:
                        found.append(d)
        else:
            defs = enclosing_defs(src, pos)
            start = defs[-1].start if defs else 0
            var_re = re.compile(r"\b%s\s*[=;({]" % re.escape(m.group(1)))
            for c in var_re.finditer(src.code, start, pos):
                d = re.search(decl + r"$", src.code[max(0, c.start() - 120):c.start()])
                if d:
                    found.append(d)
        if not found:
            return None
        found = [d for d in found if d.group(1) not in KEYWORDS and d.group(1) not in TYPE_WORDS - {"auto"}]
        if not found:
            return None
        d = found[0] if m.group(2) else found[-1]
        rtype = d.group(2) or d.group(1)
        return None if rtype == "auto" else rtype

    def names_type(self, src, rtype):
        word = re.compile(r"\b%s\b" % re.escape(rtype))
        if word.search(src.code):
            return True
        header = re.sub(r"(_\w+)?\.cpp$", ".hpp", src.path)
        other = self.by_path.get(header)
        return bool(other and word.search(other.code))

    # ---- the requests ----

    def requests(self):
        """Sites (one per place a request is named), sorted by place."""
        sites = []
        mapped = []
        for src, a, b, name in self.tag_refs():
            self.tag = name
            outs = self.flows(src, a, b)
            sends = [x for x in outs if x.what == "send"]
            line = src.line_of(a)
            if sends:
                waits = {x.waiting for x in sends}
                w = True if True in waits else (None if None in waits else False)
                sites.append(Site(name, self.tags[name], src.path, line, w))
            elif any(x.what == "mapped" for x in outs):
                mapped.append((src, a, name, line))
            elif not any(x.what in ("handler", "other") for x in outs):
                why = "; ".join(sorted({x.why for x in outs if x.why})) or "not followed"
                self.unplaced.append((src.path, line, name, why))
        # A remapped number goes out as its target wherever the source goes.
        for src, a, name, line in mapped:
            o = src.enclosing(a)
            first = src.code[o + 1:src.close_of(o)].split(",")[0]
            m = self.tag_re.search(first)
            srcs = [s for s in sites if m and s.name == m.group(1)]
            if srcs:
                waits = {s.waiting for s in srcs}
                w = True if True in waits else (None if None in waits else False)
                sites.append(Site(name, self.tags[name], src.path, line, w))
        sites += data_sites(self)
        sites.sort(key=lambda s: (s.path, s.line))
        return sites


DATA_NUMBER = r"(\d+)|[\w.:]*\bMSG_TAG\.(\w+)"
DATA_CALL_RE = re.compile(r"\b(\w+)\s*\(\s*(?:%s)\s*[,)]" % DATA_NUMBER)
DATA_BUILD_RE = re.compile(r"\b(\w+)\s*[:.]\s*WriteType\s*\(\s*(?:%s)\s*\)" % DATA_NUMBER)
DATA_SEND_RE = r"\bSendMsg\s*\(\s*%s\s*(?:,\s*([\w.]+))?"
DATA_TAG_RE = re.compile(r"\bMSG_TAG\.(\w+)")


def data_sites(tree):
    """Requests the data scripts send: a sender called with a number or
    MSG_TAG.Name first (MsgDelegate.SendSimpleMsg(9739, ...)), and a message
    built with WriteType then given to MsgDelegate:SendMsg(msg, waiting, ...)."""
    tags = tree.tags
    numbers = {v: k for k, v in tags.items()}
    out = []
    for folder in DATA_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(tree.root, folder)):
            dirnames.sort()
            for fname in sorted(filenames):
                full = os.path.join(dirpath, fname)
                try:
                    with open(full, encoding="utf-8") as f:
                        text = f.read()
                except (UnicodeDecodeError, OSError):
                    continue
                if "MsgDelegate" not in text and "MSG_TAG" not in text:
                    continue
                rel = os.path.relpath(full, tree.root).replace(os.sep, "/")
                placed = set()

                def site(m, first, waiting):
                    placed.add(m.start(first) if m.group(first) else m.start(first + 1))
                    number = int(m.group(first)) if m.group(first) else tags.get(m.group(first + 1))
                    if number is not None:
                        line = text.count("\n", 0, m.start()) + 1
                        out.append(Site(numbers.get(number, str(number)), number, rel, line, waiting))

                for m in DATA_CALL_RE.finditer(text):
                    senders = [x for x in tree.senders.get(m.group(1), []) if x.kind == "number" and x.index == 0]
                    if senders:
                        w = {x.waiting for x in senders}
                        site(m, 2, w.pop() if len(w) == 1 and isinstance(next(iter(w)), bool) else None)
                for m in DATA_BUILD_RE.finditer(text):
                    sent = re.compile(DATA_SEND_RE % re.escape(m.group(1))).search(text, m.end())
                    if sent:
                        flag = sent.group(1)
                        site(m, 2, False if flag in (None, "false", "nil") else (True if flag == "true" else None))
                    else:
                        placed.add(m.start(2) if m.group(2) else m.start(3))
                for m in DATA_TAG_RE.finditer(text):
                    if m.start(1) not in placed and m.group(1) in tags:
                        line = text.count("\n", 0, m.start()) + 1
                        tree.unplaced.append((rel, line, m.group(1), "named by data, not in a send"))
    return out


class Request:
    """A message the client sends: its first place, whether any place waits
    for the reply (unknown when a place's flag is a variable and none
    waits), and the first place with that flag."""

    def __init__(self, sites):
        self.sites = sites
        self.name, self.number = sites[0].name, sites[0].number
        waits = {s.waiting for s in sites}
        self.waiting = True if True in waits else (None if None in waits else False)
        self.place = place(sites[0])
        self.flag_place = place(next(s for s in sites if s.waiting is self.waiting))


def place(site):
    return f"{site.path}:{site.line}"


def merge(sites):
    """One Request per message number, by number."""
    by = {}
    for s in sites:
        by.setdefault(s.number, []).append(s)
    return [Request(group) for _, group in sorted(by.items())]


def reply_numbers(doc, tags, where):
    out = set()
    replies = doc.get("replies") or {}
    if not isinstance(replies, dict):
        raise ValueError(f"{where}: replies is not an object")
    for key, rules in replies.items():
        if not rules:
            continue
        if key in tags:
            out.add(tags[key])
        elif key.isdigit():
            out.add(int(key))
        else:
            raise ValueError(f'{where}: unknown message name "{key}"')
    return out


def scenario_rules(folder, tags):
    """Scenario file name -> the message numbers with at least one rule."""
    out = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not name.endswith(".json") or not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        numbers = reply_numbers(doc, tags, name)
        shared = doc.get("shared")
        if shared is not None:
            base = os.path.join(folder, shared)
            if not os.path.isdir(base):
                raise ValueError(f"{name}: no shared folder {shared}")
            for part in sorted(p for p in os.listdir(base) if p.endswith(".json")):
                with open(os.path.join(base, part), encoding="utf-8") as f:
                    numbers |= reply_numbers(json.load(f), tags, f"{shared}/{part}")
        out[name] = numbers
    return out


def missing(requests, rules):
    """(scenario, request) pairs without a rule, by scenario then number."""
    return [(scenario, r) for scenario, numbers in rules.items() for r in requests if r.number not in numbers]


def finding_line(scenario, r):
    sent = {True: "sent waiting", False: "sent", None: "sent maybe waiting"}[r.waiting]
    return f"request_rules: {scenario} has no rule for {r.name} ({r.number}), {sent} at {r.flag_place}"


def list_line(r):
    line = f"{r.name} ({r.number}) waiting={waiting_text(r.waiting)} at {r.place}"
    return line if r.flag_place == r.place else f"{line} (waits at {r.flag_place})" if r.waiting else line


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--scenarios", help="default: ROOT/tools/localserver/scenarios")
    parser.add_argument("--list", action="store_true", help="print the requests found")
    args = parser.parse_args()
    try:
        tags = read_tags(args.root)
        tree = Tree(args.root, tags)
        requests = merge(tree.requests())
        if args.list:
            for r in requests:
                print(list_line(r))
            for path, line, name, why in tree.unplaced:
                print(f"{path}:{line}: {name} is named but not followed to a send: {why}", file=sys.stderr)
            return 0
        rules = scenario_rules(args.scenarios or os.path.join(args.root, "tools", "localserver", "scenarios"), tags)
    except (OSError, ValueError) as e:
        print(f"request_rules: {e}", file=sys.stderr)
        return 2
    found = missing(requests, rules)
    for scenario, r in found:
        print(finding_line(scenario, r))
    print(f"request rules: {len(requests)} request(s), {len(rules)} scenario(s), {len(found)} missing rule(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
