#!/usr/bin/env python3
"""Writes the placeholder art of the hero heads and the tavern: the head
mask, a head picture per shipped hero icon (still b-portrait and small
head), the hero type icons, and three effect skeletons (the result cell's
glow with Effect01 to Effect03, the recruit effects with start, loop and
end). Committed; run again only when the art changes."""

import json
import os
import re
import struct

from pngfile import write_png, write_rects_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")


def disc_png(path, size, colour, ring=None):
    """A filled disc (a soft mask or a glow) on a transparent ground."""
    r = size / 2.0
    rows = []
    for y in range(size):
        row = b""
        for x in range(size):
            d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5
            if d > r:
                row += struct.pack("4B", 0, 0, 0, 0)
            elif ring and d > r - ring[0]:
                row += struct.pack("4B", *ring[1])
            else:
                a = colour[3] if len(colour) > 3 else 255
                row += struct.pack("4B", colour[0], colour[1], colour[2], a)
        rows.append(row)
    write_png(path, size, size, rows)


def face_png(path, size, hue):
    """A face placeholder: a coloured card with two eyes and a mouth."""
    w = h = size
    c = hue
    dark = (c[0] // 3, c[1] // 3, c[2] // 3, 255)
    write_rects_png(path, w, h, [
        (0, 0, w, h, (c[0], c[1], c[2], 255), True),
        (w // 4, h // 5, w // 2, h // 2, (235, 205, 170, 255), True),
        (w * 3 // 8 - 4, h * 2 // 5 - 4, 8, 8, dark, False),
        (w * 5 // 8 - 4, h * 2 // 5 - 4, 8, 8, dark, False),
        (w * 3 // 8, h * 3 // 5, w // 4, 5, dark, False),
        (w // 6, h * 3 // 4, w * 2 // 3, h // 4, (c[0] // 2, c[1] // 2, c[2] // 2, 255), False),
    ])


def skeleton(name, animations, colour, size=96):
    out = os.path.join(RES, "skeleton", "ui", name)
    os.makedirs(out, exist_ok=True)
    disc_png(os.path.join(out, "skeleton.png"), size, colour)
    with open(os.path.join(out, "skeleton.atlas"), "w") as f:
        f.write("\n".join(["", "skeleton.png", "size: %d,%d" % (size, size), "format: RGBA8888",
                           "filter: Linear,Linear", "repeat: none", "body", "  rotate: false", "  xy: 0, 0",
                           "  size: %d, %d" % (size, size), "  orig: %d, %d" % (size, size), "  offset: 0, 0",
                           "  index: -1"]) + "\n")
    doc = {"skeleton": {"hash": name, "width": size, "height": size},
           "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
           "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
           "skins": {"default": {"body": {"body": {"width": size, "height": size}}}},
           "animations": animations}
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(doc, f, indent=1)


def scale_anim(keys):
    return {"bones": {"body": {"scale": [{"time": t, "x": s, "y": s} for t, s in keys]}}}


def main():
    disc_png(os.path.join(RES, "icon", "clipping", "herohead.png"), 160, (255, 255, 255, 255))
    # The map's building titles clip their 96-wide heads round with this mask.
    disc_png(os.path.join(RES, "icon", "clipping", "solider.png"), 96, (255, 255, 255, 255))
    hues = [(80, 120, 200), (200, 90, 70), (90, 170, 90), (170, 110, 200), (210, 170, 60), (70, 170, 180)]
    icons = set()
    for name in sorted(os.listdir(os.path.join(ROOT, "config", "heros"))):
        m = re.search(r"icon\s*=\s*(\d+)", open(os.path.join(ROOT, "config", "heros", name)).read())
        if m:
            icons.add(int(m.group(1)))
    for i, icon in enumerate(sorted(icons)):
        face_png(os.path.join(RES, "icon", "head", "b%d.png" % icon), 160, hues[i % len(hues)])
        face_png(os.path.join(RES, "icon", "head", "%d.png" % icon), 96, hues[i % len(hues)])
    for t, hue in enumerate([(200, 80, 60), (70, 130, 210), (150, 90, 200), (90, 170, 90)], start=1):
        disc_png(os.path.join(RES, "icon", "herotype", "%d.png" % t), 32, hue + (255,), (3, (30, 30, 30, 255)))
    souls = [(200, 200, 200), (90, 190, 90), (80, 140, 230), (170, 90, 220), (240, 160, 40), (230, 70, 60)]
    for q, hue in enumerate(souls, start=1):
        disc_png(os.path.join(RES, "icon", "herosoul", "q%d.png" % q), 28, hue + (255,), (3, (255, 255, 255, 255)))
    glow = {"Effect01": scale_anim([(0, 0.2), (0.2, 1.4), (0.4, 0)]),
            "Effect02": scale_anim([(0, 0.2), (0.25, 1.8), (0.5, 0)]),
            "Effect03": scale_anim([(0, 0.2), (0.25, 1.6), (0.5, 0)])}
    skeleton("barrackresult", glow, (255, 240, 170, 150))
    recruit = {"start": scale_anim([(0, 0.1), (0.3, 4.5)]),
               "loop": scale_anim([(0, 4.5), (0.5, 4.8), (1, 4.5)]),
               "end": scale_anim([(0, 4.5), (0.2, 0)])}
    skeleton("recruit", recruit, (170, 110, 230, 90), 128)
    skeleton("recruit2", recruit, (250, 190, 70, 90), 128)


if __name__ == "__main__":
    main()
