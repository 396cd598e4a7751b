#!/usr/bin/env bash
# Fails unless each PNG shows a drawn screen: a picture of one flat colour
# (the clear colour of a frame that drew nothing) or one that cannot be read
# fails, naming the file. At least 1% of the pixels must differ from the
# picture's most common colour. Prints "picture drawn: FILE" for each.
#   tests/picture_drawn.sh build/tests/client_headless.png [MORE.png ...]
set -euo pipefail
[ "$#" -gt 0 ] || { echo "usage: picture_drawn.sh FILE.png..." >&2; exit 2; }
exec python3 - "$@" <<'PY'
import struct, sys, zlib
from collections import Counter

def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, chunks, head = 8, [], None
    while at + 8 <= len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + size
    if head is None:
        raise ValueError("no header")
    width, height, depth, colour, _, _, interlace = head
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("only 8-bit RGB or RGBA, not interlaced, is read")
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    prev = bytearray(stride)
    out = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError("bad row filter %d" % kind)
        out.extend(bytes(line[i:i + 3]) for i in range(0, stride, channels))
        prev = line
    return out

failed = False
for path in sys.argv[1:]:
    try:
        seen = pixels(path)
    except (OSError, ValueError, zlib.error) as e:
        print("%s: %s" % (path, e))
        failed = True
        continue
    ground, count = Counter(seen).most_common(1)[0] if seen else (b"", 0)
    if not seen or len(seen) - count < len(seen) // 100:
        print("%s: nothing drawn (%d of %d pixels are %s)" % (path, count, len(seen), tuple(ground)))
        failed = True
    else:
        print("picture drawn: %s" % path)
sys.exit(1 if failed else 0)
PY
