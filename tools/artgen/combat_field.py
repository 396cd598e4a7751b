#!/usr/bin/env python3
"""Writes the battle field art: the sheet res/spritesheets/uicombat (the
pointy hex cell "uicombat/bg.png", the deploy marker "uicombat/bg_green.png"
drawn white so the scene can tint it green or red, and the drop highlight
"uicombat/bg_over.png", each 96 x 84 for the maps' 55 x 41 hexes) and the
backgrounds res/combat/map/background/<bgimage>.jpg (1136 x 640, a meadow
with a darker band at the top) and the obstacle res/combat/map/obstacle/1001.png
(a boulder, 80 x 64). The files are committed; this runs again only when
the art changes."""

import math
import os

from jpegfile import write_jpeg
from mainscene import plist
from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "..", "res")
W, H = 96, 84
RX, RY = 47.6, 41.0  # sqrt(3) x 55 / 2 across, 41 from the centre to a tip


def inside(x, y, shrink):
    """Inside the pointy hex shrunk by shrink pixels."""
    dx, dy = abs(x - W / 2 + 0.5) + shrink, abs(y - H / 2 + 0.5) + shrink
    if dx > RX:
        return False
    return dy <= RY - dx * (RY / 2) / RX


def hexagon(fill, rim, rim_width):
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            if not inside(x, y, 1):
                row += bytes(4)
            elif inside(x, y, 1 + rim_width):
                row += bytes(fill)
            else:
                row += bytes(rim)
        rows.append(bytes(row))
    return rows


FRAMES = [
    ("uicombat/bg.png", hexagon((40, 60, 30, 40), (230, 240, 210, 110), 2)),
    ("uicombat/bg_green.png", hexagon((255, 255, 255, 150), (255, 255, 255, 230), 3)),
    ("uicombat/bg_over.png", hexagon((255, 240, 120, 70), (255, 220, 60, 255), 4)),
]


def sheet():
    width = len(FRAMES) * (W + 1)
    rows = []
    for y in range(H):
        row = bytearray()
        for _, frame in FRAMES:
            row += frame[y] + bytes(4)
        rows.append(bytes(row))
    folder = os.path.join(RES, "spritesheets")
    write_png(os.path.join(folder, "uicombat.png"), width, H, rows)
    rects = [(name, i * (W + 1), 0, W, H) for i, (name, _) in enumerate(FRAMES)]
    plist(os.path.join(folder, "uicombat.plist"), "uicombat.png", width, H, rects)


# Ground colours of the battle maps' backgrounds, by bgimage.
GROUNDS = {1001: (96, 128, 66), 1002: (120, 118, 70), 1003: (82, 112, 92), 1004: (130, 112, 84),
           1005: (104, 104, 112)}


def ground(colour):
    def at(bx, by):
        if by < 12:
            return tuple(c * 5 // 9 for c in colour)
        shade = int(8 * math.sin(bx * 0.7) + 6 * math.cos(by * 1.3))
        return (colour[0] + shade, colour[1] + shade, colour[2] + shade // 2)
    return at


def boulder():
    """A grey boulder lit from the upper left, with a dark rim and a shadow."""
    w, h = 80, 64
    cx, cy, rx, ry = 40, 30, 34, 24
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d = dx * dx + dy * dy
            sx, sy = (x + 0.5 - cx) / rx, (y + 0.5 - cy - 22) / (ry * 0.45)
            if d <= 1:
                light = max(0.0, 1 - ((dx + 0.45) ** 2 + (dy + 0.5) ** 2) / 2.2)
                grain = int(6 * math.sin(x * 1.7 + y * 0.9))
                v = int(70 + 110 * light) + grain
                rim = d > 0.86
                c = (v // 2, v // 2, v // 2 - 4) if rim else (v, v - 6, v - 14)
                row += bytes((max(0, c[0]), max(0, c[1]), max(0, c[2]), 255))
            elif sx * sx + sy * sy <= 1:
                row += bytes((20, 24, 16, 110))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    folder = os.path.join(RES, "combat", "map", "obstacle")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "1001.png"), w, h, rows)


def main():
    sheet()
    boulder()
    folder = os.path.join(RES, "combat", "map", "background")
    os.makedirs(folder, exist_ok=True)
    for image, colour in GROUNDS.items():
        write_jpeg(os.path.join(folder, "%d.jpg" % image), 1136, 640, ground(colour))


if __name__ == "__main__":
    main()
