#!/usr/bin/env python3
"""Writes the server list popup's two boxes into res/ui/login/: 48 by 48
rounded panels with a lighter rim, drawn with nine-slice insets of 12 by the
layouts. login_server_box.png (slate) backs a server, login_server_tab.png
(amber) a tab. PNG writing: pngfile.py. The files are
committed; this runs again only when the art changes."""

import os

from pngfile import png_bytes

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "login")
SIZE = 48
RADIUS = 10
RIM = 2


def inside(x, y, inset):
    # Distance test against a rounded rectangle shrunk by inset pixels.
    r = RADIUS - inset
    lo, hi = inset, SIZE - 1 - inset
    if not (lo <= x <= hi and lo <= y <= hi):
        return False
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(fill, rim):
    def pixel(x, y):
        if inside(x, y, RIM):
            return bytes(fill + (255,))
        if inside(x, y, 0):
            return bytes(rim + (255,))
        return bytes((0, 0, 0, 0))
    return png_bytes(SIZE, SIZE, [b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)])


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fill, rim in (("login_server_box.png", (52, 64, 86), (128, 150, 186)),
                            ("login_server_tab.png", (186, 126, 44), (240, 196, 112))):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(box(fill, rim))


if __name__ == "__main__":
    main()
