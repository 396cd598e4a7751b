#!/usr/bin/env python3
"""Writes the stand-in soldier kind icons res/icon/soldiertype/type_<n>.png
(the four fighting types) and race_<n>.png (the five races), the small
icons the soldier screens put before a kind's name: 32 by 32, a disc of
the kind's colour with a darker rim and a light spot, so they sit inside
their 44-high rows. PNG writing: pngfile.py. The files are committed; this
runs again only when the art changes."""

import os

from city import RES, icon_disc, shade
from pngfile import write_png

SIZE = 32
TYPES = {1: (170, 120, 70), 2: (80, 160, 90), 3: (90, 130, 210), 4: (190, 80, 170)}
RACES = {1: (220, 190, 120), 2: (120, 120, 140), 3: (110, 200, 120), 4: (200, 90, 60), 5: (230, 200, 60)}


def main():
    for prefix, colours in (("type_", TYPES), ("race_", RACES)):
        for n, rgb in colours.items():
            colour = rgb + (255,)
            c = icon_disc(SIZE, colour)
            c.disc(SIZE * 0.38, SIZE * 0.36, SIZE * 0.12, shade(colour, 1.35))
            write_png(os.path.join(RES, "icon", "soldiertype", prefix + str(n) + ".png"), c.w, c.h, c.rows())


if __name__ == "__main__":
    main()
