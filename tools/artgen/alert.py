#!/usr/bin/env python3
"""Writes the alert dialog's tick mark, res/ui/base/alert_tick.png: 28 by 28,
a green check on a transparent ground. Plain zlib PNG writing, no
libraries. The file is committed; this runs again only when the art
changes."""

import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "base", "alert_tick.png")
W = H = 28


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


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
    rows = b""
    for y in range(H):
        rows += b"\x00"
        for x in range(W):
            rows += bytes((60, 210, 80, 255)) if on_check(x, y) else bytes((0, 0, 0, 0))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(OUT, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
