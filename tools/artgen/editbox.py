#!/usr/bin/env python3
"""Writes the edit boxes' backgrounds, 16 by 16 panels with a one-pixel
border, for nine-slice stretching: res/login/bg1.png (dark) and the editor's
res/editor/orange_edit.png (dark orange, lighter border). PNG writing:
pngfile.py. The files are committed; this runs again only when the art
changes."""

import os

from pngfile import write_png

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")


def panel(path, fill, border):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    size = 16
    fill, border = bytes(fill), bytes(border)
    rows = [b"".join(border if x in (0, size - 1) or y in (0, size - 1) else fill for x in range(size))
            for y in range(size)]
    write_png(path, size, size, rows)


def main():
    panel(os.path.join(RES, "login", "bg1.png"), (24, 28, 38, 255), (92, 100, 120, 255))
    panel(os.path.join(RES, "editor", "orange_edit.png"), (96, 52, 12, 255), (236, 140, 40, 255))


if __name__ == "__main__":
    main()
