#!/usr/bin/env python3
"""Writes sparkle.png, the 16 x 16 soft white dot of our own emitter
(sparkle.plist, the same text as the built-in emitter's)."""

import math
import os
import struct

from pngfile import write_png

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "particles")


def main():
    size = 16
    rows = []
    for y in range(size):
        row = b""
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            a = max(0.0, 1.0 - d) ** 1.5
            row += struct.pack("4B", 255, 255, 255, int(round(a * 255)))
        rows.append(row)

    write_png(os.path.join(HERE, "sparkle.png"), size, size, rows)

if __name__ == "__main__":
    main()
