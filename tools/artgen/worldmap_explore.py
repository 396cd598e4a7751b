#!/usr/bin/env python3
"""Writes the exploration map's placeholders and layouts: the picture of map 1
(res/icon/exploremap/1.jpg, 640 x 440), its two region masks (mask1, mask2:
opaque where the region lies, clear elsewhere), the chest, the explore-point
dot skeleton (res/skeleton/ui/holyminimap_dots, looping "effect1"); the
layouts of the exploration map, its monster marker, the treasure-box
confirmation and its entry, the reward choice and its cell, and the older
exploration and treasure hints; the big-chest reward of map 1
(config/worldmap/explorereward/1) and four sample treasure boxes
(config/worldmap/maptreasureconst/1001 to 1003 and 1007).

The exploration rows of map 1, its explore points and chest rows are the
sample map's (tools/artgen/worldmap_sample.py). Everything is computed; the
files are committed and this runs again only when the art changes."""

import math
import os

from jpegfile import write_jpeg
from luatable import lua
from pngfile import write_png
from worldmap_art import RES, ROOT, clear, sheet, skeleton_json
from worldmap_guard import button, layout, panel, text, write_json

CONFIG = os.path.join(ROOT, "config", "worldmap")
ICONS = os.path.join(RES, "icon", "exploremap")
WHITE, GOLD, GREEN, RED, GREY = (240, 240, 240), (240, 196, 90), (120, 220, 120), (255, 120, 100), (200, 200, 200)

MAP_W, MAP_H = 640, 440
# Regions of map 1 as ellipses in picture pixels from the top-left: centre and radii.
REGIONS = [(190, 210, 175, 160), (460, 250, 170, 150)]


