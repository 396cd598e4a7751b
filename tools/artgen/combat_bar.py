#!/usr/bin/env python3
"""Writes the battle bar art: res/ui/combat/hp_atk.png, hp_def.png and
hp_back.png (60 x 6 fills: the attacker's green, the defender's red, the
pale back bar that shows the lost part), and the four bitmap fonts of the
floating numbers under res/font/ (combat_crit_dmg, combat_norm_die,
combat_norm_dmg, combat_norm_heal: digits, "-", "*" and "#" as 5 x 7 dots
drawn three pixels a dot, each font in its own colour, with a dark rim).
PNG writing: pngfile.py. The files are committed; this runs again only when
the art changes."""

import os

from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "..", "res")

BARS = {"hp_atk": (70, 210, 80), "hp_def": (225, 60, 50), "hp_back": (250, 235, 200)}
BW, BH = 60, 6

GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "*": ["00000", "10101", "01110", "11111", "01110", "10101", "00000"],
    "#": ["01010", "01010", "11111", "01010", "11111", "01010", "01010"],
}
FONTS = {
    "combat_crit_dmg": (255, 200, 40),
    "combat_norm_die": (255, 90, 90),
    "combat_norm_dmg": (255, 255, 255),
    "combat_norm_heal": (90, 255, 110),
}
DOT = 3
GW, GH = 5 * DOT + 2, 7 * DOT + 2  # with a one-pixel rim


def bar(colour):
    row = b"".join(bytes(colour + (255,)) for _ in range(BW))
    return [row] * BH


def font(name, colour):
    order = sorted(GLYPHS)
    width = GW * len(order)
    pixels = [[(0, 0, 0, 0)] * width for _ in range(GH)]
    for i, ch in enumerate(order):
        on = set()
        for y, line in enumerate(GLYPHS[ch]):
            for x, bit in enumerate(line):
                if bit == "1":
                    for dy in range(DOT):
                        for dx in range(DOT):
                            on.add((1 + x * DOT + dx, 1 + y * DOT + dy))
        for (x, y) in on:
            for ny in (y - 1, y, y + 1):
                for nx in (x - 1, x, x + 1):
                    if 0 <= nx < GW and 0 <= ny < GH and (nx, ny) not in on:
                        pixels[ny][i * GW + nx] = (40, 20, 10, 255)
        for (x, y) in on:
            pixels[y][i * GW + x] = colour + (255,)
    write_png(os.path.join(RES, "font", name + ".png"), width, GH, [b"".join(bytes(p) for p in r) for r in pixels])
    lines = [
        'info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1' % (name, GH),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (GH, GH - 2, width, GH),
        'page id=0 file="%s.png"' % name,
        "chars count=%d" % len(order),
    ]
    for i, ch in enumerate(order):
        lines.append("char id=%d x=%d y=0 width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15"
                     % (ord(ch), i * GW, GW, GH, GW - 1))
    with open(os.path.join(RES, "font", name + ".fnt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    for name, colour in BARS.items():
        write_png(os.path.join(RES, "ui", "combat", name + ".png"), BW, BH, bar(colour))
    for name, colour in FONTS.items():
        font(name, colour)


if __name__ == "__main__":
    main()
