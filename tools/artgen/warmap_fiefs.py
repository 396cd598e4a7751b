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
- res/ui/city/city_building_w: the private-building panel (close button,
  picture, description, level, effect lines upgradeEffect_1 and _2, the
  price ndCost with its currency picture, the title's verdict, the highest
  level note, the upgrade button and the become-lord note and button);
- res/ui/campaign_battle/nation/bubble.png, the bubble's white ground (the
  marker tints it), and uplv.png, the upgrade sign.

The bubble's currency pictures "campaign/" + currency field + ".png" are
frames of warmap_art.py's campaign sheet. Everything is fixed data; the
files are committed and this runs again only when they change."""

import json
import math
import os

from citybattle_result import button, node, panel, text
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


GOLD = (255, 214, 60)
GREEN_TEXT = (120, 230, 120)
RED_TEXT = (234, 80, 60)
GREY = (200, 200, 200)


def write_ui(name, size, children):
    doc = {"version": 1, "size": list(size), "root": node("Node", os.path.basename(name), children=children)}
    path = os.path.join(ROOT, "res", "ui", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def personal():
    # Centred on the origin, as the secondary popups stand.
    x0, y0, w, h = -280, -210, 560, 420
    cx = x0 + w / 2
    close = button("#btClose", (x0 + w - 30, y0 + h - 30), "X", (44, 44), (120, 50, 50))
    write_ui("city/city_building_w", (w, h), [
        panel("bg", (x0, y0), (w, h), (30, 34, 48), 245),
        panel("titleBg", (x0, y0 + h - 60), (w, 60), (50, 56, 78), 255),
        text("#lbLevel", (cx, y0 + h - 30), "{1} Lv.{2}/{3}", 24, GOLD),
        close,
        panel("iconBg", (x0 + 30, y0 + 230), (100, 100), (44, 50, 70), 255),
        node("Node", "#ndIcon", (x0 + 80, y0 + 280), scale=1.5),
        text("#labelFunction", (x0 + 150, y0 + 300), "", 20, anchor=(0, 0.5)),
        node("Node", "#upgradeEffect_1", (x0 + 150, y0 + 262)),
        node("Node", "#upgradeEffect_2", (x0 + 150, y0 + 230)),
        panel("line", (x0 + 30, y0 + 205), (w - 60, 2), (90, 96, 120), 255),
        dict(node("Node", "#ndCost", (cx, y0 + 170)), children=[
            text("costTitle", (-70, 0), "消耗", 20, GREY),
            node("Node", "#currency", (-30, 0), scale=0.6),
            text("#lbCostVal", (-8, 0), "", 22, anchor=(0, 0.5)),
        ]),
        text("#lbMaxLevel", (cx, y0 + 170), "已达到最高等级", 22, GOLD),
        text("#lbWorkMatch", (cx, y0 + 130), "当前爵位可以继续升级", 20, GREEN_TEXT),
        text("#lbWorkNotMatch", (cx, y0 + 130), "爵位等级不足，无法继续升级", 20, RED_TEXT),
        text("#lbNotCountry", (cx, y0 + 150), "该城市不属于本国，无法成为领主", 20, RED_TEXT),
        text("#lbBecome", (cx, y0 + 150), "成为该城领主后即可建造私人建筑", 20, GREY),
        button("#btUpgrade", (cx, y0 + 60), "升 级", (180, 56), (60, 130, 80)),
        button("#btBecome", (cx, y0 + 60), "成为领主", (180, 56), (150, 110, 40)),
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
    personal()
    art()


if __name__ == "__main__":
    main()