def in_region(k, x, y):
    cx, cy, rx, ry = REGIONS[k]
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def map_block(bx, by):
    # Fields, a river and two hills in 8 x 8 blocks: enough to tell grey from colour.
    x, y = bx * 8 + 4, by * 8 + 4
    river = abs(y - (220 + 60 * math.sin(x / 90))) < 14
    hill = math.hypot(x - 150, y - 120) < 60 or math.hypot(x - 500, y - 330) < 70
    if river:
        return (60, 120, 210)
    if hill:
        return (150, 120, 70)
    return (90, 170, 70) if (bx // 5 + by // 5) % 2 else (110, 185, 80)


def mask(k):
    rows = []
    for y in range(MAP_H):
        row = bytearray()
        for x in range(MAP_W):
            row += bytes((255, 255, 255, 255) if in_region(k, x, y) else (0, 0, 0, 0))
        rows.append(bytes(row))
    write_png(os.path.join(ICONS, "mask%d.png" % (k + 1)), MAP_W, MAP_H, rows)


def chest():
    w, h = 96, 80
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            body = 6 <= x < 90 and 24 <= y < 76
            lid = 10 <= x < 86 and 6 <= y < 26
            lock = 42 <= x < 54 and 28 <= y < 44
            band = 46 <= y < 52
            rim = body and (x < 10 or x >= 86 or y >= 72)
            if lock:
                c = (250, 225, 110, 255)
            elif lid:
                c = (200, 150, 50, 255) if (y < 10 or x < 14 or x >= 82) else (150, 90, 40, 255)
            elif body and (band or rim):
                c = (220, 170, 60, 255)
            elif body:
                c = (130, 75, 35, 255)
            else:
                c = (0, 0, 0, 0)
            row += bytes(c)
        rows.append(bytes(row))
    write_png(os.path.join(ICONS, "chest.png"), w, h, rows)


def dot_pixel(x, y):
    d = math.hypot(x - 23.5, y - 23.5)
    if d <= 10:
        return (255, 230, 80, 255)
    if 16 <= d <= 22:
        return (255, 200, 60, 200)
    return clear()


def dots():
    folder = os.path.join(RES, "skeleton", "ui", "holyminimap_dots")
    sheet(folder, 48, 48, [("dot", 0, 0, 48, 48)], dot_pixel)
    bones = [{"name": "root"}, {"name": "dot", "parent": "root"}]
    pulse = [{"time": 0, "x": 0.8, "y": 0.8}, {"time": 0.5, "x": 1.2, "y": 1.2}, {"time": 1, "x": 0.8, "y": 0.8}]
    skeleton_json(folder, "holyminimap_dots", bones, [{"name": "dot", "bone": "dot", "attachment": "dot"}],
                  {"dot": {"dot": {"width": 48, "height": 48}}},
                  {"effect1": {"bones": {"dot": {"scale": pulse}}}})


def reward_slot(k):
    # Three to a row, two rows; a list under six stands 30 right of these.
    x = 10 + ((k - 1) % 3) * 86
    y = 110 - ((k - 1) // 3) * 90
    return panel("#nditem_%d" % k, (x, y), (80, 80), [
        dict(type="ImageView", name="#itemQuality", image="ui/bag/item_frame.png", position=[40, 40], scale=0.8),
        dict(type="Node", name="#ndicon", position=[40, 40]),
        text("#lbnum", (74, 6), "", 16, WHITE, anchor=(1, 0), outline=[0, 0, 0]),
    ])


def exploremap():
    w, h = 1000, 600
    map_at = (-150, 0)
    right = [
        dict(type="Node", name="#ndBox", position=[330, 170]),
        dict(type="Node", name="#ndBoxBonus", position=[330, 170]),
        text("#boxtitle", (330, 96), "探索完成奖励", 20, GOLD, anchor=(0.5, 0.5)),
        panel("#ndshow", (172, -250), (316, 210), [reward_slot(k) for k in range(1, 7)], colour=(40, 46, 64),
              opacity=200),
    ]
    root = [
        panel("bg", (-w // 2, -h // 2), (w, h), colour=(24, 28, 40), opacity=245, touchEnabled=True),
        dict(type="Node", name="#ndRoot", position=[0, 0], children=[
            panel("mapframe", (map_at[0] - MAP_W // 2 - 6, map_at[1] - MAP_H // 2 - 6), (MAP_W + 12, MAP_H + 12),
                  colour=(90, 80, 60)),
            dict(type="Node", name="#ndMap", position=list(map_at)),
            dict(type="Node", name="#ndMapMask", position=list(map_at)),
            panel("#lyMap", (map_at[0] - MAP_W // 2, map_at[1] - MAP_H // 2), (MAP_W, MAP_H), touchEnabled=True),
            text("#lbDiscovery", (map_at[0], 255), "{1}  探索度：{2}/{3}", 24, GOLD, anchor=(0.5, 0.5)),
        ] + right),
        button("#btSwapLeft", (-485, 0), (28, 80), "<", "ui/city/btn_blue.png", 24),
        button("#btSwapRight", (185, 0), (28, 80), ">", "ui/city/btn_blue.png", 24),
        button("#btClose", (w // 2 - 28, h // 2 - 28), (40, 40), "X", "ui/city/btn_red.png", 20),
    ]
    return layout("map_exploremap", (w, h), root)


def minimap_node():
    return layout("holycity_minimap_node", (96, 110), [
        dict(type="Node", name="#ndhead", position=[0, 0]),
        panel("#lyFirstBlood", (14, 22), (40, 20), [text("", (20, 10), "首杀", 14, WHITE, anchor=(0.5, 0.5))],
              colour=(190, 40, 40)),
        text("#lbcankill", (0, -46), "可挑战", 18, GREEN, anchor=(0.5, 0.5), outline=[0, 0, 0]),
        text("#lbdeaddesc", (0, -46), "复活中", 16, GREY, anchor=(0.5, 0.5), outline=[0, 0, 0]),
        text("#lbdeadtime", (0, -66), "{1}", 16, RED, anchor=(0.5, 0.5), outline=[0, 0, 0]),
        panel("#pannel", (-40, -40), (80, 80), touchEnabled=True),
    ])


def stars(prefix, y):
    out = []
    for i in range(1, 4):
        out.append(dict(type="ImageView", name="#star_%d" % i, image="ui/bag/star.png", position=[12 + 24 * (i - 1), y]))
        if prefix:
            out.append(dict(type="ImageView", name="#starGray_%d" % i, image="ui/bag/star_gray.png",
                            position=[12 + 24 * (i - 1), y]))
    return out


def treasure_confirm():
    w, h = 620, 380
    return layout("map_treasure", (w, h), [
        panel("bg", (-w // 2, -h // 2), (w, h), colour=(24, 28, 40), opacity=245, touchEnabled=True),
        text("title", (0, 150), "宝箱奖励", 24, GOLD, anchor=(0.5, 0.5)),
        dict(type="Node", name="#ndItem", position=[0, 30]),
        dict(type="Node", name="#ndItemSpace", position=[130, 30]),
        dict(type="Node", name="#openCostType", position=[-24, -88], scale=0.6),
        text("#openCostValue", (0, -88), "", 20, WHITE, anchor=(0, 0.5)),
        text("#lbFree", (0, -88), "免费开启", 20, GREEN, anchor=(0.5, 0.5)),
        button("#btOpen", (0, -146), (160, 48), "开启", "ui/city/btn_green.png", 22),
        button("#btClose", (w // 2 - 28, h // 2 - 28), (40, 40), "X", "ui/city/btn_red.png", 20),
    ])


def treasure_node():
    return layout("map_treasurenode", (100, 150), [
        dict(type="ImageView", name="#itemQuality", image="ui/bag/item_frame.png", position=[0, 0], scale=0.9),
        dict(type="Node", name="#ndIcon", position=[0, 0]),
        text("#lbAmt", (40, -40), "", 16, WHITE, anchor=(1, 0), outline=[0, 0, 0]),
        text("#lbName", (0, -62), "", 17, WHITE, anchor=(0.5, 0.5)),
        panel("#lyStar", (-36, 42), (72, 24), stars(True, 12)),
    ])


def choose():
    w, h = 680, 480
    return layout("map_choose", (w, h), [
        panel("#bgccontent", (0, h // 2), (w, h), colour=(24, 28, 40), opacity=245, touchEnabled=True,
              anchor=[0.5, 1]),
        text("#labelDesc", (0, h // 2 - 30), "选择奖励", 24, GOLD, anchor=(0.5, 0.5)),
        panel("#tableView", (-300, -h // 2 + 15), (600, 390)),
        button("#btnClose", (w // 2 - 28, h // 2 - 28), (40, 40), "X", "ui/city/btn_red.png", 20),
    ])


def choose_node():
    return layout("map_choose_node", (150, 180), [
        dict(type="Node", name="#nodeDrop", position=[0, 0], children=[
            dict(type="ImageView", name="#bgquality", image="ui/bag/item_frame.png", position=[75, 112], scale=0.9),
            dict(type="Node", name="#nodeIcon", position=[75, 112]),
            text("#labelAmount", (115, 72), "", 16, WHITE, anchor=(1, 0), outline=[0, 0, 0]),
            text("#labelName", (75, 56), "", 17, WHITE, anchor=(0.5, 0.5)),
            dict(type="Node", name="#equipStar", position=[39, 165], children=stars(False, 0)),
            panel("#hintPanel", (30, 67), (90, 90), touchEnabled=True, swallowTouches=False),
            button("#btnChoose", (75, 22), (110, 36), "选择", "ui/city/btn_blue.png", 18),
        ]),
    ])


def hint_panel(name, size, parts):
    w, h = size
    bg = dict(type="Layout", name="image_bg", sizePercent=[1, 1], backgroundColourType="solid",
              backgroundColour=[24, 28, 40], backgroundOpacity=235)
    hint = dict(type="Layout", name="panel_hint", anchor=[0, 0.5], size=[w, h], children=[bg] + parts)
    arrow = dict(type="Sprite", name="sprite_arrow", image="res/ui/base/hint_arrow.png", anchor=[1, 0.5])
    return layout(name, size, [hint, arrow])


def hint_explore():
    return hint_panel("hint_holycity_minimap", (200, 160), [
        text("title", (12, 136), "探索奖励", 18, GOLD, tag=1),
        dict(type="Node", name="#nodeDrop", position=[12, 126], tag=2),
    ])


def hint_treasure():
    return hint_panel("hint_treasure", (240, 150), [
        panel("#nodeRes", (12, 64), (216, 76), [
            dict(type="Node", name="#nodeResIcon", position=[30, 38]),
            text("#labelRes", (66, 38), "内有大量{1}", 18, WHITE, anchor=(0, 0.5)),
        ], tag=1),
        panel("#nodeBox", (12, 64), (216, 76), [
            dict(type="ImageView", name="box", image="icon/exploremap/chest.png", position=[40, 38], scale=0.7),
            text("", (84, 38), "神秘宝箱", 18, WHITE, anchor=(0, 0.5)),
        ], tag=2),
        panel("buttons", (12, 8), (216, 48), [
            button("#btnGo", (56, 24), (100, 40), "前往", "ui/city/btn_blue.png"),
            button("#btnGet", (160, 24), (100, 40), "领取", "ui/city/btn_green.png"),
        ], tag=3),
    ])


def tables():
    return {
        "explorereward/1": {"dropList": [{"type": 1, "param": 1, "amount": 100}, {"type": 1, "param": 2, "amount": 2000},
                                         {"type": 4, "param": 101, "amount": 2}]},
        # Style 1 with several rewards: the player picks one.
        "maptreasureconst/1001": {"style": 1, "costType": 0, "costValue": 0,
                                  "droptype1": 1, "dropparam1": 2, "dropamount1": 800,
                                  "droptype2": 1, "dropparam2": 3, "dropamount2": 800,
                                  "droptype3": 4, "dropparam3": 101, "dropamount3": 1},
        # Style 2 with a price: every reward for 20 diamonds.
        "maptreasureconst/1002": {"style": 2, "costType": 1, "costValue": 20,
                                  "droptype1": 1, "dropparam1": 2, "dropamount1": 1500,
                                  "droptype2": 4, "dropparam2": 101, "dropamount2": 2},
        # An equipment reward with its stars, free.
        "maptreasureconst/1003": {"style": 2, "costType": 0, "costValue": 0,
                                  "droptype1": 4, "dropparam1": 503, "dropamount1": 1,
                                  "droptype2": 1, "dropparam2": 2, "dropamount2": 300},
        # A pick with an equipment piece, below the portal's landing on map 1.
        "maptreasureconst/1007": {"style": 1, "costType": 0, "costValue": 0,
                                  "droptype1": 4, "dropparam1": 503, "dropamount1": 1,
                                  "droptype2": 1, "dropparam2": 2, "dropamount2": 500,
                                  "droptype3": 1, "dropparam3": 3, "dropamount3": 500},
    }


def main():
    os.makedirs(ICONS, exist_ok=True)
    write_jpeg(os.path.join(ICONS, "1.jpg"), MAP_W, MAP_H, map_block)
    for k in range(len(REGIONS)):
        mask(k)
    chest()
    dots()
    ui = os.path.join(RES, "ui")
    write_json(os.path.join(ui, "worldmap", "map_exploremap.json"), exploremap())
    write_json(os.path.join(ui, "campaign_battle", "nation", "holycity_minimap_node.json"), minimap_node())
    write_json(os.path.join(ui, "campaign_battle", "nation", "hint_holycity_minimap.json"), hint_explore())
    write_json(os.path.join(ui, "worldmap", "map_treasure.json"), treasure_confirm())
    write_json(os.path.join(ui, "worldmap", "map_treasurenode.json"), treasure_node())
    write_json(os.path.join(ui, "worldmap", "map_choose.json"), choose())
    write_json(os.path.join(ui, "worldmap", "map_choose_node.json"), choose_node())
    write_json(os.path.join(ui, "worldmap", "hint_treasure.json"), hint_treasure())
    for name, value in tables().items():
        path = os.path.join(CONFIG, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(lua(value) + "\n")


if __name__ == "__main__":
    main()
