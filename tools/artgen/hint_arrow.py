#!/usr/bin/env python3
"""Writes the tooltip arrow, res/ui/base/hint_arrow.png: 20 by 24, a
triangle pointing left in the tooltip panel's colour, its tip at the middle
of the left edge, its two slanted edges drawn in the rim colour; and the
panel's nine-sliced ground, res/ui/base/hint_bg.png: 16 by 16 in the same
colour with a two-pixel rim (cap insets 4). The rims keep a tooltip and its
arrow apart from a dark dialog under them. PNG writing: pngfile.py. The
files are committed; this runs again only when the art changes."""

import os

from pngfile import write_png

BASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "base")
W, H = 20, 24
FILL = (24, 28, 40, 250)
RIM = (120, 132, 168, 255)
CLEAR = (0, 0, 0, 0)
BG = 16
BG_RIM = 2


def half(x):
    # The half-height of the triangle grows from 0 at the tip (x = 0) to
    # H / 2 at the right edge.
    return (x + 0.5) * (H / 2) / W


def arrow_pixel(x, y):
    d = abs(y + 0.5 - H / 2)
    if d > half(x):
        return CLEAR
    return RIM if d > half(x) - 1.6 else FILL


def bg_pixel(x, y):
    edge = min(x, y, BG - 1 - x, BG - 1 - y)
    return RIM if edge < BG_RIM else FILL


def main():
    rows = [b"".join(bytes(arrow_pixel(x, y)) for x in range(W)) for y in range(H)]
    write_png(os.path.join(BASE, "hint_arrow.png"), W, H, rows)
    rows = [b"".join(bytes(bg_pixel(x, y)) for x in range(BG)) for y in range(BG)]
    write_png(os.path.join(BASE, "hint_bg.png"), BG, BG, rows)


if __name__ == "__main__":
    main()
