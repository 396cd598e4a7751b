#!/usr/bin/env python3
"""Writes the stand-in pictures that the shipped tables and a few fixed names
of the code ask for, where res/ has none:
- per soldier of config/soldiers (its resid, else its tmplid, as the soldier
  manager fills it): the head icon/head/<resid>.png (96) and the figure
  skeleton/soldier/<resid>/ (bones anchor_hpbar and anchor_effect_1;
  animations idle, walk and dead, and attack and skill, the skills'
  hitanimate names);
- per hero of config/heros, by its icon: icon/head/<icon>.png (96),
  icon/head/b<icon>.png (160, the still portrait of a hero head) and
  icon/hero1/<icon>.png (96, the battle's hero disc);
- per skill of config/skills: icon/skill/<icon>.png (96) and
  icon/skill/school_<school>.png (48); per talent (a hero's fixed talent
  skill, a skill of config/herorandskill) icon/skill/<icon>b.png (160),
  and icon/skill/0b.png, the random talent's;
- per item of config/item and config/equips and per tier of
  config/equipforge: icon/item/<icon>.png (80);
- the code's fixed names of FIXED, and skeleton/ui/loading/, the wait
  spinner (animation "animation").
A picture res/ already has (another script's, or one of ours) is left as it
is, so a second run writes nothing: delete ours to redraw them. Each picture
takes its colour from its name and shows its number. PNG writing:
pngfile.py; skeleton files as skeletons.py writes them. Run from anywhere;
the files are committed, so this runs again only when a table names new
pictures."""

import colorsys
import json
import os
import re
import zlib
from collections import Counter

from city import Canvas, chest, shade
from combat_soldier import SOLDIER_BODY_SKINS, SOLDIER_BONES
from imagefont import GLYPHS
from pngfile import write_png
from skeletons import atlas, walk_bones, write_skeleton

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")
CONFIG = os.path.join(ROOT, "config")

# ---- the table files: Lua tables of numbers, texts, booleans and tables

TOKEN = re.compile(r'\s*(?:(--[^\n]*)|("(?:[^"\\]|\\.)*")|(\d+(?:\.\d+)?)|([A-Za-z_]\w*)|(\S))')


def tokens(text):
    out, pos = [], 0
    while True:
        m = TOKEN.match(text, pos)
        if not m or m.end() == pos:
            return out
        pos = m.end()
        comment, string, number, name, mark = m.groups()
        if string is not None:
            out.append(("v", json.loads(string)))
        elif number is not None:
            out.append(("v", float(number) if "." in number else int(number)))
        elif name is not None:
            out.append(("v", {"true": True, "false": False, "nil": None}[name]) if name in ("true", "false", "nil")
                       else ("name", name))
        elif mark is not None:
            out.append(("p", mark))


def parse(text, where):
    toks = tokens(text)
    at = 0

    def take(expect=None):
        nonlocal at
        if at >= len(toks):
            raise ValueError("%s: ends early" % where)
        tok = toks[at]
        if expect and tok != ("p", expect):
            raise ValueError("%s: %r where %r was due" % (where, tok[1], expect))
        at += 1
        return tok

    def value():
        kind, v = take()
        if kind == "p" and v == "{":
            return table()
        if kind == "p" and v == "-":
            n = take()[1]
            if not isinstance(n, (int, float)):
                raise ValueError("%s: - before %r" % (where, n))
            return -n
        if (kind, v) == ("name", "function"):
            return function()
        if kind != "v":
            raise ValueError("%s: %r is no value" % (where, v))
        return v

    def function():
        """Skips a function's body (the data's formulas), up to its own end."""
        depth = 1
        while depth:
            kind, v = take()
            if kind == "name" and v in ("function", "if", "do"):
                depth += 1
            elif kind == "name" and v == "end":
                depth -= 1
        return "function"

    def table():
        nonlocal at
        out, n = {}, 1
        while True:
            kind, v = toks[at] if at < len(toks) else ("p", None)
            if v is None:
                raise ValueError("%s: table not closed" % where)
            if (kind, v) == ("p", "}"):
                at += 1
                return out
            if kind == "p" and v in ",;":
                at += 1
            elif (kind, v) == ("p", "["):
                at += 1
                key = value()
                take("]")
                take("=")
                out[key] = value()
            elif kind == "name" and at + 1 < len(toks) and toks[at + 1] == ("p", "="):
                at += 2
                out[v] = value()
            else:
                out[n] = value()
                n += 1

    if toks and toks[0] == ("name", "return"):
        at = 1
    return value()


