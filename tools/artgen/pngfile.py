"""The art scripts' one PNG writer: 8-bit RGBA, unfiltered rows, zlib level
9, no libraries, so the same art gives the same bytes on every run."""

import os
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(width, height, rows):
    """rows: one bytes object of width RGBA pixels per row, top row first."""
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def write_png(path, width, height, rows):
    """Writes png_bytes to path, making its folder when missing."""
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rows))


def write_rects_png(path, width, height, rects):
    """rects: (x, y, w, h, (r, g, b, a), border) from the top-left, later ones
    on top, on a transparent ground; a border is a one-pixel rim at half the
    colour."""
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for x0, y0, w, h, c, border in rects:
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                edge = border and (x in (x0, x0 + w - 1) or y in (y0, y0 + h - 1))
                px[y][x] = (c[0] // 2, c[1] // 2, c[2] // 2, c[3]) if edge else c
    write_png(path, width, height, [b"".join(struct.pack("4B", *p) for p in row) for row in px])
