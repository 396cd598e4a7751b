#!/usr/bin/env python3
"""Writes the fief-site marker's layouts and their placeholder art:

- res/ui/campaign_battle/city_farm: the marker (tap area lyIcon with the
  icon holder ndIcon, the level holder ndLevel and the upgrade sign
  imgUpLv);
- res/ui/campaign_battle/nation/holycity_city_respoint: the income bubble
  (tap area collectContainer, tinted background collectBg, currency
  picture collectIcon; timeline "shake");
- res/ui/campaign_battle/nation/hint_holycity_leader: the fief hint, one
  rich-text label lbDesc in the tooltip panel;
- res/ui/campaign_battle/nation/bubble.png, the bubble's white ground (the
  marker tints it), and uplv.png, the upgrade sign.

The bubble's currency pictures "campaign/" + currency field + ".png" are
frames of warmap_art.py's campaign sheet. Everything is fixed data; the
files are committed and this runs again only when they change."""

import math
import os

from citybattle_result import node, panel, text
from pngfile import write_png
from warmap_art import draw
from warmap_scene import write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
NATION = os.path.join(ROOT, "res", "ui", "campaign_battle", "nation")
GREEN = (60, 220, 80, 255)


def marker():
    write("city_farm", (40, 40), [
        dict(panel("#lyIcon", (0, 0), (0, 0), (255, 255, 255), 0, touchEnabled=True), children=[
            node("Node", "#ndIcon"),
        ]),
        node("Node", "#ndLevel", (4, -8)),
        node("ImageView", "#imgUpLv", (32, 30), image="ui/campaign_battle/nation/uplv.png", anchor=[0.5, 0.5]),
    ])


def bubble():
    shake = [{"frame": f, "value": v, "ease": "sineInOut"} for f, v in ((0, 0), (6, -12), (12, 10), (18, -6),
                                                                         (24, 0), (60, 0))]
    write("nation/holycity_city_respoint", (44, 48), [
        dict(panel("#collectContainer", (-22, 0), (44, 48), (255, 255, 255), 0, touchEnabled=True), children=[
            node("ImageView", "#collectBg", (22, 26), image="ui/campaign_battle/nation/bubble.png",
                 anchor=[0.5, 0.5]),
            node("Node", "#collectIcon", (22, 28), scale=0.8),
        ]),
    ], {"frameRate": 30, "duration": 60, "animations": [{"name": "shake", "start": 0, "end": 60}],
        "tracks": [{"node": "#collectContainer", "property": "rotation", "keys": shake}]})


WIDTH = 300


def hint():
    height = 60
    children = [
        panel("image_bg", (0, 0), (WIDTH, height), (24, 28, 40), 235, sizePercent=[1, 1]),
        text("#lbDesc", (12, height / 2), "", 18, anchor=(0, 0.5), tag=1),
    ]
    write("nation/hint_holycity_leader", (WIDTH, height), [
        node("Layout", "panel_hint", anchor=[0, 0.5], size=[WIDTH, height], children=children),
        node("Sprite", "sprite_arrow", image="res/ui/base/hint_arrow.png", anchor=[1, 0.5]),
    ])


def bubble_ground(u, v):
    # A round bubble with a small tail at the bottom, white for the tint.
    d = math.hypot(u - 0.5, (v - 0.44) * 1.1) * 2
    if d <= 0.84:
        return (255, 255, 255, 255) if d < 0.76 else (150, 150, 150, 255)
    if v > 0.8 and abs(u - 0.5) < (1 - v) * 0.9:
        return (255, 255, 255, 255)
    return None


def arrow(u, v):
    if v < 0.5 and abs(u - 0.5) < v:
        return GREEN
    if v >= 0.5 and 0.3 < u < 0.7:
        return GREEN
    return None


def art():
    write_png(os.path.join(NATION, "bubble.png"), 40, 44, draw(40, 44, [(0, 0, 40, 44, bubble_ground)]))
    write_png(os.path.join(NATION, "uplv.png"), 16, 20, draw(16, 20, [(0, 0, 16, 20, arrow)]))


def main():
    marker()
    bubble()
    hint()
    art()


if __name__ == "__main__":
    main()
