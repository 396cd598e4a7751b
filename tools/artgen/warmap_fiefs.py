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
- res/ui/campaign_battle/nation/holycity_leader: the fief panel of a city
  (four site slots lyFarm_1 to _4, four condition rows ndCond_1 to _4 with
  their met and unmet marks and hint buttons, the status lines and the fief
  button btBePower with its title);
- res/ui/city/city_building_personal: the public-building panel (the
  viewer's city contribution, the list area lyList, the selected
  building's detail ndDetail with picture, name, progress, effect now and
  at the next level, the build price, the cooldown plate with its clear
  button, and the build button) and its list cell
  city_building_personal_node;
- res/ui/campaign_battle/nation/nation_cityinfo_brief: the short detail of
  another war city (header, durability, garrison, the fief-building rows
  lyFarm_1 to _4 of a big city, the blessing block of an activity city);
- res/icon/build/: the buildings' level pictures (camp, wall, lord, farm,
  mine, shrine; 1 to 3);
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
from warmap_art import disc, draw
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


def leader():
    x0, y0, w, h = -300, -220, 600, 440
    children = [
        panel("bg", (x0, y0), (w, h), (30, 34, 48), 245),
        panel("titleBg", (x0, y0 + h - 56), (w, 56), (50, 56, 78), 255),
        text("title", (0, y0 + h - 28), "城市封地", 24, GOLD),
        button("#btClose", (x0 + w - 30, y0 + h - 28), "X", (44, 44), (120, 50, 50)),
    ]
    for k in range(1, 5):
        x = x0 + 30 + (k - 1) * 140
        children.append(dict(panel("#lyFarm_%d" % k, (x, y0 + 250), (120, 120), (44, 50, 70), 255,
                                   touchEnabled=True), children=[
            node("Node", "#ndIcon", (60, 66), scale=1.0),
            text("#lbName", (60, 16), "", 18),
        ]))
    rows = [("国家贡献", True), ("本国城市", False), ("大城市", False), ("与首都连通", False)]
    for k, (title, value) in enumerate(rows, start=1):
        y = y0 + 232 - k * 34
        kids = [text("condTitle", (0, 0), title, 18, GREY, anchor=(0, 0.5))]
        if value:
            kids.append(text("#lbVal", (110, 0), "{1}/{2}", 18, anchor=(0, 0.5)))
        kids += [text("#lbMatch", (330, 0), "已达成", 18, GREEN_TEXT, anchor=(0, 0.5)),
                 dict(text("#lbNotMatch", (330, 0), "未达成", 18, RED_TEXT, anchor=(0, 0.5)), visible=False),
                 dict(button("#btHint", (430, 0), "?", (30, 30), (70, 80, 110)), visible=False)]
        children.append(dict(node("Node", "#ndCond_%d" % k, (x0 + 40, y)), children=kids))
    children += [
        text("#lbStaNor", (0, y0 + 60), "满足条件即可开辟封地", 18, GREY),
        text("#lbStaCd", (0, y0 + 60), "开辟冷却中：{1}", 18, RED_TEXT),
        text("#lbStaFull", (0, y0 + 60), "封地数量已达爵位上限", 18, RED_TEXT),
    ]
    bt = button("#btBePower", (0, y0 + 26), "", (180, 44), (150, 110, 40))
    bt["children"].append(text("#btBePowerTitle", (90, 22), "开辟封地", 22))
    children.append(bt)
    write("nation/holycity_leader", (w, h), children)


def bar(name, pos, size):
    return node("LoadingBar", name, pos, image="ui/campaign_battle/nation/barfill.png", percent=0, size=list(size),
                ignoreContentSize=False, anchor=[0, 0.5])


def public_buildings():
    x0, y0, w, h = -380, -230, 760, 460
    cost = dict(node("Node", "#ndCost", (200, -138)), children=[
        text("costTitle", (-70, 0), "消耗", 20, GREY),
        node("Node", "#currency", (-30, 0), scale=0.6),
        text("#lbCostVal", (-8, 0), "", 22, anchor=(0, 0.5)),
    ])
    cd = dict(panel("#cdTimeBg", (60, -112), (290, 36), (60, 30, 30), 220), children=[
        text("#lbCdTime", (12, 18), "建造冷却：{1}", 18, GREY, anchor=(0, 0.5)),
        button("#btClearCd", (244, 18), "清除", (80, 30), (120, 70, 160)),
    ])
    detail = dict(node("Node", "#ndDetail", (0, 0)), children=[
        panel("iconBg", (-120, 80), (100, 100), (44, 50, 70), 255),
        node("Node", "#ndIcon", (-70, 130)),
        text("#lbBuildName", (0, 160), "{1} Lv.{2}", 22, GOLD, anchor=(0, 0.5)),
        panel("expBg", (0, 110), (300, 14), (40, 40, 44), 255),
        bar("#pgExp", (0, 117), (300, 14)),
        text("#lbExp", (150, 92), "建设度 {1}/{2}", 16, GREY),
        node("Node", "#lbDesc", (-120, 50)),
        dict(node("Node", "#lyNextDesc", (-120, 14)), children=[
            text("nextTitle", (0, 0), "下一级：", 18, GREY, anchor=(0, 0.5)),
            node("Node", "#lbNextDesc", (80, 0)),
        ]),
        cost, cd,
        button("#btUpgrade", (200, -180), "建 造", (180, 50), (60, 130, 80)),
    ])
    write_ui("city/city_building_personal", (w, h), [
        panel("bg", (x0, y0), (w, h), (30, 34, 48), 245),
        panel("titleBg", (x0, y0 + h - 56), (w, 56), (50, 56, 78), 255),
        text("title", (0, y0 + h - 28), "城市建设", 24, GOLD),
        button("#btClose", (x0 + w - 30, y0 + h - 28), "X", (44, 44), (120, 50, 50)),
        text("#lbCityDevote", (x0 + 24, y0 + h - 80), "本城贡献：{1}", 18, GREY, anchor=(0, 0.5)),
        panel("#lyList", (x0 + 20, y0 + 20), (200, 330), (22, 26, 36), 255),
        dict(node("Node", "detailAt", (x0 + 380, y0 + 220)), children=[detail]),
    ])
    write_ui("city/city_building_personal_node", (200, 200), [
        panel("#lyBg", (6, 6), (188, 188), (44, 50, 70), 255, touchEnabled=True),
        dict(panel("#imgSel", (2, 2), (196, 196), (255, 214, 60), 90), visible=False),
        node("Node", "#ndIcon", (100, 124)),
        text("#lbLevel", (100, 66), "{1} Lv.{2}/{3}", 18, GOLD),
        panel("expBg", (20, 36), (160, 12), (40, 40, 44), 255),
        bar("#pgExp", (20, 42), (160, 12)),
        text("#lbExp", (100, 20), "{1}/{2}", 15, GREY),
    ])