def records(family):
    """The family's records, by file name order: each file one record."""
    folder = os.path.join(CONFIG, family)
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name == "schema.json" or os.path.isdir(path):
            continue
        with open(path, encoding="utf-8") as f:
            yield parse(f.read(), os.path.join(family, name))


def entries(table):
    """A Lua list's entries in order."""
    return [table[k] for k in sorted(k for k in table if isinstance(k, int))] if isinstance(table, dict) else []


def number(v):
    return str(int(v)) if isinstance(v, float) and v == int(v) else str(v)


# ---- drawing

SKIN = (235, 205, 170, 255)
DARK = (30, 30, 36, 255)
WHITE = (250, 250, 245, 255)

# Marks beyond the digits.
MARKS = {
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
}


def colour_of(name, s=0.55, v=0.85):
    """A steady colour from the picture's name."""
    h = (zlib.crc32(name.encode()) % 360) / 360.0
    return tuple(int(c * 255) for c in colorsys.hsv_to_rgb(h, s, v)) + (255,)


def glyph(ch):
    return MARKS.get(ch) or GLYPHS[ch]


def label(c, text, cy, scale, colour=WHITE):
    """text (digits and MARKS) centred on row cy, dots scale pixels, over a dark shadow."""
    text = "".join(ch for ch in text if ch in GLYPHS or ch in MARKS)
    width = len(text) * 6 * scale - scale
    x0, y0 = (c.w - width) // 2, cy - 7 * scale // 2
    for dx, dy, col in ((1, 1, DARK), (0, 0, colour)):
        for i, ch in enumerate(text):
            for r, line in enumerate(glyph(ch)):
                for k, dot in enumerate(line):
                    if dot == "#":
                        c.rect(x0 + (i * 6 + k) * scale + dx, y0 + r * scale + dy, scale, scale, col)


def framed(size, fill):
    """A square card with a dark rim."""
    c = Canvas(size, size)
    c.rect(0, 0, size, size, shade(fill, 0.5))
    c.rect(2, 2, size - 4, size - 4, fill)
    return c


def diamond(c, cx, cy, r, colour):
    for dy in range(-r, r + 1):
        half = r - abs(dy)
        c.rect(cx - half, cy + dy, 2 * half + 1, 1, colour)


def ring(c, cx, cy, r, width, outer, inner):
    c.disc(cx, cy, r, outer)
    c.disc(cx, cy, r - width, inner)


def stroke(c, x0, y0, x1, y1, r, colour):
    steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(steps + 1):
        t = i / steps
        c.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, colour)


def save(c, rel):
    write_png(os.path.join(RES, rel), c.w, c.h, c.rows())


# A soldier's type as a corner mark, its race as its helmet's tint.
TYPE_MARKS = {1: "tri", 2: "disc", 3: "square", 4: "diamond"}
RACE_METAL = {1: (190, 190, 200, 255), 2: (120, 110, 130, 255), 3: (120, 170, 110, 255), 4: (190, 110, 80, 255),
              5: (220, 190, 80, 255)}


