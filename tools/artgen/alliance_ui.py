#!/usr/bin/env python3
"""Writes the alliance screens' layouts under res/ui/alln/ (the own-alliance
scene, its member page, header and row, the member popup, the devote chest
popup and its page, the flag editor), the flag art under res/icon/allnflag/
(backgrounds, white colour shapes for tinting, emblems, one emblem with a
small skeleton), the rank medals res/alln/n1..3.png, the tier plate and the
devote icon res/icon/currency/devote.png. Committed; run again only when the
art changes."""

import json
import math
import os
import struct

from city_upgrade_ui import button as city_button, image, node, panel, text
from pngfile import write_png, write_rects_png
from skeletons import atlas

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
RES = os.path.join(ROOT, "res")
UI = os.path.join(RES, "ui", "alln")
FLAGS = os.path.join(RES, "icon", "allnflag")

FLAG_COUNT = 6      # flag_bg_0 .. flag_bg_6 (0: no alliance)
EMBLEM_COUNT = 8    # emblem_0 .. emblem_8
SKELETON_EMBLEM = 3


def button(name, x, y, w, h, title, picture="btn_blue", size=20, children=None, **more):
    n = city_button(name, x, y, w, h, title, picture, size)
    if children:
        n["children"] = children
    n.update(more)
    return n


