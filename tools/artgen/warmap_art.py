#!/usr/bin/env python3
"""Writes the placeholder art of the war-map view:

- res/spritesheets/campaign: the site icons (big city 500, cities 301-304,
  raid site, fief, roadblock), the fief bubble's currency pictures, the road point and road line (a 40-pixel
  strip the view stretches along a segment) and the cloud (a bank that covers its
  rectangle, soft at the border);
- res/spritesheets/campaignobs01-03: the decoration pictures, named
  "campaignobs/" + a number (their draw order) + ".png";
- res/icon/campaign/linedot.png: one dot of a raid line, white (the line
  tints it);
- the campaign sheet's name glyphs "campaign/fnt" + code point + ".png":
  "L", "v", ".", the space, the digits and every character of the sample
  map's city names, white (the marker tints them); the names' characters
  are the system font's, drawn by the glyphs tool of the build (GLYPHS
  names it; build/tools/glyphs/glyphs by default).

Everything is computed; the files are committed and this runs again only
when the art changes."""

import math
import os
import struct
import subprocess

from imagefont import GLYPHS as DIGITS
from mainscene import plist
from pngfile import write_png
from warmap_sample import CITIES

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")
SHEETS = os.path.join(RES, "spritesheets")


def draw(width, height, parts):
    """parts: (x, y, w, h, colour_at(u, v) -> rgba or None) from the top-left."""
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for x0, y0, w, h, at in parts:
        for y in range(h):
            for x in range(w):
                c = at((x + 0.5) / w, (y + 0.5) / h)
                if c:
                    px[y0 + y][x0 + x] = c
    return [b"".join(struct.pack("4B", *c) for c in row) for row in px]


def castle(body, roof):
    def at(u, v):
        if v > 0.35 and 0.12 < u < 0.88:
            edge = u < 0.17 or u > 0.83 or v > 0.93
            return (40, 32, 28, 255) if edge else body
        if v <= 0.35 and v > 0.08 and abs(u - 0.5) < (v - 0.05) * 1.3:
            return roof
        return None
    return at


def disc(colour, rim=(30, 26, 22, 255)):
    def at(u, v):
        d = math.hypot(u - 0.5, v - 0.5) * 2
        if d > 1:
            return None
        return rim if d > 0.8 else colour
    return at


