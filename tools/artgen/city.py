#!/usr/bin/env python3
"""Writes the home city's stand-in art: the sprite sheets
res/spritesheets/citybldg (one house per icon name of config/home/building,
the construction site, the bubbles and their action icons) and
res/spritesheets/mainmenu (currency icons, storage bars, red dot, the
quick-bar icons func_N and name plates text_N, the HUD's figure glyphs
fntN by code point, the pointer arrow, the experience ring, the task
light), and the background:
res/icon/city/minibg.jpg and the six tiles res/icon/city/bg_I_J.jpg.
PNG writing: pngfile.py, JPEG writing: jpegfile.py. The files are committed; this runs again only when the art
changes."""

import os
import re
import struct

from imagefont import GLYPHS as DIGITS
from jpegfile import write_jpeg
from mainscene import plist
from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
RES = os.path.join(ROOT, "res")

BG_W, BG_H = 3690, 2694
TILE = 1024
TILE_SCALE = 0.76


def noise(x, y, seed=0):
    """A repeatable value in 0..1 from the integer point."""
    n = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def rect(self, x0, y0, w, h, c):
        for y in range(max(0, y0), min(self.h, y0 + h)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x0 + w)):
                row[x] = c

    def tri(self, x0, y0, w, h, c):
        """An upward triangle with its base on row y0 + h - 1."""
        for dy in range(h):
            half = (w / 2) * (dy + 1) / h
            cx = x0 + w / 2
            for x in range(int(cx - half), int(cx + half)):
                if 0 <= x < self.w and 0 <= y0 + dy < self.h:
                    self.px[y0 + dy][x] = c

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if 0 <= x < self.w and 0 <= y < self.h and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px[y][x] = c

    def blit(self, other, ox, oy):
        for y in range(other.h):
            self.px[oy + y][ox:ox + other.w] = other.px[y]

    def rows(self):
        return [b"".join(struct.pack("4B", *p) for p in row) for row in self.px]


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3]) + (c[3] if len(c) > 3 else 255,)


PALETTE = [(178, 84, 62), (70, 110, 170), (150, 120, 60), (90, 140, 80), (130, 80, 150), (60, 140, 150),
           (170, 150, 70), (120, 100, 90)]


