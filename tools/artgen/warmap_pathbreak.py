#!/usr/bin/env python3
"""Writes the roadblock marker's and the roadblock hint's layouts and the
marker's placeholder skeleton:

- res/ui/campaign_battle/nation/pathbreak: the tap area lyIcon (sized by the
  marker from its template) holding the skeleton's holder ndIcon;
- res/skeleton/war/pathbreak (animation "idle"): a dark keep drawn from its
  foot, the picture the marker plays at the template's offsets;
- res/ui/campaign_battle/nation/hint_pathbreak: the tooltip's parts, each a
  tagged child of panel_hint stacked from the bottom: name, level and enemy
  teams, description, the reward slots ndDrop_1 to ndDrop_4 and the attack
  button btDispatch.

Everything is fixed data; the files are committed and this runs again only
when they change."""

import json
import os

from citybattle_result import button, node, panel, slot, text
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


GOLD = (255, 214, 60)
HINT_W = 340
ROW_W = 320
DROP_SLOTS = 4


def hint():
    plain = lambda name, pos, value, size=16, colour=(240, 236, 220): text(name, pos, value, size, colour,
                                                                           anchor=(0, 0.5))
    drops = [slot("#ndDrop_%d" % k, (34 + 72 * (k - 1), 34)) for k in range(1, DROP_SLOTS + 1)]
    rows = [
        ("rowName", 1, 30, [plain("#lbName", (0, 15), "", 20, GOLD)]),
        ("rowEnemy", 2, 24, [plain("#labelEnemyLv", (0, 12), "等级 {1}", 16),
                             plain("#labelEnemyNum", (150, 12), "敌军 {1} 队", 16)]),
        ("rowDesc", 3, 44, [dict(plain("#lbDesc", (0, 22), "", 15, (200, 200, 200)), areaSize=[ROW_W, 44],
                                 vAlign="center")]),
        ("rowDropTitle", 4, 20, [plain("dropTitle", (0, 10), "击败奖励", 15, GOLD)]),
        ("rowDrop", 5, 68, drops),
        ("rowButton", 6, 48, [button("#btDispatch", (ROW_W / 2, 24), "进攻", (140, 44), (170, 60, 50))]),
    ]
    gap, margin = 6, 10
    height = margin * 2 + sum(h for _, _, h, _ in rows) + gap * (len(rows) - 1)
    children = [panel("image_bg", (0, 0), (HINT_W, height), (24, 28, 40), 235, sizePercent=[1, 1])]
    y = height - margin
    for name, tag, h, kids in rows:
        y -= h
        children.append(dict(panel(name, (10, y), (ROW_W, h), (0, 0, 0), 0, tag=tag), children=kids))
        y -= gap
    scene_write("nation/hint_pathbreak", (HINT_W, height), [
        node("Layout", "panel_hint", anchor=[0, 0.5], size=[HINT_W, height], children=children),
        node("Sprite", "sprite_arrow", image="res/ui/base/hint_arrow.png", anchor=[1, 0.5]),
    ])


def main():
    marker()
    hint()
    keep_skeleton()


if __name__ == "__main__":
    main()
