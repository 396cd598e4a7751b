#!/usr/bin/env python3
"""Writes the edit box's background res/login/bg1.png: a 16 by 16 dark
panel with a lighter one-pixel border, for nine-slice stretching. PNG
writing: pngfile.py. The file is committed; this runs again only when the
art changes."""

import os

from pngfile import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "login")


def main():
    os.makedirs(OUT, exist_ok=True)
    size = 16
    fill, border = bytes((24, 28, 38, 255)), bytes((92, 100, 120, 255))
    rows = [b"".join(border if x in (0, size - 1) or y in (0, size - 1) else fill for x in range(size))
            for y in range(size)]
    write_png(os.path.join(OUT, "bg1.png"), size, size, rows)


if __name__ == "__main__":
    main()