def layout(file, w, h, root):
    doc = {"version": 1, "size": [w, h], "root": root}
    with open(os.path.join(UI, file + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def shape_rows(w, h, inside, colour):
    rows = []
    for y in range(h):
        row = b""
        for x in range(w):
            a = inside(x, y)
            row += struct.pack("4B", colour[0], colour[1], colour[2], colour[3] if a else 0)
        rows.append(row)
    return rows


def flag_shape(k):
    """The silhouette of flag k: a banner, a shield, a pennant and so on."""
    w, h = 120, 140
    def inside(x, y):
        if k % 3 == 0:  # banner with a notch
            return y < h - 24 or abs(x - w / 2) > (y - (h - 24)) * 1.2
        if k % 3 == 1:  # shield
            if y < h * 0.55:
                return True
            return abs(x - w / 2) < (w / 2) * math.cos((y - h * 0.55) / (h * 0.45) * math.pi / 2)
        return abs(x - w / 2) < (w / 2) * (1 - y / (h * 1.05))  # pennant
    return w, h, inside


def flags():
    os.makedirs(FLAGS, exist_ok=True)
    rims = [(120, 120, 120), (230, 190, 60), (200, 200, 210), (170, 90, 60), (90, 160, 200), (150, 90, 190),
            (90, 180, 110)]
    for k in range(FLAG_COUNT + 1):
        w, h, inside = flag_shape(k)
        write_png(os.path.join(FLAGS, "flag_color_%d.png" % k), w, h, shape_rows(w, h, inside, (255, 255, 255, 255)))
        rim = rims[k % len(rims)]
        # The background: only the rim and a band, the colour layer shows through.
        def within(x, y, inside=inside, w=w, h=h):
            return 0 <= x < w and 0 <= y < h and inside(x, y)

        def border(x, y, within=within):
            if not within(x, y):
                return False
            return not (within(x - 6, y) and within(x + 6, y) and within(x, y - 6) and within(x, y + 6)) or \
                abs(y - 34) < 5
        write_png(os.path.join(FLAGS, "flag_bg_%d.png" % k), w, h, shape_rows(w, h, border, rim + (255,)))
    marks = [(240, 240, 240), (250, 220, 90), (30, 30, 30), (250, 250, 250), (220, 60, 60), (60, 200, 230),
             (250, 160, 40), (180, 250, 120), (255, 255, 255)]
    for k in range(EMBLEM_COUNT + 1):
        c = marks[k % len(marks)]
        s = 64
        def star(x, y, k=k):
            dx, dy = x - s / 2 + 0.5, y - s / 2 + 0.5
            r = math.hypot(dx, dy)
            ang = math.atan2(dy, dx)
            points = 3 + k
            edge = 26 * (0.6 + 0.4 * math.cos(points * ang))
            return r < edge
        write_png(os.path.join(FLAGS, "emblem_%d.png" % k), s, s, shape_rows(s, s, star, c + (255,)))
    folder = os.path.join(FLAGS, "emblem_%d" % SKELETON_EMBLEM)
    os.makedirs(folder, exist_ok=True)
    s = 48
    write_png(os.path.join(folder, "skeleton.png"), s, s,
              shape_rows(s, s, lambda x, y: math.hypot(x - s / 2, y - s / 2) < s / 2 - 1, (255, 240, 120, 255)))
    atlas(os.path.join(folder, "skeleton.atlas"), s, s, [("body", 0, 0, s, s)])
    doc = {"skeleton": {"hash": "emblem", "width": s, "height": s},
           "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
           "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
           "skins": {"default": {"body": {"body": {"width": s, "height": s}}}},
           "animations": {"animation": {"bones": {"body": {
               "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 180}, {"time": 2, "angle": 360}],
               "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1.2, "y": 1.2}, {"time": 2, "x": 1, "y": 1}]}}}}}
    with open(os.path.join(folder, "skeleton.json"), "w") as f:
        json.dump(doc, f, indent=1)


def medals_and_icons():
    os.makedirs(os.path.join(RES, "alln"), exist_ok=True)
    for i, c in enumerate([(240, 200, 60), (200, 205, 215), (205, 130, 70)], start=1):
        s = 48
        write_png(os.path.join(RES, "alln", "n%d.png" % i), s, s,
                  shape_rows(s, s, lambda x, y: math.hypot(x - s / 2, y - s / 2) < s / 2 - 1, c + (255,)))
    os.makedirs(os.path.join(RES, "icon", "currency"), exist_ok=True)
    s = 32
    write_png(os.path.join(RES, "icon", "currency", "devote.png"), s, s,
              shape_rows(s, s, lambda x, y: abs(x - s / 2) + abs(y - s / 2) < s / 2 - 1, (230, 90, 150, 255)))
    write_rects_png(os.path.join(UI, "tier_bg.png"), 32, 32, [(0, 0, 32, 32, (255, 255, 255, 255), True)])
    write_png(os.path.join(UI, "dot.png"), 16, 16,
              shape_rows(16, 16, lambda x, y: math.hypot(x - 7.5, y - 7.5) < 7.5, (230, 40, 40, 255)))


def alln_main():
    tabs = []
    for i, title in enumerate(["成员", "动态", "战争", "管理"], start=1):
        tabs.append(button("#btnTab_%d" % i, 85, 500 - 90 * (i - 1), 140, 70, title, "btn_blue", 24, children=[
            {"type": "Sprite", "name": "#sprDot", "position": [130, 62], "image": "ui/alln/dot.png",
             "visible": False}]))
    root = {"type": "Layer", "name": "alln_main", "children": [
        panel("bg", 0, 0, 1136, 640, [26, 30, 40]),
        panel("head", 0, 590, 1136, 50, [60, 48, 36]),
        text("title", 568, 615, "联盟", 28),
        button("#btClose", 1095, 615, 60, 40, "X", "btn_red", 24),
        panel("pageBg", 175, 10, 950, 575, [34, 38, 50]),
        node("#nodePage", 180, 15),
    ] + tabs}
    layout("alln_main", 1136, 640, root)


def alln_main_member():
    root = node("alln_main_member", 0, 0, [
        node("#ndTitle", 0, 405),
        panel("listBg", 5, 78, 725, 307, [44, 50, 66]),
        node("#nodeTableView", 10, 83),
        panel("side", 740, 78, 195, 307, [44, 50, 66]),
        text("", 837, 355, "本周贡献", 22, [250, 220, 120]),
        image("#iconDevote", 790, 310, "icon/currency/devote.png"),
        text("#labelDevote", 812, 310, "0", 24, anchor=(0, 0.5)),
        node("#nodeBox", 837, 230, [image("", 0, 0, "ui/alln/tier_bg.png", scale9=True, ignoreContentSize=False,
                                          size=[60, 50], colour=[200, 150, 60])]),
        node("#nodeGetTime", 837, 180, [text("#labelGetTime", 0, 0, "", 18)]),
        button("#boxTouch", 837, 140, 160, 56, "贡献宝箱", "btn_gold", 22),
        button("#btnDevoteInfo", 905, 355, 36, 36, "?", "btn_blue", 20),
        panel("foot", 5, 10, 930, 60, [44, 50, 66]),
        text("#labelDevoteInfo", 25, 40, "本周排名：第{1}名  奖励：{2}", 20, anchor=(0, 0.5)),
    ])
    layout("alln_main_member", 940, 560, root)


def alln_main_member_title():
    root = node("alln_main_member_title", 0, 0, [
        panel("bg", 5, 0, 930, 150, [52, 46, 40]),
        node("#nodeFlag", 80, 75),
        text("#labelName", 160, 120, "[{1}]{2}", 26, [250, 220, 120], anchor=(0, 0.5)),
        text("#labelLevel", 160, 82, "等级：{1}", 20, anchor=(0, 0.5)),
        text("#labelPopulation", 330, 82, "成员：{1}/{2}", 20, anchor=(0, 0.5)),
        panel("expBg", 160, 30, 320, 24, [20, 24, 30]),
        {"type": "LoadingBar", "name": "#allianceExpBar", "position": [320, 42], "image": "ui/city/bar_fill.png",
         "percent": 0, "scale9": True, "capInsets": [2, 2, 4, 4], "ignoreContentSize": False, "size": [316, 20],
         "anchor": [0.5, 0.5]},
        text("#allianceExp", 320, 42, "{1}/{2}", 16),
        panel("#lyDesc", 500, 10, 425, 130, [30, 34, 44], touchEnabled=True, children=[
            text("", 10, 115, "联盟公告", 18, [250, 220, 120], anchor=(0, 0.5)),
            text("#labelDesc", 10, 95, "{1}", 17, [220, 220, 230], anchor=(0, 1), areaSize=[405, 85], hAlign="left"),
        ]),
    ])
    layout("alln_main_member_title", 940, 150, root)


def alln_main_member_node():
    root = node("alln_main_member_node", 0, 0, [
        panel("#bgOther", 0, 2, 715, 69, [50, 56, 72]),
        panel("#bgSelf", 0, 2, 715, 69, [70, 90, 60], visible=False),
        image("#sprRank", 40, 36, "alln/n1.png"),
        text("#labelRank", 40, 36, "4", 26, [230, 230, 240]),
        text("#labelName", 90, 48, "", 22, anchor=(0, 0.5)),
        text("#labelLevel", 190, 48, "Lv.{1}", 18, [200, 220, 255], anchor=(0, 0.5)),
        text("#labelTitle", 90, 20, "", 17, [250, 220, 120], anchor=(0, 0.5)),
        image("#iconDevote", 420, 36, "icon/currency/devote.png"),
        text("#labelDevote", 442, 36, "0", 20, anchor=(0, 0.5)),
        text("#labelOnline", 630, 36, "", 18, [150, 230, 150]),
    ])
    layout("alln_main_member_node", 715, 73, root)


def hint_member():
    titles = [("#btnViewInfo", "查看信息"), ("#btnUpPres", "转让盟主"), ("#btnUp", "升 职"), ("#btnDown", "降 职"),
              ("#btnKick", "踢出联盟")]
    w, gap = 190, 58
    h = 20 + gap * len(titles)
    parts = [dict(button(name, w // 2, h - 10 - gap // 2 - gap * i, 160, 48, title,
                         "btn_red" if name == "#btnKick" else "btn_blue", 20), tag=i + 1)
             for i, (name, title) in enumerate(titles)]
    hint_panel = {"type": "Layout", "name": "panel_hint", "anchor": [0, 0.5], "size": [w, h], "children": [
        {"type": "Layout", "name": "image_bg", "sizePercent": [1, 1], "backgroundColourType": "solid",
         "backgroundColour": [24, 28, 40], "backgroundOpacity": 235}] + parts}
    root = node("hint_member", 0, 0, [hint_panel, {"type": "Sprite", "name": "sprite_arrow",
                                                  "image": "res/ui/base/hint_arrow.png", "anchor": [1, 0.5]}])
    layout("hint_member", w, h, root)


def alln_reward():
    root = node("alln_reward", 0, 0, [
        panel("bg", -455, -262, 910, 540, [30, 34, 44]),
        panel("head", -455, 236, 910, 42, [60, 48, 36]),
        text("", 0, 257, "贡献宝箱", 26),
        button("#btClose", 420, 257, 50, 36, "X", "btn_red", 24),
        node("#nodeTableView", -405, -237),
        button("#btSwapLeft", -432, 0, 40, 90, "<", "btn_blue", 28),
        button("#btSwapRight", 432, 0, 40, 90, ">", "btn_blue", 28),
    ])
    layout("alln_reward", 910, 540, root)


def alln_reward_node():
    groups = []
    for i in range(3):
        slots = [node("#nodeRwd_%d" % (k + 1), 70, 330 - 80 * k) for k in range(3)]
        groups.append(node("#nodeRwdGroup_%d" % (i + 1), 10 + 268 * i, 7, [
            image("#imageBG", 126, 220, "ui/alln/tier_bg.png", scale9=True, capInsets=[2, 2, 28, 28],
                  ignoreContentSize=False, size=[252, 440]),
            panel("", 6, 380, 240, 54, [0, 0, 0], 90),
            text("#labelRank", 126, 407, "", 26),
        ] + slots + [button("#btGetReward", 126, 45, 150, 52, "领 取", "btn_gold", 22)]))
    layout("alln_reward_node", 810, 454, node("alln_reward_node", 0, 0, groups))


def alln_flagedit():
    rows = []
    for i, (name, title) in enumerate([("#nodeFlagList", "旗帜"), ("#nodeColorList", "颜色"),
                                       ("#nodeEmblemList", "徽章")]):
        y = 185 - 190 * i
        rows += [panel("", -560, y - 87, 860, 174, [40, 46, 60]),
                 text("", -545, y + 72, title, 18, [250, 220, 120], anchor=(0, 0.5)),
                 panel("", -131, y - 87, 2, 174, [250, 220, 120], 120),
                 panel("", 39, y - 87, 2, 174, [250, 220, 120], 120),
                 node(name, -130, y)]
    root = node("alln_flagedit", 0, 0, [
        panel("bg", -568, -300, 1136, 600, [26, 30, 40]),
        text("", 0, 290, "编辑旗帜", 24),
        panel("previewBg", 330, 20, 220, 220, [44, 50, 66]),
        node("#nodeFlag", 440, 130),
        button("#btSave", 440, -120, 160, 56, "保 存", "btn_green", 24),
        button("#btClose", 530, 275, 50, 36, "X", "btn_red", 24),
    ] + rows)
    layout("alln_flagedit", 1136, 600, root)


def main():
    os.makedirs(UI, exist_ok=True)
    flags()
    medals_and_icons()
    alln_main()
    alln_main_member()
    alln_main_member_title()
    alln_main_member_node()
    hint_member()
    alln_reward()
    alln_reward_node()
    alln_flagedit()


if __name__ == "__main__":
    main()
