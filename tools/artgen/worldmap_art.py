#!/usr/bin/env python3
"""Writes the placeholder art of the world map scene:

- res/cloud.png: a 64-pixel cloud, clear at the centre and opaque from the rim
  out (also the fog brush);
- res/worldmap/player: the avatar, Move and Stand in eight directions (a
  rider with a pennant pointing the way), "sound" events while moving;
- res/worldmap/cursor: the tap cursor, TapNor, TapErr and TapObj;
- res/skeleton/ui/maptarget/above and below: the target marker;
- res/skeleton/ui/maparrow: the arrow towards the target, pointing down;
- res/icon/worldmap/obstacle: tree, rock and big rock; res/worldmap/treasure:
  the three box pictures.

Everything is computed (no random numbers); the files are committed and
this runs again only when the art changes."""

import json
import math
import os
import struct

from pngfile import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")

DIRECTIONS = {"Right": 0, "RightUp": 45, "Up": 90, "LeftUp": 135, "Left": 180, "LeftDown": 225, "Down": 270,
              "RightDown": 315}


def picture(path, width, height, colour_at):
    """colour_at(x, y) -> (r, g, b, a), y from the top."""
    rows = []
    for y in range(height):
        rows.append(b"".join(struct.pack("4B", *colour_at(x + 0.5, y + 0.5)) for x in range(width)))
    write_png(path, width, height, rows)


def clear():
    return (0, 0, 0, 0)


def cloud():
    # One picture serves the area clouds and the fog brush: clear inside
    # 0.55 of the radius, opaque from the rim out to the corners (the brush
    # multiplies the fog by its alpha, so opaque is "no effect" there).
    def at(x, y):
        d = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 32
        lump = 0.04 * math.sin(5 * math.atan2(y - 32, x - 32))
        a = min(max((d + lump - 0.55) / 0.45, 0), 1)
        return (235, 238, 245, int(round(255 * a)))
    picture(os.path.join(RES, "cloud.png"), 64, 64, at)


def sheet(folder, width, height, regions, colour_at):
    """regions: (name, x, y, w, h) from the top-left; one picture, one atlas."""
    os.makedirs(folder, exist_ok=True)
    picture(os.path.join(folder, "skeleton.png"), width, height, colour_at)
    lines = ["", "skeleton.png", "size: %d,%d" % (width, height), "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for name, x, y, w, h in regions:
        lines += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    with open(os.path.join(folder, "skeleton.atlas"), "w") as f:
        f.write("\n".join(lines) + "\n")


def skeleton_json(folder, name, bones, slots, skin, animations, events=None):
    doc = {"skeleton": {"hash": name, "width": 64, "height": 64}, "bones": bones, "slots": slots,
           "skins": {"default": skin}, "animations": animations}
    if events:
        doc["events"] = events
    with open(os.path.join(folder, "skeleton.json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def player():
    folder = os.path.join(RES, "worldmap", "player")
    # A horse and rider seen from above, 48 x 64; a head 32; a pennant 40 x 16 pointing right.

    def at(x, y):
        if x < 48:
            if ((x - 24) / 22) ** 2 + ((y - 32) / 30) ** 2 <= 1:
                rim = ((x - 24) / 22) ** 2 + ((y - 32) / 30) ** 2 > 0.8
                if rim:
                    return (40, 30, 20, 255)
                return (150, 95, 55, 255) if y > 26 else (60, 90, 200, 255)
            return clear()
        if x < 80:
            d = math.hypot(x - 64, y - 16)
            if d <= 14:
                return (60, 40, 30, 255) if d > 12 else (240, 205, 160, 255)
            return clear()
        if y < 16:
            if abs(y - 8) <= 8 * (1 - (x - 80) / 40):
                return (250, 210, 40, 255)
        return clear()
    sheet(folder, 128, 64, [("body", 0, 0, 48, 64), ("head", 48, 0, 32, 32), ("pennant", 80, 0, 40, 16)], at)
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 32},
             {"name": "head", "parent": "body", "y": 28}, {"name": "pennant", "parent": "body"}]
    slots = [{"name": "pennant", "bone": "pennant", "attachment": "pennant"},
             {"name": "body", "bone": "body", "attachment": "body"},
             {"name": "head", "bone": "head", "attachment": "head"}]
    skin = {"body": {"body": {"width": 48, "height": 64}}, "head": {"head": {"width": 32, "height": 32}},
            "pennant": {"pennant": {"x": 44, "width": 40, "height": 16}}}
    animations = {}
    for name, angle in DIRECTIONS.items():
        point = {"rotate": [{"time": 0, "angle": angle}]}
        animations["Stand" + name] = {"bones": {"pennant": point}}
        animations["Move" + name] = {
            "bones": {"pennant": point,
                      "body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.2, "x": 0, "y": 5},
                                             {"time": 0.4, "x": 0, "y": 0}]}},
            "events": [{"time": 0.2, "name": "sound"}]}
    skeleton_json(folder, "worldmapplayer", bones, slots, skin, animations, {"sound": {}})


def ring_at(size, width):
    def at(x, y):
        d = math.hypot(x - size / 2, y - size / 2)
        return (255, 255, 255, 255) if size / 2 - width <= d <= size / 2 else clear()
    return at


def pulse(colour, loops=1):
    keys = [{"time": 0, "x": 0.3, "y": 0.3}, {"time": 0.5 * loops, "x": 1.2, "y": 1.2}]
    return {"bones": {"ring": {"scale": keys}},
            "slots": {"ring": {"color": [{"time": 0, "color": colour + "ff"},
                                         {"time": 0.5 * loops, "color": colour + "00"}]}}}


