#!/usr/bin/env python3
"""Writes the alert dialog's tick mark, res/ui/base/alert_tick.png: 28 by 28,
a green check on a transparent ground. PNG writing:
pngfile.py. The file is committed; this runs again only when the art
changes."""

import os

from pngfile import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "base", "alert_tick.png")
W = H = 28


def on_check(x, y):
    # Two strokes, 3 pixels thick: down-right from (5, 14) to (11, 20), then
    # up-right to (23, 7) (rows counted from the top).
    def near(x0, y0, x1, y1):
        if not min(x0, x1) <= x <= max(x0, x1):
            return False
        t = (x - x0) / (x1 - x0)
        return abs(y - (y0 + t * (y1 - y0))) <= 1.6
    return near(5, 14, 11, 20) or near(11, 20, 23, 7)


def main():
    rows = [b"".join(bytes((60, 210, 80, 255)) if on_check(x, y) else bytes((0, 0, 0, 0)) for x in range(W))
            for y in range(H)]
    write_png(OUT, W, H, rows)


if __name__ == "__main__":
    main()
