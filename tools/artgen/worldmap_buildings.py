#!/usr/bin/env python3
"""Placeholder art of the world map's buildings and heroes: one picture per
building kind of the sample map (with the outpost's held and opened looks),
the walking skeleton of every hero template (the shipped walker under the
sixteen "Move"/"Stand" direction names) and the grey fallback war/0, and
the secret door's and the capture's particles (the shipped sparkle). Run
from anywhere; the files are committed."""

import json
import math
import os
import re
import struct

from pngfile import write_png, write_rects_png
from skeletons import figure

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")

# kind: (width, height, wall colour, roof colour)
KINDS = {
    "playerfort": (192, 160, (150, 140, 130, 255), (170, 60, 50, 255)),
    "outpost": (96, 96, (120, 100, 80, 255), (90, 60, 40, 255)),
    "respoint": (96, 80, (200, 170, 60, 255), (120, 90, 30, 255)),
    "bootcamp": (128, 96, (140, 120, 90, 255), (60, 90, 150, 255)),
    "brush": (128, 96, (110, 130, 80, 255), (150, 40, 40, 255)),
    "attrschool": (128, 112, (200, 190, 170, 255), (70, 60, 140, 255)),
    "transfer": (96, 64, (90, 90, 120, 255), (120, 200, 240, 255)),
    "portal": (80, 80, (80, 60, 110, 255), (180, 120, 240, 255)),
    "plot": (80, 72, (150, 150, 150, 255), (100, 100, 100, 255)),
    "switch": (64, 48, (120, 110, 90, 255), (200, 180, 60, 255)),
    "monster": (80, 64, (90, 50, 40, 255), (40, 30, 30, 255)),
    "secretdoor": (64, 64, (70, 70, 60, 255), (20, 20, 20, 255)),
}


def building(name, w, h, wall, roof, flag=None):
    rects = [(w // 8, h // 3, w * 3 // 4, h * 2 // 3, wall, True), (0, 0, w, h // 3 + 2, roof, True),
             (w * 3 // 8, h * 2 // 3, w // 4, h // 3, (50, 40, 30, 255), True)]
    if flag:
        rects += [(w // 2 - 1, 0, 3, h // 3, (60, 60, 60, 255), False), (w // 2 + 2, 0, w // 4, h // 6, flag, True)]
    write_rects_png(os.path.join(RES, "worldmap", "building", name + ".png"), w, h, rects)


def hero_walks():
    """The war walker of each hero template: its walkid, else its resid (the
    world map's hero train has no fallback)."""
    folder = os.path.join(RES, "..", "config", "heros")
    walks = set()
    for name in os.listdir(folder):
        if name == "schema.json":
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            fields = dict(re.findall(r"^\s*(walkid|resid) = (\d+),", f.read(), re.M))
        walk = fields.get("walkid", fields.get("resid"))
        if walk:
            walks.add(walk)
    return sorted(walks)


def write_walker(out, skeleton):
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(skeleton, f, separators=(",", ":"), sort_keys=True)
        f.write("\n")


def heroes():
    walker = os.path.join(RES, "skeleton", "walker")
    with open(os.path.join(walker, "skeleton.json")) as f:
        skeleton = json.load(f)
    anims = skeleton["animations"]
    for d in ("LeftUp", "Up", "Left", "LeftDown", "RightUp", "Right", "Down", "RightDown"):
        anims["Move" + d] = anims["walk"]
        anims["Stand" + d] = anims["idle"]
    for hero in hero_walks():
        out = os.path.join(RES, "skeleton", "war", hero)
        write_walker(out, skeleton)
        for name in ("skeleton.png", "skeleton.atlas"):
            with open(os.path.join(walker, name), "rb") as src, open(os.path.join(out, name), "wb") as dst:
                dst.write(src.read())
    # The war map's fallback for a hero without a walker: the same bones and
    # animations in grey.
    out = os.path.join(RES, "skeleton", "war", "0")
    fallback = figure(out, "war0", (130, 130, 140, 255), (200, 200, 200, 255),
                      {"name": "anchor_top", "parent": "head", "x": 16})
    fallback["events"] = skeleton["events"]
    fallback["animations"] = anims
    write_walker(out, fallback)


def particles():
    """The secret door's glow and the capture sparks: the shipped sparkle."""
    src = os.path.join(RES, "particles", "sparkle.plist")
    for name in ("secret", "capture"):
        with open(src, "rb") as f, open(os.path.join(RES, "particles", name + ".plist"), "wb") as out:
            out.write(f.read())


def main():
    for kind, (w, h, wall, roof) in KINDS.items():
        building(kind, w, h, wall, roof)
    w, h, wall, roof = KINDS["outpost"]
    building("outpost_flag", w, h, wall, roof, flag=(200, 40, 40, 255))
    building("outpost_open", w, h, (90, 90, 90, 255), (60, 60, 60, 255))
    heroes()
    particles()


if __name__ == "__main__":
    main()