def cursor():
    folder = os.path.join(RES, "worldmap", "cursor")
    sheet(folder, 48, 48, [("ring", 0, 0, 48, 48)], ring_at(48, 6))
    skeleton_json(folder, "worldmapcursor", [{"name": "root"}, {"name": "ring", "parent": "root"}],
                  [{"name": "ring", "bone": "ring", "attachment": "ring"}],
                  {"ring": {"ring": {"width": 48, "height": 48}}},
                  {"TapNor": pulse("ffffff"), "TapErr": pulse("ff4040"), "TapObj": pulse("ffd040")})


def target():
    above = os.path.join(RES, "skeleton", "ui", "maptarget", "above")

    def pin(x, y):
        if math.hypot(x - 12, y - 10) <= 9:
            return (230, 60, 60, 255) if math.hypot(x - 12, y - 10) > 4 else (255, 255, 255, 255)
        if 19 <= y <= 32 and abs(x - 12) <= (32 - y) * 0.6:
            return (200, 40, 40, 255)
        return clear()
    sheet(above, 24, 32, [("pin", 0, 0, 24, 32)], pin)
    skeleton_json(above, "maptargetabove", [{"name": "root"}, {"name": "pin", "parent": "root", "y": 24}],
                  [{"name": "pin", "bone": "pin", "attachment": "pin"}], {"pin": {"pin": {"width": 24, "height": 32}}},
                  {"animation": {"bones": {"pin": {"translate": [{"time": 0, "x": 0, "y": 0},
                                                                 {"time": 0.5, "x": 0, "y": 8},
                                                                 {"time": 1, "x": 0, "y": 0}]}}}})
    below = os.path.join(RES, "skeleton", "ui", "maptarget", "below")

    def flat(x, y):
        d = math.hypot((x - 24) / 24, (y - 12) / 12)
        return (230, 60, 60, 200) if 0.7 <= d <= 1 else clear()
    sheet(below, 48, 24, [("ring", 0, 0, 48, 24)], flat)
    skeleton_json(below, "maptargetbelow", [{"name": "root"}, {"name": "ring", "parent": "root"}],
                  [{"name": "ring", "bone": "ring", "attachment": "ring"}],
                  {"ring": {"ring": {"width": 48, "height": 24}}},
                  {"animation": {"bones": {"ring": {"scale": [{"time": 0, "x": 0.8, "y": 0.8},
                                                              {"time": 0.5, "x": 1.1, "y": 1.1},
                                                              {"time": 1, "x": 0.8, "y": 0.8}]}}}})


def arrow():
    folder = os.path.join(RES, "skeleton", "ui", "maparrow")

    def at(x, y):  # pointing down (y from the top grows downwards)
        if y < 14:
            return (250, 200, 40, 255) if abs(x - 16) <= 5 else clear()
        if abs(x - 16) <= (32 - y) * 0.9:
            return (250, 170, 30, 255)
        return clear()
    sheet(folder, 32, 32, [("arrow", 0, 0, 32, 32)], at)
    skeleton_json(folder, "maparrow", [{"name": "root"}, {"name": "arrow", "parent": "root", "y": -70}],
                  [{"name": "arrow", "bone": "arrow", "attachment": "arrow"}],
                  {"arrow": {"arrow": {"width": 32, "height": 32}}},
                  {"animation": {"bones": {"arrow": {"translate": [{"time": 0, "x": 0, "y": 0},
                                                                   {"time": 0.4, "x": 0, "y": -10},
                                                                   {"time": 0.8, "x": 0, "y": 0}]}}}})


def obstacles():
    def tree(x, y):
        if math.hypot(x - 24, y - 22) <= 20:
            shade = 30 if (x + y) % 9 < 3 else 0
            return (40 + shade, 120 + shade, 50, 255)
        if 40 <= y and abs(x - 24) <= 4:
            return (110, 75, 40, 255)
        return clear()
    picture(os.path.join(RES, "icon", "worldmap", "obstacle", "tree.png"), 48, 56, tree)

    def rock(w, h):
        def at(x, y):
            d = math.hypot((x - w / 2) / (w / 2), (y - h * 0.6) / (h * 0.45))
            if d > 1:
                return clear()
            g = int(150 - 50 * d + (20 if y < h * 0.45 else 0))
            return (g, g, g + 8, 255)
        return at
    picture(os.path.join(RES, "icon", "worldmap", "obstacle", "rock.png"), 32, 24, rock(32, 24))
    picture(os.path.join(RES, "icon", "worldmap", "obstacle", "bigrock.png"), 120, 80, rock(120, 80))


def boxes():
    for n, (lid, body) in enumerate([((200, 150, 60), (140, 90, 40)), ((230, 200, 70), (170, 120, 40)),
                                     ((120, 170, 230), (70, 100, 160))], start=1):
        def at(x, y, lid=lid, body=body):
            if not (4 <= x <= 44 and 6 <= y <= 38):
                return clear()
            if abs(x - 24) <= 3 and 14 <= y <= 24:
                return (250, 230, 120, 255)
            if x < 6 or x > 42 or y < 8 or y > 36:
                return (60, 40, 20, 255)
            return lid + (255,) if y < 18 else body + (255,)
        picture(os.path.join(RES, "worldmap", "treasure", "box%d.png" % n), 48, 40, at)


def main():
    cloud()
    player()
    cursor()
    target()
    arrow()
    obstacles()
    boxes()


if __name__ == "__main__":
    main()