def mark(c, kind, x, y, size, colour):
    if kind == "tri":
        c.tri(x, y, size, size, colour)
    elif kind == "disc":
        c.disc(x + size / 2 - 0.5, y + size / 2 - 0.5, size / 2, colour)
    elif kind == "square":
        c.rect(x + 2, y + 2, size - 4, size - 4, colour)
    else:
        diamond(c, x + size // 2, y + size // 2, size // 2, colour)


def soldier_head(rel, resid, soldier):
    """A helmeted face on the soldier's colour, its number above (the battle
    writes the count below), its type's mark in the corner."""
    coat = colour_of(rel)
    c = framed(96, coat)
    c.rect(14, 72, 68, 22, shade(coat, 0.6))
    c.rect(30, 38, 36, 34, SKIN)
    metal = RACE_METAL.get(soldier.get("race"), RACE_METAL[1])
    c.rect(26, 28, 44, 14, metal)
    c.tri(40, 20, 16, 9, shade(metal, 0.75))
    c.rect(37, 48, 6, 6, DARK)
    c.rect(53, 48, 6, 6, DARK)
    c.rect(40, 62, 16, 3, DARK)
    mark(c, TYPE_MARKS.get(soldier.get("type"), "square"), 4, 74, 18, WHITE)
    label(c, resid, 11, 2)
    save(c, rel)


def hero_face(rel, size, icon, disc=False):
    """A face with hair on the hero's colour: a card, or a disc for the battle's icon."""
    hue = colour_of("hero" + icon)
    c = Canvas(size, size) if disc else framed(size, hue)
    if disc:
        ring(c, size / 2 - 0.5, size / 2 - 0.5, size / 2 - 1, 3, shade(hue, 0.5), hue)
    u = size / 96.0
    s = lambda v: int(round(v * u))
    c.rect(s(18), s(68), s(60), s(26) if not disc else s(18), shade(hue, 0.55))
    c.rect(s(26), s(18), s(44), s(48), SKIN)
    c.rect(s(24), s(12), s(48), s(12), colour_of("hair" + icon, 0.6, 0.45))
    c.rect(s(36), s(36), s(6), s(6), DARK)
    c.rect(s(54), s(36), s(6), s(6), DARK)
    c.rect(s(40), s(54), s(16), s(3), DARK)
    label(c, icon, s(82), max(1, s(2)))
    save(c, rel)


def skill_icon(rel, icon):
    """A glowing orb with four rays on a card."""
    fill = colour_of(rel)
    c = framed(96, shade(fill, 0.6))
    light = shade(fill, 1.3)
    c.rect(44, 10, 8, 76, light)
    c.rect(10, 44, 76, 8, light)
    c.disc(47.5, 47.5, 24, fill)
    c.disc(41, 41, 8, shade(fill, 1.5))
    label(c, icon, 80, 2)
    save(c, rel)


def talent_icon(rel, icon):
    """A talent's big picture: a gem in a golden ring; the random talent a "?"."""
    size = 160
    fill = (150, 150, 160, 255) if icon == "0" else colour_of(rel)
    c = Canvas(size, size)
    ring(c, 79.5, 79.5, 78, 8, (200, 160, 60, 255), shade(fill, 0.6))
    if icon == "0":
        label(c, "?", 80, 10)
    else:
        diamond(c, 80, 72, 44, fill)
        diamond(c, 80, 72, 26, shade(fill, 1.35))
        label(c, icon, 132, 3)
    save(c, rel)


def school_icon(rel, school):
    fill = colour_of(rel, 0.7, 0.9)
    c = Canvas(48, 48)
    ring(c, 23.5, 23.5, 23, 3, shade(fill, 0.5), fill)
    diamond(c, 24, 18, 9, shade(fill, 1.4))
    label(c, school, 37, 1)
    save(c, rel)


def item_icon(rel, icon):
    """A chest: body, lid and clasp."""
    fill = colour_of(rel)
    c = chest(80, fill, (230, 190, 70, 255))
    label(c, icon, 56, 2)
    save(c, rel)


def coin(rel, fill, text=None, star=False):
    c = Canvas(64, 64)
    ring(c, 31.5, 31.5, 31, 3, shade(fill, 0.55), fill)
    c.disc(22, 20, 6, shade(fill, 1.35))
    if star:
        diamond(c, 32, 32, 14, (255, 240, 200, 255))
    if text:
        label(c, text, 34, 3)
    save(c, rel)


def emblem(rel, fill, kind):
    """A small round map or list mark: crossed swords or a plus."""
    c = Canvas(48, 48)
    ring(c, 23.5, 23.5, 23, 3, shade(fill, 0.5), fill)
    if kind == "swords":
        stroke(c, 12, 12, 36, 36, 2.5, WHITE)
        stroke(c, 36, 12, 12, 36, 2.5, WHITE)
        c.rect(10, 32, 8, 4, (200, 160, 60, 255))
        c.rect(30, 32, 8, 4, (200, 160, 60, 255))
    else:
        c.rect(20, 10, 8, 28, WHITE)
        c.rect(10, 20, 28, 8, WHITE)
    save(c, rel)


def activity_icon(rel, kind):
    """An activity's card: a monster, a holy castle, a patrol flag or a broken wall."""
    fill = colour_of(rel)
    c = framed(96, shade(fill, 0.7))
    light = shade(fill, 1.4)
    if kind == "monster":
        c.disc(47.5, 52, 26, light)
        c.tri(18, 14, 20, 26, WHITE)
        c.tri(58, 14, 20, 26, WHITE)
        c.rect(34, 44, 8, 8, DARK)
        c.rect(54, 44, 8, 8, DARK)
        c.rect(36, 62, 24, 5, DARK)
    elif kind == "castle":
        c.rect(18, 44, 60, 40, light)
        c.rect(14, 30, 16, 54, light)
        c.rect(66, 30, 16, 54, light)
        c.tri(12, 12, 20, 18, (230, 190, 70, 255))
        c.tri(64, 12, 20, 18, (230, 190, 70, 255))
        c.rect(40, 60, 16, 24, DARK)
    elif kind == "flag":
        c.rect(24, 10, 6, 78, WHITE)
        c.rect(30, 12, 44, 28, light)
        c.tri(60, 12, 28, 28, shade(fill, 0.7))
    else:
        for x, y in ((10, 62), (40, 62), (70, 62), (10, 40), (58, 40), (10, 18), (64, 18)):
            c.rect(x, y, 26 if x < 70 else 16, 18, light)
        stroke(c, 44, 16, 52, 56, 2, DARK)
    save(c, rel)


# ---- skeletons

WEAPONS = {1: ("spear", 6, 36), 2: ("bow", 4, 30), 3: ("staff", 6, 30), 4: ("shield", 16, 20)}


def soldier_skeleton(rel, resid, soldier):
    """The battle's soldier figure, coloured as its head, its type's weapon in hand."""
    out = os.path.join(RES, rel)
    os.makedirs(out, exist_ok=True)
    coat = colour_of("icon/head/%s.png" % resid)
    metal = RACE_METAL.get(soldier.get("race"), RACE_METAL[1])
    weapon, ww, wh = WEAPONS.get(soldier.get("type"), WEAPONS[1])
    c = Canvas(64, 64)
    for x, y, w, h, col in ((0, 0, 20, 28, coat), (20, 0, 18, 18, SKIN), (38, 0, 8, 18, (70, 70, 80, 255)),
                            (46, 0, ww, wh, metal), (20, 18, 18, 6, metal)):
        c.rect(x, y, w, h, shade(col, 0.5))
        c.rect(x + 1, y + 1, w - 2, h - 2, col)
    write_png(os.path.join(out, "skeleton.png"), 64, 64, c.rows())
    atlas(os.path.join(out, "skeleton.atlas"), 64, 64,
          [("torso", 0, 0, 20, 28), ("head", 20, 0, 18, 18), ("leg", 38, 0, 8, 18), (weapon, 46, 0, ww, wh),
           ("helmet", 20, 18, 18, 6)])
    bend = lambda a: [{"time": 0, "angle": 0}, {"time": 0.2, "angle": a}, {"time": 0.5, "angle": 0}]
    write_skeleton(out, {
        "skeleton": {"hash": "soldier%s" % resid, "width": 40, "height": 70},
        "bones": SOLDIER_BONES,
        "slots": [
            {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
            {"name": "torso", "bone": "torso", "attachment": "torso"},
            {"name": "head", "bone": "head", "attachment": "head"},
            {"name": "helmet", "bone": "head", "attachment": "helmet"},
            {"name": "weapon", "bone": "arm", "attachment": weapon},
            {"name": "leg_r", "bone": "leg_r", "color": "d0d0d0ff", "attachment": "leg"},
        ],
        "skins": {"default": {
            **SOLDIER_BODY_SKINS,
            "helmet": {"helmet": {"x": 19, "rotation": -90, "width": 18, "height": 6}},
            "weapon": {weapon: {"x": wh // 2 - 8, "rotation": -90, "width": ww, "height": wh}},
        }},
        "events": {"sound": {"string": "hit"}},
        "animations": {
            "idle": {"bones": {"torso": {"rotate": [{"time": 0, "angle": 0},
                                                    {"time": 1, "angle": 3, "curve": [0.25, 0, 0.75, 1]},
                                                    {"time": 2, "angle": 0}]}}},
            "walk": {"bones": walk_bones(), "events": [{"time": 0.25, "name": "sound", "string": "step"}]},
            "dead": {"bones": {"hip": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.4, "angle": -90}]},
                               "root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 0, "y": -10}]}}},
            "attack": {"bones": {"arm": {"rotate": bend(-50)}}, "events": [{"time": 0.2, "name": "sound"}]},
            "skill": {"bones": {"arm": {"rotate": bend(-80)}, "torso": {"rotate": bend(-15)}},
                      "slots": {"head": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.2, "color": "ffe080ff"},
                                                   {"time": 0.5, "color": "ffffffff"}]}}},
        },
    })


