#!/usr/bin/env python3
"""Writes the tooltip arrow, res/ui/base/hint_arrow.png: 20 by 24, a
triangle pointing left in the tooltip panel's colour, its tip at the middle
of the left edge. PNG writing: pngfile.py. The file is committed; this runs
again only when the art changes."""

import os

from pngfile import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "base", "hint_arrow.png")
W, H = 20, 24
FILL = (24, 28, 40, 235)


def inside(x, y):
    # The half-height of the triangle grows from 0 at the tip (x = 0) to
    # H / 2 at the right edge.
    half = (x + 0.5) * (H / 2) / W
    return abs(y + 0.5 - H / 2) <= half


def main():
    rows = [b"".join(bytes(FILL) if inside(x, y) else bytes((0, 0, 0, 0)) for x in range(W)) for y in range(H)]
    write_png(OUT, W, H, rows)


if __name__ == "__main__":
    main()
