#!/usr/bin/env python3
"""Writes the server list popup's two boxes into res/ui/login/: 48 by 48
rounded panels with a lighter rim, drawn with nine-slice insets of 12 by the
layouts. login_server_box.png (slate) backs a server, login_server_tab.png
(amber) a tab. Plain zlib PNG writing, no libraries. The files are
committed; this runs again only when the art changes."""

import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "login")
SIZE = 48
RADIUS = 10
RIM = 2


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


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
    rows = b""
    for y in range(SIZE):
        rows += b"\x00"
        for x in range(SIZE):
            if inside(x, y, RIM):
                rows += bytes(fill + (255,))
            elif inside(x, y, 0):
                rows += bytes(rim + (255,))
            else:
                rows += bytes((0, 0, 0, 0))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    return png + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fill, rim in (("login_server_box.png", (52, 64, 86), (128, 150, 186)),
                            ("login_server_tab.png", (186, 126, 44), (240, 196, 112))):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(box(fill, rim))


if __name__ == "__main__":
    main()