def spinner(rel):
    """Eight dots round a ring, fading from the lead one, turning once a second."""
    out = os.path.join(RES, rel)
    os.makedirs(out, exist_ok=True)
    c = Canvas(16, 16)
    c.disc(7.5, 7.5, 7.5, WHITE)
    write_png(os.path.join(out, "skeleton.png"), 16, 16, c.rows())
    atlas(os.path.join(out, "skeleton.atlas"), 16, 16, [("dot", 0, 0, 16, 16)])
    dots = ["dot%d" % i for i in range(8)]
    # Cosines and sines of the eighth turns, kept as written numbers.
    at = [(0, 30), (21, 21), (30, 0), (21, -21), (0, -30), (-21, -21), (-30, 0), (-21, 21)]
    write_skeleton(out, {
        "skeleton": {"hash": "loading", "width": 80, "height": 80},
        "bones": [{"name": "root"}, {"name": "spin", "parent": "root"}],
        "slots": [{"name": d, "bone": "spin", "attachment": "dot", "color": "ffffff%02x" % (255 - i * 28)}
                  for i, d in enumerate(dots)],
        "skins": {"default": {d: {"dot": {"x": x, "y": y, "width": 16 - i, "height": 16 - i}}
                              for i, (d, (x, y)) in enumerate(zip(dots, at))}},
        "animations": {"animation": {"bones": {"spin": {"rotate": [
            {"time": t / 4, "angle": -90 * t} for t in range(5)]}}}},
    })