def house(w, h, base, level, seed):
    """A house seen from the front: walls, a roof, a door and windows; higher
    levels are wider and carry a flag."""
    c = Canvas(w, h)
    wall = (214, 200, 170, 255)
    roof = base + (255,)
    bw = int(w * (0.55 + 0.13 * level))
    x0 = (w - bw) // 2
    wall_h = int(h * 0.42)
    c.rect(x0 + 3, h - wall_h - 2, bw, wall_h + 2, (0, 0, 0, 70))  # shadow
    c.rect(x0, h - wall_h, bw, wall_h, wall)
    c.rect(x0, h - wall_h, bw, 3, shade(wall, 0.75))
    c.tri(x0 - 6, h - wall_h - int(h * 0.4), bw + 12, int(h * 0.4), roof)
    c.rect(x0 + bw // 2 - 6, h - 18, 12, 18, (90, 60, 40, 255))
    for k in range(level):
        wx = x0 + 6 + k * (bw - 18) // max(1, level)
        c.rect(wx, h - wall_h + 8, 8, 8, (250, 230, 140, 255))
    if level >= 2:
        c.rect(w // 2, 2, 2, int(h * 0.22), (70, 60, 50, 255))
        c.rect(w // 2 + 2, 2, 12, 8, shade(roof, 1.3))
    if noise(seed, level) > 0.5:
        c.rect(x0 + bw - 12, h - wall_h - int(h * 0.3), 8, int(h * 0.2), shade(wall, 0.6))
    return c


def construct(w, h):
    c = Canvas(w, h)
    c.rect(8, h - 14, w - 16, 14, (150, 120, 80, 255))
    for k in range(4):
        c.rect(12 + k * (w - 28) // 3, 10, 4, h - 20, (120, 90, 50, 255))
    c.rect(10, 22, w - 20, 4, (120, 90, 50, 255))
    c.rect(10, h // 2, w - 20, 4, (120, 90, 50, 255))
    return c


def carriage(w, h):
    """A cart with a load and two wheels, seen from the side."""
    c = Canvas(w, h)
    c.rect(6, 8, w - 12, h - 22, (150, 100, 50, 255))
    c.rect(10, 4, w - 20, 8, (200, 170, 90, 255))
    for cx in (16, w - 16):
        c.disc(cx, h - 9, 8, (60, 40, 30, 255))
        c.disc(cx, h - 9, 3, (170, 150, 120, 255))
    return c


def bubble(w, h, fill):
    c = Canvas(w, h)
    c.disc(w / 2, h / 2 - 4, w / 2 - 2, (40, 40, 40, 200))
    c.disc(w / 2, h / 2 - 4, w / 2 - 4, fill)
    c.tri(w // 2 - 8, h - 12, 16, 10, fill)
    return c


def icon_disc(size, fill, mark=None):
    c = Canvas(size, size)
    c.disc(size / 2 - 0.5, size / 2 - 0.5, size / 2 - 1, shade(fill, 0.55))
    c.disc(size / 2 - 0.5, size / 2 - 0.5, size / 2 - 3, fill)
    if mark:
        c.rect(size // 2 - 2, size // 4, 4, size // 2, mark)
    return c


def gem(size, fill):
    """A cut stone: a rhombus, its upper facet lighter and its rim darker, so
    the premium currency never reads as one of the coin discs."""
    c = Canvas(size, size)
    mid = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            dx, dy = abs(x - mid) / (size / 2), abs(y - mid) / (size / 2 - 1)
            d = dx * 0.8 + dy
            if d > 1:
                continue
            if d > 0.86:
                col = shade(fill, 0.55)
            elif y < mid * 0.7:
                col = shade(fill, 1.3)
            else:
                col = fill
            c.rect(x, y, 1, 1, col)
    return c


def currency_icon(name, size, fill):
    """The currency's stand-in: the premium currency a gem, the rest discs."""
    return gem(size, fill) if name == "gold" else icon_disc(size, fill)


def pack(frames, width):
    """frames: (name, Canvas); shelf packing, gives the sheet and the rects."""
    x = y = shelf = 0
    placed = []
    for name, cv in frames:
        if x + cv.w > width:
            x, y, shelf = 0, y + shelf + 1, 0
        placed.append((name, x, y, cv))
        x += cv.w + 1
        shelf = max(shelf, cv.h)
    height = y + shelf
    sheet = Canvas(width, height)
    for name, fx, fy, cv in placed:
        sheet.blit(cv, fx, fy)
    return sheet, [(name, fx, fy, cv.w, cv.h) for name, fx, fy, cv in placed]


def write_sheet(name, frames, width):
    sheet, rects = pack(frames, width)
    folder = os.path.join(RES, "spritesheets")
    write_png(os.path.join(folder, name + ".png"), sheet.w, sheet.h, sheet.rows())
    plist(os.path.join(folder, name + ".plist"), name + ".png", sheet.w, sheet.h, rects)


def building_icons():
    text = open(os.path.join(ROOT, "config", "home", "building"), encoding="utf-8").read()
    names = []
    for group in re.findall(r"icon = \{([^}]*)\}", text):
        for n in re.findall(r'"([^"]+)"', group):
            if n not in names:
                names.append(n)
    return names


def citybldg():
    frames = []
    for n in building_icons():
        m = re.match(r"b(\d+)_(\d+)", n)
        kind, level = (int(m.group(1)), int(m.group(2))) if m else (0, 1)
        frames.append(("citybldg/%s.png" % n, house(96, 84, PALETTE[kind % len(PALETTE)], level, kind)))
    frames.append(("citybldg/construct.png", construct(96, 84)))
    frames.append(("citybldg/carriage.png", carriage(64, 40)))
    frames.append(("citybldg/bubble_action.png", bubble(52, 60, (70, 150, 220, 255))))
    frames.append(("citybldg/bubble_collect.png", bubble(52, 60, (245, 245, 235, 255))))
    frames.append(("citybldg/buildspeedup.png", icon_disc(28, (250, 200, 60, 255), (120, 70, 10, 255))))
    frames.append(("citybldg/buildhelp.png", icon_disc(28, (110, 210, 120, 255), (30, 90, 40, 255))))
    frames.append(("citybldg/icon_poot.png", icon_disc(28, (150, 170, 230, 255), (40, 50, 110, 255))))
    write_sheet("citybldg", frames, 1024)


CURRENCIES = {"gold": (90, 200, 240), "coin": (230, 180, 50), "wood": (160, 110, 60), "stone": (160, 160, 170),
              "iron": (110, 120, 140), "crystal": (170, 110, 230), "silver": (210, 215, 225),
              "actpoint": (90, 200, 110)}
QUICK_FUNCS = [0, 2, 3, 4, 6, 24, 7, 8]


HUD_GLYPHS = dict(DIGITS)
HUD_GLYPHS.update({
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
})


def glyph(rows):
    """A 5 x 7 dot glyph two pixels a dot, outlined dark so it reads on any bar."""
    c = Canvas(14, 18)
    for r, line in enumerate(rows):
        for k, dot in enumerate(line):
            if dot == "#":
                c.rect(1 + k * 2, 1 + r * 2, 4, 4, (30, 24, 16, 255))
    for r, line in enumerate(rows):
        for k, dot in enumerate(line):
            if dot == "#":
                c.rect(2 + k * 2, 2 + r * 2, 2, 2, (255, 248, 225, 255))
    return c


def arrow(w, h):
    """Points down: a wide head at the bottom under a shaft."""
    c = Canvas(w, h)
    for y in range(h):
        if y < h // 2:
            c.rect(w // 2 - w // 8, y, w // 4, 1, (230, 170, 40, 255))
        else:
            half = max(1, (w // 2) * (h - 1 - y) // (h - h // 2))
            c.rect(w // 2 - half, y, 2 * half, 1, (250, 200, 60, 255))
    return c


def ring(size, fill):
    c = Canvas(size, size)
    c.disc(size / 2 - 0.5, size / 2 - 0.5, size / 2 - 1, fill)
    c.disc(size / 2 - 0.5, size / 2 - 0.5, size / 2 - 7, (0, 0, 0, 0))
    return c


def chest(size, fill, clasp):
    """A chest on a square of that side: body, lid and clasp."""
    k = size / 80
    c = Canvas(size, size)
    for x, y, w, h, col in ((8, 26, 64, 46, shade(fill, 0.5)), (10, 28, 60, 42, fill), (6, 14, 68, 16, shade(fill, 0.5)),
                            (8, 16, 64, 12, shade(fill, 1.3)), (34, 24, 12, 12, clasp)):
        c.rect(round(x * k), round(y * k), round(w * k), round(h * k), col)
    return c


def mainmenu():
    frames = [("mainmenu/%s.png" % n, currency_icon(n, 24, c + (255,))) for n, c in CURRENCIES.items()]
    bar = Canvas(88, 10)
    bar.rect(0, 0, 88, 10, (80, 190, 90, 255))
    bar.rect(0, 0, 88, 2, (150, 230, 150, 255))
    frames.append(("mainmenu/bar_fill.png", bar))
    full = Canvas(88, 10)
    full.rect(0, 0, 88, 10, (200, 70, 60, 255))
    frames.append(("mainmenu/bar_full.png", full))
    frames.append(("mainmenu/dot.png", icon_disc(16, (230, 40, 40, 255))))
    for k, f in enumerate(QUICK_FUNCS):
        c = Canvas(72, 56)
        base = PALETTE[(f + 3) % len(PALETTE)] + (255,)
        c.rect(4, 4, 64, 48, shade(base, 0.5))
        c.rect(6, 6, 60, 44, base)
        c.disc(36, 28, 14, shade(base, 1.5))
        frames.append(("mainmenu/func_%d.png" % f, c))
        t = Canvas(64, 16)
        t.rect(0, 0, 64, 16, (40, 40, 50, 200))
        frames.append(("mainmenu/text_%d.png" % f, t))
    for ch, rows in sorted(HUD_GLYPHS.items()):
        frames.append(("mainmenu/fnt%d.png" % ord(ch), glyph(rows)))
    frames.append(("mainmenu/pointer_arrow.png", arrow(40, 48)))
    frames.append(("mainmenu/exp_ring.png", ring(64, (90, 170, 250, 255))))
    frames.append(("mainmenu/task_light.png", ring(72, (250, 220, 90, 200))))
    # The activity rewards' three chests, bronze, silver and gold.
    for k, wood in enumerate([(150, 100, 60, 255), (160, 160, 175, 255), (225, 180, 60, 255)], 1):
        frames.append(("mainmenu/baoxiang_%d.png" % k, chest(64, wood, (60, 50, 40, 255))))
    write_sheet("mainmenu", frames, 512)


def ground_colour(bx, by):
    """The city ground at background point (bx, by): grass with a worn plaza
    under the buildings, two roads, a river along the top right and trees."""
    n = noise(int(bx / 10), int(by / 10))
    r, g, b = 86 + 20 * n, 132 + 26 * n, 62 + 14 * n
    if 680 < bx < 1680 and 540 < by < 1400:
        r, g, b = 168 + 18 * n, 148 + 16 * n, 104 + 12 * n
    if abs(by - 1490) < 28 or abs(bx - 1710) < 26:
        r, g, b = 140 + 14 * n, 118 + 12 * n, 86 + 10 * n
    river = 1900 + 0.35 * bx - by
    if -70 < river < 70:
        r, g, b = 60 + 10 * n, 110 + 16 * n, 170 + 20 * n
    if noise(int(bx / 40), int(by / 40), 7) > 0.93 and not (680 < bx < 1740 and 540 < by < 1520) and abs(river) > 90:
        r, g, b = 40 + 20 * n, 90 + 20 * n, 40
    return r, g, b


def background():
    out = os.path.join(RES, "icon", "city")
    os.makedirs(out, exist_ok=True)
    mw, mh = 369, 269
    write_jpeg(os.path.join(out, "minibg.jpg"), mw, mh,
               lambda bx, by: ground_colour((8 * bx + 4) * BG_W / mw, (mh - 1 - (8 * by + 4)) * BG_H / mh))
    tw, th = BG_W * TILE_SCALE, BG_H * TILE_SCALE
    for i in range(3):
        for j in range(2):
            # Tile (i, j) stands at (1024 i, 1024 j) from the bottom left of the tile layer.
            w = int(min(TILE, tw - TILE * i))
            h = int(min(TILE, th - TILE * j))

            def colour(bx, by, i=i, j=j, h=h):
                x = TILE * i + 8 * bx + 4
                y = TILE * j + (h - 1 - (8 * by + 4))
                return ground_colour(x / TILE_SCALE, y / TILE_SCALE)
            write_jpeg(os.path.join(out, "bg_%d_%d.jpg" % (i, j)), w, h, colour)


if __name__ == "__main__":
    citybldg()
    mainmenu()
    background()
