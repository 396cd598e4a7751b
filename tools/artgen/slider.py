#!/usr/bin/env python3
"""Writes the amount slider's three pictures under res/ui/base/: the track
slider_bar.png (dark), its filled part slider_progress.png (amber), both 16
by 12 for nine-slice stretching, and the knob slider_ball.png, a light disc
of 28. PNG writing: pngfile.py. The files are committed; this runs again
only when the art changes."""

import os

from pngfile import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "base")


def solid(name, w, h, rgba):
    write_png(os.path.join(OUT, name), w, h, [bytes(rgba) * w for _ in range(h)])


def disc(name, d, rgba):
    r = d / 2
    rows = []
    for y in range(d):
        rows.append(b"".join(bytes(rgba) if (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 <= r * r else bytes(4)
                             for x in range(d)))
    write_png(os.path.join(OUT, name), d, d, rows)


def main():
    solid("slider_bar.png", 16, 12, (20, 24, 32, 255))
    solid("slider_progress.png", 16, 12, (214, 150, 48, 255))
    disc("slider_ball.png", 28, (236, 230, 214, 255))


if __name__ == "__main__":
    main()
