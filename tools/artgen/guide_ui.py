#!/usr/bin/env python3
"""Writes the tutorial's overlays: the step layout res/ui/guild/guild_background
(the four mask panels round the hole imgTarget, the hand container ndHand with
the hand imgHand pointing down at its origin, and the touch area above the
hole), the light frame guild_lightframe, their pictures, and the placeholder
skeletons skeleton/ui/guidehalo (a looping glow) and skeleton/ui/btopen (a
short burst, "Effect"). The files are committed; this runs again only when the
art changes."""

import json
import os

from activity_ui import write_layout
from city_upgrade_ui import node, panel
from pngfile import write_rects_png
from skeletons import atlas

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
W, H = 1136, 640
DARK = [0, 0, 0]


def pictures():
    out = os.path.join(RES, "ui", "guild")
    os.makedirs(out, exist_ok=True)
    # The hand: a finger over a palm, tip at the bottom middle.
    write_rects_png(os.path.join(out, "hand.png"), 40, 56,
                    [(15, 24, 10, 32, (255, 224, 190, 255), True), (6, 0, 28, 28, (255, 224, 190, 255), True)])
    write_rects_png(os.path.join(out, "frame.png"), 24, 24,
                    [(0, 0, 24, 24, (255, 220, 80, 255), True), (4, 4, 16, 16, (0, 0, 0, 0), False)])


def hole_image(name, **more):
    n = {"type": "ImageView", "name": name, "position": [0, 0], "anchor": [0, 0], "image": "",
         "ignoreContentSize": False, "size": [100, 100], "touchEnabled": True, "swallowTouches": True}
    n.update(more)
    return n


def background():
    """Centre frame: the root is placed with its origin at the screen centre."""
    mask = lambda name: panel(name, 0, 0, 10, 10, DARK, 150, anchor=[0, 0], touchEnabled=True,
                              swallowTouches=True)
    # The mask dims the whole screen round the hole on purpose.
    children = [
        node("#maskNode", overlap=True,
             children=[mask("#maskLeft"), mask("#maskRight"), mask("#maskTop"), mask("#maskBottom")]),
        hole_image("#imgTarget"),
        node("#ndHand", children=[{"type": "ImageView", "name": "#imgHand", "position": [0, 0],
                                   "anchor": [0.5, 0], "image": "ui/guild/hand.png"}]),
        {"type": "Layout", "name": "#touchArea", "position": [0, 0], "size": [100, 100], "anchor": [0, 0],
         "touchEnabled": True, "swallowTouches": False},
    ]
    write_layout("guild/guild_background", [W, H],
                 {"type": "Layer", "name": "guild_background", "size": [W, H], "children": children})


def lightframe():
    children = [
        {"type": "ImageView", "name": "#imgTarget", "position": [0, 0], "anchor": [0.5, 0.5],
         "image": "ui/guild/frame.png", "scale9": True, "capInsets": [6, 6, 12, 12], "ignoreContentSize": False,
         "size": [100, 100]},
        {"type": "ImageView", "name": "#imgHand", "position": [0, 0], "anchor": [0.5, 0],
         "image": "ui/guild/hand.png"},
    ]
    write_layout("guild/guild_lightframe", [W, H], node("guild_lightframe", children=children))


def skeleton(folder, colour, animations):
    out = os.path.join(RES, "skeleton", "ui", folder)
    os.makedirs(out, exist_ok=True)
    write_rects_png(os.path.join(out, "skeleton.png"), 32, 32, [(0, 0, 32, 32, colour, True)])
    atlas(os.path.join(out, "skeleton.atlas"), 32, 32, [("glow", 0, 0, 32, 32)])
    data = {
        "skeleton": {"hash": folder, "width": 64, "height": 64},
        "bones": [{"name": "root"}, {"name": "glow", "parent": "root"}],
        "slots": [{"name": "glow", "bone": "glow", "attachment": "glow"}],
        "skins": {"default": {"glow": {"glow": {"width": 64, "height": 64}}}},
        "animations": animations,
    }
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(data, f, indent="\t")
        f.write("\n")


def main():
    pictures()
    background()
    lightframe()
    pulse = {"bones": {"glow": {"scale": [{"time": 0, "x": 0.8, "y": 0.8}, {"time": 0.5, "x": 1.1, "y": 1.1},
                                          {"time": 1, "x": 0.8, "y": 0.8}]}},
             "slots": {"glow": {"color": [{"time": 0, "color": "ffffff60"}, {"time": 0.5, "color": "ffffffc0"},
                                          {"time": 1, "color": "ffffff60"}]}}}
    skeleton("guidehalo", (255, 240, 120, 200), {"animation": pulse})
    burst = {"bones": {"glow": {"scale": [{"time": 0, "x": 0.2, "y": 0.2}, {"time": 0.5, "x": 2, "y": 2}]}},
             "slots": {"glow": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.5, "color": "ffffff00"}]}}}
    skeleton("btopen", (255, 200, 60, 255), {"Effect": burst})


if __name__ == "__main__":
    main()