# ---- what the tables and the code name

# Fixed names of the code: (path under res/, drawer).
FIXED = [
    ("icon/other/battle.png", lambda p: emblem(p, (200, 60, 50, 255), "swords")),
    ("icon/other/recruit.png", lambda p: emblem(p, (70, 160, 80, 255), "plus")),
    ("icon/other/playerxp.png", lambda p: coin(p, (80, 150, 230, 255), "XP")),
    ("icon/other/heroxp.png", lambda p: coin(p, (160, 100, 220, 255), "XP")),
    ("icon/currency/heroxp.png", lambda p: coin(p, (160, 100, 220, 255), "XP")),
    ("icon/other/contribution.png", lambda p: coin(p, (220, 130, 50, 255), star=True)),
    ("icon/currency/coin_y.png", lambda p: coin(p, (240, 200, 50, 255))),
    ("icon/liveness/guaiwugongcheng.png", lambda p: activity_icon(p, "monster")),
    ("icon/liveness/shengyouzhicheng.png", lambda p: activity_icon(p, "castle")),
    ("icon/liveness/lixingxunluo.png", lambda p: activity_icon(p, "flag")),
    ("icon/liveness/btn_break.png", lambda p: activity_icon(p, "wall")),
]


def wanted():
    """(path under res/, drawer) for every picture named, in a steady order."""
    out = {}

    def want(rel, draw):
        out.setdefault(rel, draw)

    for s in records("soldiers"):
        resid = number(s.get("resid", s["tmplid"]))
        want("icon/head/%s.png" % resid, lambda p, r=resid, s=s: soldier_head(p, r, s))
        want("skeleton/soldier/%s" % resid, lambda p, r=resid, s=s: soldier_skeleton(p, r, s))
    skills = {s["id"]: s for s in records("skills")}
    talents = set()
    for h in records("heros"):
        icon = number(h["icon"])
        want("icon/head/%s.png" % icon, lambda p, i=icon: hero_face(p, 96, i))
        want("icon/head/b%s.png" % icon, lambda p, i=icon: hero_face(p, 160, i))
        want("icon/hero1/%s.png" % icon, lambda p, i=icon: hero_face(p, 96, i, disc=True))
        for t in entries(h.get("talent")):
            if "skill" in t:
                talents.add(t["skill"])
    for group in records("herorandskill"):
        talents.update(r["skillId"] for r in entries(group))
    for sid in sorted(skills):
        icon = number(skills[sid]["icon"])
        school = number(skills[sid]["school"])
        want("icon/skill/%s.png" % icon, lambda p, i=icon: skill_icon(p, i))
        want("icon/skill/school_%s.png" % school, lambda p, n=school: school_icon(p, n))
    for sid in sorted(talents):
        if sid not in skills:
            raise SystemExit("talent skill %s is no skill of config/skills" % sid)
        icon = number(skills[sid]["icon"])
        want("icon/skill/%sb.png" % icon, lambda p, i=icon: talent_icon(p, i))
    # A random talent (a talent group's slot) is talent 0 to the hero views.
    want("icon/skill/0b.png", lambda p: talent_icon(p, "0"))
    items = [r["icon"] for r in records("item")] + [r["icon"] for r in records("equips")]
    for forge in records("equipforge"):
        items += [t["icon"] for t in entries(forge)]
    for icon in items:
        want("icon/item/%s.png" % number(icon), lambda p, i=number(icon): item_icon(p, i))
    for rel, draw in FIXED:
        want(rel, draw)
    want("skeleton/ui/loading", spinner)
    return sorted(out.items())


def present(rel):
    full = os.path.join(RES, rel)
    return os.path.exists(os.path.join(full, "skeleton.json")) if rel.startswith("skeleton/") else os.path.exists(full)


def main():
    written = Counter()
    for rel, draw in wanted():
        if present(rel):
            continue
        draw(rel)
        written[os.path.dirname(rel)] += 1
    for folder in sorted(written):
        print("%s: %d" % (folder, written[folder]))
    print("%d written" % sum(written.values()))


if __name__ == "__main__":
    main()
