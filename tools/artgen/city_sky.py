#!/usr/bin/env python3
"""Writes the two animated layers over the home city:

- res/skeleton/ui/citysurface: glints that come and go along the river, in
  background units from the background's centre;
- res/skeleton/ui/citycloud: clouds drifting round the rim of the city, in
  the cloud layer's units from its centre (the layer spans 4318.7 x 3321.31,
  more than the ground, so the clouds slide further than the ground).

Each has one looping animation "animation"; every timeline of it starts and
ends on the same pose, so the loop has no seam. Everything is computed (no
random numbers); the files are committed and this runs again only when the
art changes."""

import math
import os

from worldmap_art import RES, clear, sheet, skeleton_json

BG_W, BG_H = 3690, 2694
# The river of the ground (tools/artgen/city.py): y = 1900 + 0.35 x.
RIVER_AT = [150, 420, 690, 960, 1230, 1500, 1770, 2040]
GLINT_SECONDS = 3.0
CLOUD_SECONDS = 12.0


def soft_ellipse(w, h, colour, edge=0.35):
    """An ellipse of the colour whose alpha falls off over the outer edge."""
    def at(x, y):
        d = math.hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2))
        a = min(max((1 - d) / edge, 0), 1)
        return (colour[0], colour[1], colour[2], int(round(colour[3] * a)))
    return at


def puff(w, h):
    """A cloud of four overlapping soft discs, white with a grey underside."""
    # (centre x, centre y, radius) as parts of the height, all inside the picture.
    lumps = [(0.50, 0.64, 0.32), (0.82, 0.52, 0.40), (1.18, 0.50, 0.40), (1.50, 0.64, 0.32), (1.00, 0.70, 0.28)]

    def at(x, y):
        # The lumps' densities add up, so they melt into one soft outline.
        density = sum(max(0.0, 1 - (math.hypot(x - cx * h, y - cy * h) / (r * h)) ** 2) for cx, cy, r in lumps)
        t = min(max((density - 0.1) / 0.5, 0), 1)
        a = t * t * (3 - 2 * t)
        if a <= 0:
            return clear()
        shade = 255 - int(30 * y / h)
        return (shade, shade, min(255, shade + 6), int(round(235 * a)))
    return at


def surface():
    folder = os.path.join(RES, "skeleton", "ui", "citysurface")
    sheet(folder, 32, 16, [("glint", 0, 0, 32, 16)], soft_ellipse(32, 16, (235, 245, 255, 255)))
    bones, slots, skin, bone_keys, slot_keys = [{"name": "root"}], [], {}, {}, {}
    for i, bx in enumerate(RIVER_AT):
        name = "glint%d" % (i + 1)
        by = 1900 + 0.35 * bx
        bones.append({"name": name, "parent": "root", "x": round(bx - BG_W / 2, 1), "y": round(by - BG_H / 2, 1),
                      "rotation": 19})
        slots.append({"name": name, "bone": name, "attachment": "glint", "blend": "additive"})
        skin[name] = {"glint": {"width": 150, "height": 26}}
        # Each glint brightens in its own third of the loop and slides downstream.
        t0 = GLINT_SECONDS * (i % 3) / 3
        t1 = t0 + GLINT_SECONDS / 3
        slot_keys[name] = {"color": [{"time": 0, "color": "ffffff00"}, {"time": t0, "color": "ffffff00"},
                                     {"time": (t0 + t1) / 2, "color": "ffffffe6"}, {"time": t1, "color": "ffffff00"},
                                     {"time": GLINT_SECONDS, "color": "ffffff00"}]}
        bone_keys[name] = {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": t0, "x": 0, "y": 0},
                                         {"time": t1, "x": 30, "y": 0}, {"time": GLINT_SECONDS, "x": 0, "y": 0}]}
    skeleton_json(folder, "citysurface", bones, slots, skin,
                  {"animation": {"bones": bone_keys, "slots": slot_keys}})


def cloud_places():
    """(x, y, scale) round the rim: most stand past the ground's edge, so
    they cover the end of the map when the camera reaches it."""
    w, h = 4318.7 / 2, 3321.31 / 2
    places = []
    for k in range(7):
        x = -w + 2 * w * (k + 0.5) / 7
        places.append((x, h - 120 - 60 * (k % 2), 0.9 + 0.2 * (k % 3)))
        places.append((x + 150, -h + 110 + 50 * (k % 2), 1.0 + 0.15 * ((k + 1) % 3)))
    for k in range(4):
        y = -h + 2 * h * (k + 0.5) / 4
        places.append((-w + 130, y, 1.1 + 0.2 * (k % 2)))
        places.append((w - 130, y + 120, 1.0 + 0.2 * ((k + 1) % 2)))
    return places


def clouds():
    folder = os.path.join(RES, "skeleton", "ui", "citycloud")
    sheet(folder, 128, 64, [("cloud", 0, 0, 128, 64)], puff(128, 64))
    bones, slots, skin, bone_keys = [{"name": "root"}], [], {}, {}
    for i, (x, y, scale) in enumerate(cloud_places()):
        name = "cloud%d" % (i + 1)
        bones.append({"name": name, "parent": "root", "x": round(x, 1), "y": round(y, 1), "scaleX": scale,
                      "scaleY": scale})
        slots.append({"name": name, "bone": name, "attachment": "cloud"})
        skin[name] = {"cloud": {"width": 480, "height": 240}}
        # Out and back along x; every cloud its own way and reach.
        reach = 40 + 20 * (i % 3)
        sign = 1 if i % 2 == 0 else -1
        bone_keys[name] = {"translate": [{"time": 0, "x": 0, "y": 0},
                                         {"time": CLOUD_SECONDS / 2, "x": sign * reach, "y": 6 * (i % 2)},
                                         {"time": CLOUD_SECONDS, "x": 0, "y": 0}]}
    skeleton_json(folder, "citycloud", bones, slots, skin, {"animation": {"bones": bone_keys}})


def main():
    surface()
    clouds()


if __name__ == "__main__":
    main()
