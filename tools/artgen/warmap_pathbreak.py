#!/usr/bin/env python3
"""Writes the roadblock marker's layout and its placeholder skeleton:

- res/ui/campaign_battle/nation/pathbreak: the tap area lyIcon (sized by the
  marker from its template) holding the skeleton's holder ndIcon;
- res/skeleton/war/pathbreak (animation "idle"): a dark keep drawn from its
  foot, the picture the marker plays at the template's offsets.

Everything is fixed data; the files are committed and this runs again only
when they change."""

import json
import os

from citybattle_result import node, panel
from pngfile import write_png
from skeletons import atlas
from warmap_art import castle, draw
from warmap_scene import write as scene_write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")

# The keep's picture: its foot's centre is the skeleton's origin.
KEEP_W, KEEP_H = 72, 72


def marker():
    scene_write("nation/pathbreak", (KEEP_W, KEEP_H), [
        dict(panel("#lyIcon", (0, 0), (0, 0), (255, 255, 255), 0, touchEnabled=True), children=[
            node("Node", "#ndIcon"),
        ]),
    ])


def keep_skeleton():
    out = os.path.join(RES, "skeleton", "war", "pathbreak")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "skeleton.png"), KEEP_W, KEEP_H,
              draw(KEEP_W, KEEP_H, [(0, 0, KEEP_W, KEEP_H, castle((96, 70, 96, 255), (40, 26, 44, 255)))]))
    atlas(os.path.join(out, "skeleton.atlas"), KEEP_W, KEEP_H, [("keep", 0, 0, KEEP_W, KEEP_H)])
    tint = "ffffff"
    doc = {
        "skeleton": {"hash": "pathbreak", "width": KEEP_W, "height": KEEP_H},
        "bones": [{"name": "root"}, {"name": "keep", "parent": "root", "y": KEEP_H / 2}],
        "slots": [{"name": "keep", "bone": "keep", "attachment": "keep"}],
        "skins": {"default": {"keep": {"keep": {"width": KEEP_W, "height": KEEP_H}}}},
        "animations": {"idle": {
            "slots": {"keep": {"color": [{"time": 0, "color": tint + "ff"}, {"time": 1, "color": "c8b4ffff"},
                                         {"time": 2, "color": tint + "ff"}]}},
            "bones": {"keep": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1.04, "y": 1.04},
                                         {"time": 2, "x": 1, "y": 1}]}},
        }},
    }
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(doc, f, indent="\t")
        f.write("\n")


def main():
    marker()
    keep_skeleton()


if __name__ == "__main__":
    main()