def cloud(u, v):
    # A bank that covers its rectangle, soft only near the border, lumpy.
    edge = min(u, 1 - u, v, 1 - v)
    lump = 0.03 * math.sin(u * 23) * math.cos(v * 17)
    a = max(0.0, min(1.0, (edge + lump) / 0.12))
    shade = int(12 * math.sin(u * 9 + v * 5))
    return (228 + shade // 2, 232 + shade // 2, 240, int(round(215 * a)))


def strip(colour):
    def at(u, v):
        return (90, 62, 36, 255) if u < 0.2 or u > 0.8 else colour
    return at


def rock(colour):
    def at(u, v):
        d = ((u - 0.5) / 0.5) ** 2 + ((v - 0.6) / 0.4) ** 2
        if d > 1:
            return None
        return (50, 50, 52, 255) if d > 0.75 else colour
    return at


def tree(u, v):
    if 0.42 < u < 0.58 and v > 0.7:
        return (96, 64, 36, 255)
    if v <= 0.75 and abs(u - 0.5) < v * 0.55:
        return (40, 110, 50, 255)
    return None


def sheet(name, width, height, frames):
    """frames: (frame name, x, y, w, h, colour_at)."""
    write_png(os.path.join(SHEETS, name + ".png"), width, height, draw(width, height, [f[1:] for f in frames]))
    plist(os.path.join(SHEETS, name + ".plist"), name + ".png", width, height, [f[:5] for f in frames])


# Rows top first; "#" is a dot (5 x 7, drawn two pixels a dot).
LETTERS = {
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "v": [".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}
GLYPH_H = 16
GLYPH_TOP = 256


def dots(rows, x0, width):
    def at(u, v):
        col = int(u * width) - x0
        row = int(v * GLYPH_H) - 1
        if row < 0 or col < 0 or row // 2 >= len(rows) or col // 2 >= len(rows[0]):
            return None
        return (255, 255, 255, 255) if rows[row // 2][col // 2] == "#" else None
    return at


def system_glyphs(chars):
    """{char: (width, alpha rows)} of the system font, GLYPH_H tall."""
    tool = os.environ.get("GLYPHS", os.path.join(ROOT, "build", "tools", "glyphs", "glyphs"))
    if not os.path.exists(tool):
        raise SystemExit("warmap_art.py: no glyphs tool at %s: build the target glyphs, or name it in GLYPHS" % tool)
    out = subprocess.run([tool, str(GLYPH_H), "".join(chars)], check=True, capture_output=True, text=True).stdout
    lines = out.splitlines()
    glyphs = {}
    for ch in chars:
        code, width = (int(v) for v in lines.pop(0).split())
        if code != ord(ch):
            raise SystemExit("warmap_art.py: the glyphs tool answered U+%04X for U+%04X" % (code, ord(ch)))
        rows = [bytes.fromhex(lines.pop(0)) for _ in range(GLYPH_H)]
        glyphs[ch] = (width, rows)
    return glyphs


def drawn(width, rows):
    def at(u, v):
        a = rows[int(v * GLYPH_H)][int(u * width)]
        return (255, 255, 255, a) if a else None
    return at


def glyph_frames():
    chars = sorted(set("".join(name for name, *_ in CITIES.values())))
    ascii_glyphs = dict(DIGITS)
    ascii_glyphs.update(LETTERS)
    font = system_glyphs(chars)
    frames, x, y = [], 0, GLYPH_TOP
    for ch in sorted(ascii_glyphs, key=ord) + chars:
        w = 12 if ch in ascii_glyphs else font[ch][0]
        if ch == " ":
            w = 6
        if x + w > 512:
            x, y = 0, y + GLYPH_H
        at = dots(ascii_glyphs[ch], 1, 12) if ch in ascii_glyphs else drawn(*font[ch])
        frames.append(("campaign/fnt%d.png" % ord(ch), x, y, w, GLYPH_H, at))
        x += w
    return frames


def campaign():
    sheet("campaign", 512, 320, glyph_frames() + [
        ("campaign/500.png", 0, 0, 96, 96, castle((196, 168, 120, 255), (170, 40, 40, 255))),
        ("campaign/301.png", 96, 0, 64, 64, castle((176, 160, 130, 255), (70, 90, 160, 255))),
        ("campaign/302.png", 160, 0, 64, 64, castle((176, 160, 130, 255), (60, 140, 80, 255))),
        ("campaign/303.png", 224, 0, 64, 64, castle((176, 160, 130, 255), (150, 110, 40, 255))),
        ("campaign/304.png", 288, 0, 64, 64, castle((176, 160, 130, 255), (120, 60, 140, 255))),
        ("campaign/raid.png", 352, 0, 48, 48, disc((200, 80, 60, 255))),
        ("campaign/farm.png", 400, 0, 40, 40, disc((210, 190, 70, 255))),
        ("campaign/pathbreak.png", 440, 0, 64, 64, castle((90, 80, 90, 255), (40, 30, 40, 255))),
        ("campaign/road_point.png", 0, 96, 10, 10, disc((150, 110, 70, 255), (90, 62, 36, 255))),
        ("campaign/road_line.png", 16, 96, 8, 40, strip((170, 130, 86, 255))),
        ("campaign/cloud.png", 256, 96, 128, 128, cloud),
    ] + currency_frames())


# The fief bubble's currency pictures, by the currency's field name.
CURRENCY_COLOURS = [("gold", (90, 210, 240, 255)), ("coin", (240, 200, 60, 255)), ("wood", (150, 100, 50, 255)),
                    ("stone", (150, 150, 150, 255)), ("iron", (90, 100, 130, 255)),
                    ("crystal", (180, 90, 220, 255)), ("silver", (220, 224, 232, 255))]


def currency_frames():
    return [("campaign/%s.png" % name, 32 + 32 * k, 96, 28, 28, disc(colour))
            for k, (name, colour) in enumerate(CURRENCY_COLOURS)]


def obstacles():
    sheet("campaignobs01", 128, 64, [("campaignobs/11.png", 0, 0, 64, 64, tree),
                                     ("campaignobs/12.png", 64, 0, 48, 48, tree)])
    sheet("campaignobs02", 64, 64, [("campaignobs/21.png", 0, 0, 64, 64, rock((128, 124, 118, 255)))])
    sheet("campaignobs03", 96, 64, [("campaignobs/31.png", 0, 0, 80, 48, rock((110, 100, 90, 255)))])


def linedot():
    write_png(os.path.join(RES, "icon", "campaign", "linedot.png"), 16, 8,
              draw(16, 8, [(0, 0, 16, 8, lambda u, v: (255, 255, 255, 255) if 0.15 < u < 0.7 else None)]))


def main():
    os.makedirs(SHEETS, exist_ok=True)
    campaign()
    obstacles()
    linedot()


if __name__ == "__main__":
    main()