def city_brief():
    x0, y0, w, h = -260, -220, 520, 440
    left = lambda name, pos, value, size=18, colour=GREY: text(name, pos, value, size, colour, anchor=(0, 0.5))
    farms = [dict(panel("#lyFarm_%d" % k, (10 + (k - 1) * 120, -130), (110, 100), (44, 50, 70), 255,
                        touchEnabled=True), children=[
        node("Node", "#ndIcon", (35, 45)),
        text("#lbName", (55, 14), "", 16),
    ]) for k in range(1, 5)]
    write("nation/nation_cityinfo_brief", (w, h), [
        panel("bg", (x0, y0), (w, h), (30, 34, 48), 245),
        button("#btClose", (x0 + w - 30, y0 + h - 30), "X", (44, 44), (120, 50, 50)),
        panel("iconBg", (x0 + 20, y0 + h - 130), (110, 110), (44, 50, 70), 255),
        node("Node", "#ndIcon", (x0 + 75, y0 + h - 75)),
        left("#lbName", (x0 + 150, y0 + h - 40), "{1} Lv.{2}", 22, GOLD),
        left("#lbCountryName", (x0 + 150, y0 + h - 72), ""),
        left("#lbForce", (x0 + 150, y0 + h - 102), "势力 {1}"),
        dict(node("Node", "#ndDurable", (x0 + 20, y0 + 280)), children=[
            left("durTitle", (0, 0), "城防"),
            panel("durBg", (50, -7), (300, 14), (40, 40, 44), 255),
            bar("#pgDurable", (50, 0), (300, 14)),
            left("#lbDurable", (360, 0), "{1}/{2}", 16),
        ]),
        left("#lbArmyAmt", (x0 + 20, y0 + 245), "守军 {1}"),
        left("#lbArmyLv", (x0 + 200, y0 + 245), "守军等级 {1}"),
        left("#lbPlayerArmyAmt", (x0 + 20, y0 + 212), "城内部队 {1}"),
        dict(node("Node", "#lyBigCity", (x0, y0 + 180)), children=[
            left("farmTitle", (20, 0), "封地建筑", 18, GOLD)] + farms),
        dict(node("Node", "#lyActivity", (x0, y0 + 180)), children=[
            left("holyTitle", (20, 0), "神圣祝福", 18, GOLD),
            dict(node("Node", "#lbHoly", (20, -40)), children=[
                left("rwdTitle", (0, 0), "祝福奖励"),
                node("Node", "#ndHolyRwdType", (100, 0), scale=0.6),
                left("#lbHolyRwdVal", (120, 0), "", 18, (240, 236, 220)),
                left("#lbHolyTime", (0, -36), "剩余时间 {1}", 18, GREEN_TEXT),
            ]),
        ]),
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


# The public and private buildings' pictures by kind, three levels each.
BUILDING_COLOURS = {"camp": (170, 90, 60), "wall": (140, 140, 150), "lord": (200, 160, 60), "farm": (210, 190, 70),
                    "mine": (200, 205, 215), "shrine": (150, 90, 200)}


def building_icons():
    for name, (r, g, b) in BUILDING_COLOURS.items():
        for level in (1, 2, 3):
            rim = tuple(max(0, c - 70) for c in (r, g, b)) + (255,)
            size = 56 + 8 * level
            write_png(os.path.join(ROOT, "res", "icon", "build", "%s%d.png" % (name, level)), size, size,
                      draw(size, size, [(0, 0, size, size, disc((r, g, b, 255), rim))]))


def art():
    building_icons()
    write_png(os.path.join(NATION, "bubble.png"), 40, 44, draw(40, 44, [(0, 0, 40, 44, bubble_ground)]))
    write_png(os.path.join(NATION, "uplv.png"), 16, 20, draw(16, 20, [(0, 0, 16, 20, arrow)]))


def main():
    marker()
    bubble()
    hint()
    personal()
    leader()
    public_buildings()
    city_brief()
    art()


if __name__ == "__main__":
    main()
