#!/usr/bin/env python3
"""Writes the alliance screens' layouts under res/ui/alln/ (the own-alliance
scene, its member page, header and row, the member popup, the devote chest
popup and its page, the flag editor, the manage page with its editors,
request list and invitations, the building help list, the red
packet popups, the feed page with its cells and the loan popup), the flag art under res/icon/allnflag/
(backgrounds, white colour shapes for tinting, emblems, one emblem with a
small skeleton), the rank medals res/alln/n1..3.png, the tier plate and the
devote icon res/icon/currency/devote.png. Committed; run again only when the
art changes."""

import json
import math
import os
import struct

from city_upgrade_ui import bar, button as city_button, image, node, panel, text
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


def layout(file, w, h, root, textures=None):
    doc = {"version": 1, "size": [w, h], "root": root}
    if textures:
        doc["textures"] = textures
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


def back_and_close():
    return [button("#btClose", 1095, 615, 60, 40, "X", "btn_red", 24),
            button("#btBack", 40, 615, 60, 40, "<", "btn_blue", 24),
            image("#iconNoBack", 40, 615, "ui/alln/noback.png")]


def edit(name, x, y, w, h, placeholder, size=22, **more):
    n = {"type": "EditBox", "name": name, "anchor": [0, 0.5], "position": [x, y], "size": [w, h],
         "fontSize": size, "placeholder": placeholder, "returnType": "done", "inputMode": "singleLine"}
    n.update(more)
    return [panel("", x - 6, y - h // 2 - 4, w + 12, h + 8, [22, 26, 36]), n]


def alln_list():
    tabs = [button("#btnTab_%d" % i, 100 + 150 * (i - 1), 560, 140, 50, title, "btn_blue", 22)
            for i, title in enumerate(["浏 览", "搜 索", "创 建"], start=1)]
    root = {"type": "Layer", "name": "alln_list", "children": [
        panel("bg", 0, 0, 1136, 640, [26, 30, 40]),
        panel("head", 0, 590, 1136, 50, [60, 48, 36]),
        text("title", 568, 615, "联盟", 28),
        panel("pageBg", 128, 20, 880, 515, [34, 38, 50]),
        node("#nodePage", 138, 30),
    ] + back_and_close() + tabs}
    layout("alln_list", 1136, 640, root)


def alln_list_browse():
    layout("alln_list_browse", 860, 495, node("alln_list_browse", 0, 0, [node("#nodeTableView", 0, 50)]))


def alln_list_search():
    root = node("alln_list_search", 0, 0, [
        *edit("#editSearch", 20, 440, 600, 48, "输入联盟名称或简称", returnType="search"),
        button("#btSearch", 740, 440, 160, 52, "搜 索", "btn_blue", 22),
        node("#nodeTableView", 0, 50),
        text("#labelNullRes", 430, 200, "没有找到相关的联盟", 24, [200, 200, 210], visible=False),
        text("#labelWrongRes", 430, 200, "请输入联盟名称或简称进行搜索", 24, [200, 200, 210]),
    ])
    layout("alln_list_search", 860, 495, root)


def alln_list_create():
    rows = []
    for i, (label, edit_name, err, mark, hint, extra) in enumerate([
            ("联盟名称", "#editName", "#labelNameErr", "#sprNameMark", "4-12个字符", {"maxLength": 12}),
            ("联盟简称", "#editTinyName", "#labelTinyErr", "#sprTinyMark", "3个字母或数字", {"maxLength": 3})]):
        y = 440 - 80 * i
        rows += [text("", 20, y, label, 22, [250, 220, 120], anchor=(0, 0.5))]
        rows += edit(edit_name, 140, y, 300, 46, hint, **extra)
        rows += [image(mark, 470, y, "#common/gou.png"),
                 text(err, 500, y, "", 18, [255, 90, 90], anchor=(0, 0.5))]
    root = node("alln_list_create", 0, 0, rows + [
        text("", 20, 280, "联盟宣言", 22, [250, 220, 120], anchor=(0, 0.5)),
        panel("", 134, 150, 462, 150, [22, 26, 36]),
        {"type": "EditBox", "name": "#editDesc", "anchor": [0, 1], "position": [140, 295], "size": [450, 140],
         "fontSize": 20, "placeholder": "介绍一下你的联盟", "returnType": "done", "inputMode": "any"},
        panel("flagBg", 640, 250, 200, 220, [44, 50, 66]),
        node("#nodeFlag", 740, 370),
        button("#btChangeFlag", 740, 280, 160, 48, "更换旗帜", "btn_blue", 20),
        text("#labelFree", 560, 70, "本次创建免费", 22, [150, 230, 150]),
        node("#nodeCost", 520, 70),
        button("#btCreate", 740, 70, 180, 60, "创建联盟", "btn_gold", 24),
    ])
    layout("alln_list_create", 860, 495, root, ["spritesheets/common.plist"])


def alln_list_node():
    root = node("alln_list_node", 0, 0, [
        panel("bg", 0, 4, 860, 122, [50, 56, 72]),
        node("#nodeFlag", 70, 65),
        text("#labelName", 150, 95, "[{1}]{2}", 24, [250, 220, 120], anchor=(0, 0.5)),
        text("#labelLeader", 150, 55, "盟主：{1}", 20, anchor=(0, 0.5)),
        text("#labelLevel", 450, 95, "等级：{1}", 20, anchor=(0, 0.5)),
        text("#labelPopulation", 450, 55, "成员：{1}/{2}", 20, anchor=(0, 0.5)),
        text("#labelAnyOne", 700, 65, "无等级限制", 20, [150, 230, 150]),
        text("#labelLvLimit", 700, 65, "需要{1}级", 20, [254, 197, 132]),
    ])
    layout("alln_list_node", 860, 130, root)


def alln_info():
    root = {"type": "Layer", "name": "alln_info", "children": [
        panel("bg", 0, 0, 1136, 640, [26, 30, 40]),
        panel("head", 0, 590, 1136, 50, [60, 48, 36]),
        text("title", 568, 615, "联盟信息", 28),
        panel("left", 30, 30, 360, 545, [34, 38, 50]),
        node("#nodeFlag", 210, 470),
        text("#labelLevel", 210, 360, "等级：{1}", 22),
        text("#labelPopulation", 210, 320, "成员：{1}/{2}", 22),
        text("#labelJoinRule", 210, 270, "", 20),
        button("#btJoin", 210, 190, 200, 60, "加入", "btn_gold", 24),
        button("#btGuestbook", 210, 100, 200, 56, "留言板", "btn_blue", 22),
        panel("right", 410, 30, 700, 545, [34, 38, 50]),
        node("#nodeTitle", 415, 340),
        node("#nodeTableView", 415, 45),
    ] + back_and_close()}
    layout("alln_info", 1136, 640, root)


def alln_info_title():
    root = node("alln_info_title", 0, 0, [
        text("#labelName", 20, 205, "[{1}]{2}", 26, [250, 220, 120], anchor=(0, 0.5)),
        text("#labelLeader", 20, 165, "盟主：{1}", 20, anchor=(0, 0.5)),
        text("", 20, 128, "联盟宣言", 18, [250, 220, 120], anchor=(0, 0.5)),
        text("#labelDesc", 20, 110, "{1}", 18, [220, 220, 230], anchor=(0, 1), areaSize=[650, 100], hAlign="left"),
    ])
    layout("alln_info_title", 690, 230, root)


def alln_info_node():
    root = node("alln_info_node", 0, 0, [
        panel("bg", 0, 2, 690, 64, [50, 56, 72]),
        image("#sprRank", 40, 34, "alln/n1.png"),
        text("#labelRank", 40, 34, "4", 24, [230, 230, 240]),
        text("#labelName", 90, 46, "", 21, anchor=(0, 0.5)),
        text("#labelLevel", 190, 46, "Lv.{1}", 18, [200, 220, 255], anchor=(0, 0.5)),
        text("#labelTitle", 90, 18, "", 16, [250, 220, 120], anchor=(0, 0.5)),
        image("#iconDevote", 520, 34, "icon/currency/devote.png"),
        text("#labelDevote", 542, 34, "0", 20, anchor=(0, 0.5)),
    ])
    layout("alln_info_node", 690, 68, root)


def alln_welcome():
    def free(i, x):
        return node("#nodeFree", x + 80, 30, [panel("", -30, -12, 60, 24, [200, 60, 60]),
                                                      text("", 0, 0, "免费", 16)])
    root = node("alln_welcome", 0, 0, [
        panel("bg", -300, -160, 600, 320, [30, 34, 44]),
        text("", 0, 120, "加入联盟，与盟友并肩作战", 24, [250, 220, 120]),
        node("#panel_1", 0, -60, [button("#btJoin", -130, 0, 200, 60, "加入联盟", "btn_blue", 22),
                                  button("#btCreate_1", 130, 0, 200, 60, "创建联盟", "btn_gold", 22),
                                  free(1, 130)]),
        node("#panel_2", 0, -60, [button("#btCreate_2", 0, 0, 200, 60, "创建联盟", "btn_gold", 22), free(2, 0)]),
    ])
    layout("alln_welcome", 600, 320, root)


def alln_guestbook():
    root = node("alln_guestbook", 0, 0, [
        panel("bg", -380, -250, 760, 500, [30, 34, 44]),
        panel("head", -380, 208, 760, 42, [60, 48, 36]),
        text("", 0, 229, "留言板", 26),
        button("#btClose", 345, 229, 50, 36, "X", "btn_red", 24),
        panel("listBg", -366, -135, 732, 332, [22, 26, 36]),
        node("#nodeTableView", -361, -130),
        *edit("#editNote", -350, -190, 540, 48, "写下你的留言", returnType="send"),
        button("#btSend", 285, -190, 130, 52, "发 送", "btn_blue", 22),
    ])
    layout("alln_guestbook", 760, 500, root)


def alln_guestbook_node():
    # Shared with the chat line cells, which move nodePos to the text's top
    # and mirror the parts about the cell's centre line; their x here are
    # the parts' home distances from the cell's left edge, their y the
    # heights above nodePos. The guestbook places the parts itself.
    root = node("alln_guestbook_node", 0, 0, [
        text("#labelTime", 361, 0, "{1} {2}", 16, [180, 180, 190], anchor=(0.5, 1)),
        node("#nodePos", 0, 0, [node("#nodeContent", 0, 0, [
            node("#nodeFlag", 46, 20),
            node("#nodeName", 106, 26, [
                text("#labelTinyName", 0, 0, "[{1}]", 18, [250, 220, 120], anchor=(0, 0.5)),
                text("#labelName", 0, 0, "", 18, [230, 230, 240], anchor=(0, 0.5)),
            ]),
            image("#imageBubble", 94, 44, "ui/alln/bubble.png", scale9=True, capInsets=[12, 12, 8, 8],
                  ignoreContentSize=False, size=[100, 60], anchor=[0, 1]),
            image("#imageArrow", 94, 36, "ui/alln/bubble_arrow.png", anchor=[1, 1]),
            text("#labelNote", 109, 0, "", 18, [30, 30, 36], anchor=(0, 1), areaSize=[558, 0], hAlign="left"),
        ])]),
    ])
    layout("alln_guestbook_node", 722, 102, root)


def hint_guestbook():
    titles = [("#btnViewInfo", "查看信息"), ("#btnDelete", "删除留言")]
    w, gap = 190, 58
    h = 20 + gap * len(titles)
    parts = [dict(button(name, w // 2, h - 10 - gap // 2 - gap * i, 160, 48, title,
                         "btn_red" if name == "#btnDelete" else "btn_blue", 20), tag=i + 1)
             for i, (name, title) in enumerate(titles)]
    hint_panel = {"type": "Layout", "name": "panel_hint", "anchor": [0, 0.5], "size": [w, h], "children": [
        {"type": "Layout", "name": "image_bg", "sizePercent": [1, 1], "backgroundColourType": "solid",
         "backgroundColour": [24, 28, 40], "backgroundOpacity": 235}] + parts}
    root = node("hint_guestbook", 0, 0, [hint_panel, {"type": "Sprite", "name": "sprite_arrow",
                                                     "image": "res/ui/base/hint_arrow.png", "anchor": [1, 0.5]}])
    layout("hint_guestbook", w, h, root)


def list_art():
    write_rects_png(os.path.join(UI, "noback.png"), 40, 40, [(8, 18, 24, 4, (120, 120, 130, 255), False)])
    write_rects_png(os.path.join(UI, "bubble.png"), 32, 32, [(0, 0, 32, 32, (255, 255, 255, 255), True)])
    write_png(os.path.join(UI, "bubble_arrow.png"), 14, 16,
              shape_rows(14, 16, lambda x, y: x >= 14 * y / 16, (255, 255, 255, 255)))
    faces = os.path.join(RES, "icon", "face")
    os.makedirs(faces, exist_ok=True)
    for n in range(1, 6):
        hue = [(250, 200, 40), (240, 120, 60), (90, 200, 120), (80, 160, 240), (220, 90, 200)][n - 1]
        def face(x, y):
            return math.hypot(x - 11.5, y - 11.5) < 11.5
        write_png(os.path.join(faces, "%d.png" % n), 24, 24, shape_rows(24, 24, face, hue + (255,)))


MANAGE_TITLES = ["更改名称", "更改公告", "更改宣言", "更改旗帜", "入门审批", "邀请成员", "群发邮件", "联盟留言",
                 "其他联盟", "退出联盟"]
MANAGE_SLOTS = 12   # four by three; the slots past the entries stay hidden


def manage_icons():
    folder = os.path.join(RES, "icon", "alln")
    os.makedirs(folder, exist_ok=True)
    hues = [(240, 200, 80), (120, 200, 240), (150, 220, 140), (230, 120, 90), (230, 90, 160), (120, 160, 250),
            (250, 170, 60), (180, 140, 230), (100, 210, 200), (220, 80, 80)]
    s = 64
    for k in range(1, 11):
        c = hues[k - 1]
        sides = 3 + k % 5

        def shape(x, y, k=k, sides=sides):
            dx, dy = x - s / 2 + 0.5, y - s / 2 + 0.5
            r = math.hypot(dx, dy)
            ang = math.atan2(dy, dx)
            edge = 28 * math.cos(math.pi / sides) / max(0.2, math.cos((ang % (2 * math.pi / sides)) - math.pi / sides))
            return r < min(edge, 30) and not (k % 2 == 0 and r < 10)
        write_png(os.path.join(folder, "m%d.png" % k), s, s, shape_rows(s, s, shape, c + (255,)))


def alln_main_manage():
    slots = []
    for i in range(MANAGE_SLOTS):
        col, row = i % 4, i // 4
        x, y = 118 + 235 * col, 460 - 180 * row
        # The icon and the name sit on the button, so a greyed entry greys whole.
        slots.append(node("#nodeManage_%d" % (i + 1), x, y, [
            button("#button", 0, 0, 210, 160, "", "btn_blue", 20, children=[
                node("#nodeIcon", 105, 98),
                text("#labelName", 105, 28, MANAGE_TITLES[i] if i < len(MANAGE_TITLES) else "", 22),
                {"type": "Sprite", "name": "#sprDot", "position": [197, 148], "image": "ui/alln/dot.png",
                 "visible": False},
            ]),
        ]))
    layout("alln_main_manage", 940, 560, node("alln_main_manage", 0, 0, slots))


def popup_frame(w, h, title, close="#btClose"):
    return [panel("bg", -w // 2, -h // 2, w, h, [30, 34, 44]),
            panel("head", -w // 2, h // 2 - 42, w, 42, [60, 48, 36]),
            text("#labelTitle" if title is None else "", 0, h // 2 - 21, title or "", 24),
            button(close, w // 2 - 35, h // 2 - 21, 50, 36, "X", "btn_red", 24)]


def alln_editannounce():
    root = node("alln_editannounce", 0, 0, popup_frame(620, 400, None) + [
        text("#titledesc", -280, 140, "联盟公告", 20, [250, 220, 120], anchor=(0, 0.5)),
        panel("", -286, -116, 572, 236, [22, 26, 36]),
        {"type": "EditBox", "name": "#nodeEdit", "anchor": [0, 1], "position": [-280, 114], "size": [560, 224],
         "fontSize": 20, "placeholder": "最多96个字符", "returnType": "default", "inputMode": "any"},
        button("#btSure", 0, -158, 180, 56, "确 定", "btn_green", 22),
    ])
    layout("alln_editannounce", 620, 400, root)


def alln_editname():
    panels = []
    for i, (label, hint) in enumerate([("联盟名称", "4-12个字符"), ("联盟简称", "3个字母或数字")], start=1):
        y = 110 - 95 * (i - 1)
        panels.append(node("#panelEdit_%d" % i, 0, y, [
            text("", -290, 0, label, 22, [250, 220, 120], anchor=(0, 0.5)),
            *edit("#nodeEdit", -160, 0, 280, 46, hint),
            image("#sprRes", 150, 0, "#common/gou.png"),
            text("#labelErr", -160, -38, "", 17, [255, 90, 90], anchor=(0, 0.5)),
        ]))
    root = node("alln_editname", 0, 0, popup_frame(640, 400, "更改名称") + panels + [
        text("", -290, -100, "消耗：", 20, anchor=(0, 0.5)),
        node("#costType", -190, -100),
        text("#costVal", -155, -100, "100", 22, anchor=(0, 0.5)),
        button("#btSure", 0, -158, 180, 56, "确 定", "btn_green", 22),
    ])
    layout("alln_editname", 640, 400, root, ["spritesheets/common.plist"])


def alln_verity():
    def switch(left, right, label, y, fmt):
        return [button(left, 90, y, 56, 48, "<", "btn_blue", 24),
                panel("", 125, y - 22, 150, 44, [22, 26, 36]),
                text(label, 200, y, fmt, 21),
                button(right, 310, y, 56, 48, ">", "btn_blue", 24)]
    w, h = 800, 520
    root = node("alln_verity", 0, 0, popup_frame(w, h, "入门审批") + [
        panel("listBg", -385, -224, 440, 420, [22, 26, 36]),
        node("#nodeTableView", -380, -219 + 47),
        text("#labelNoApply", -165, -10, "暂时没有入盟申请", 22, [200, 200, 210], visible=False),
        {"type": "Layout", "name": "#panelIgnore", "position": [-380, -219], "size": [430, 42],
         "backgroundColourType": "solid", "backgroundColour": [120, 50, 50], "backgroundOpacity": 255,
         "touchEnabled": True, "children": [text("", 215, 21, "全部拒绝", 20)]},
        text("", 200, 170, "加入方式", 20, [250, 220, 120]),
        node("styleRow", 0, 0, switch("#btnStyleLeft", "#btnStyleRight", "#labelStyle", 120, "")),
        text("", 200, 40, "等级限制", 20, [250, 220, 120]),
        node("levelRow", 0, 0, switch("#btnLvL", "#btnLvR", "#labelLevel", -10, "{1}级")),
        text("", 200, -80, "关闭时保存加入规则", 16, [180, 180, 190]),
    ])
    layout("alln_verity", w, h, root)


def alln_verity_node():
    root = node("alln_verity_node", 0, 0, [
        panel("bg", 0, 3, 430, 94, [50, 56, 72]),
        text("#labelName", 16, 70, "", 21, anchor=(0, 0.5)),
        text("#labelLevel", 16, 40, "等级：{1}", 17, [200, 220, 255], anchor=(0, 0.5)),
        text("#labelFightPower", 16, 16, "战力：{1}", 17, [250, 220, 120], anchor=(0, 0.5)),
        button("#btnAccept", 260, 50, 100, 46, "同意", "btn_green", 20),
        button("#btnDecline", 370, 50, 100, 46, "拒绝", "btn_red", 20),
    ])
    layout("alln_verity_node", 430, 100, root)


def alln_invite():
    w, h = 800, 470
    root = node("alln_invite", 0, 0, popup_frame(w, h, "邀请成员", "#btnClose") + [
        text("", -372, 172, "输入玩家名称，点击输入框发出邀请", 18, [250, 220, 120], anchor=(0, 0.5)),
        *edit("#editName", -372, 134, 560, 44, "玩家名称"),
        text("", -372, 96, "推荐玩家", 18, [250, 220, 120], anchor=(0, 0.5)),
        panel("listBg", -377, -225, 754, 312, [22, 26, 36]),
        node("#nodeTableView", -372, -220),
    ])
    layout("alln_invite", w, h, root)


def alln_invite_node():
    slots = []
    for i in range(2):
        slots.append(node("#nodeInvite_%d" % (i + 1), 372 * i, 0, [
            panel("bg", 4, 4, 364, 96, [50, 56, 72]),
            text("#labelName", 18, 74, "", 21, anchor=(0, 0.5)),
            text("#labelLevel", 18, 44, "等级：{1}", 17, [200, 220, 255], anchor=(0, 0.5)),
            text("#labelFightPower", 18, 20, "战力：{1}", 17, [250, 220, 120], anchor=(0, 0.5)),
            button("#btnInvite", 300, 52, 100, 46, "邀请", "btn_green", 20),
        ]))
    layout("alln_invite_node", 744, 104, node("alln_invite_node", 0, 0, slots))


def help_and_red_icons():
    folder = os.path.join(RES, "icon", "other")
    os.makedirs(folder, exist_ok=True)
    s = 64

    def hammer(x, y):
        head = 14 <= y <= 28 and 10 <= x <= 54
        handle = 28 < y <= 58 and 28 <= x <= 36
        return head or handle
    write_png(os.path.join(folder, "hammer.png"), s, s, shape_rows(s, s, hammer, (200, 200, 210, 255)))

    def packet(x, y):
        return 10 <= x <= 54 and 4 <= y <= 60 and not (abs(x - 32) + abs(y - 26) < 8 and y > 20)
    write_png(os.path.join(folder, "red.png"), s, s, shape_rows(s, s, packet, (220, 40, 40, 255)))
    # The red packet's bag item ("config/item/4001").
    write_png(os.path.join(RES, "icon", "item", "4001.png"), s, s, shape_rows(s, s, packet, (230, 60, 50, 255)))


def alln_help():
    w, h = 720, 420
    root = node("alln_help", 0, 0, popup_frame(w, h, "建筑帮助", "#btnClose") + [
        panel("listBg", -335, -130, 670, 282, [22, 26, 36]),
        node("#nodeTableView", -330, -125),
        button("#btnHelpAll", 0, -172, 200, 54, "全部帮助", "btn_green", 22),
    ])
    layout("alln_help", w, h, root)


def alln_help_node():
    root = node("alln_help_node", 0, 0, [
        panel("bg", 0, 3, 660, 86, [50, 56, 72]),
        node("#nodeIcon", 44, 46, scale=0.8),
        text("#labelName", 90, 68, "", 20, anchor=(0, 0.5)),
        text("#labelTitle", 250, 68, "", 17, [250, 220, 120], anchor=(0, 0.5)),
        text("#labelInfo", 90, 42, "{1}升至{2}级", 17, [200, 220, 255], anchor=(0, 0.5)),
        panel("", 90, 12, 344, 16, [30, 30, 36]),
        bar("#barHelp", 262, 20, 340, 12),
        text("#labelAmount", 450, 20, "{1}/{2}", 16, anchor=(0, 0.5)),
        button("#btnHelp", 580, 46, 110, 48, "帮助", "btn_green", 20),
    ])
    layout("alln_help_node", 660, 92, root)


def alln_red():
    w, h = 560, 420
    root = node("alln_red", 0, 0, popup_frame(w, h, "发红包", "#btnClose") + [
        node("getRow", -250, 120, [
            panel("rowBg", 0, -20, 500, 40, [22, 26, 36], children=[
                text("#labelRedGet", 0, 20, "已抢到{1}个红包，共", 19, anchor=(0, 0.5)),
                node("#iconCoin", 0, 20, scale=0.6),
                text("#labelCoin", 0, 20, "0", 19, [250, 220, 120], anchor=(0, 0.5)),
            ]),
        ]),
        node("#nodeBox", 0, 10),
        text("#labelRedHave", 0, -85, "拥有红包：{1}个", 20),
        button("#btnSend", 0, -150, 200, 56, "发红包", "btn_red", 22),
    ])
    layout("alln_red", w, h, root)


def alln_red_record():
    w, h = 760, 420
    root = node("alln_red_record", 0, 0, popup_frame(w, h, "红包记录", "#btnClose") + [
        text("#labelSelfRecord", 0, 130, "你没有抢到这个红包", 21, [200, 200, 210]),
        node("#iconCoin", -40, 130, scale=0.8),
        text("#labelCoin", -10, 130, "0", 26, [250, 220, 120], anchor=(0, 0.5)),
        text("#labelRemainInfo", -350, 92, "", 18, [220, 220, 230], anchor=(0, 0.5)),
        panel("listBg", -355, -177, 710, 257, [22, 26, 36]),
        node("#nodeTableView", -350, -172),
    ])
    layout("alln_red_record", w, h, root)


def alln_red_node():
    root = node("alln_red_node", 0, 0, [
        panel("bg", 0, 2, 700, 62, [50, 56, 72]),
        image("#sprStar", 30, 33, "ui/alln/dot.png", scale=1.6),
        text("#labelName", 60, 42, "", 20, anchor=(0, 0.5)),
        text("#labelTime", 60, 16, "", 15, [180, 180, 190], anchor=(0, 0.5)),
        node("#iconCoin", 560, 33, scale=0.6),
        text("#labelCoin", 590, 33, "0", 21, [250, 220, 120], anchor=(0, 0.5)),
    ])
    layout("alln_red_node", 700, 66, root)


def feed_icons():
    folder = os.path.join(RES, "icon", "other")
    s = 64

    def redpack(x, y):
        bag = 12 <= x <= 52 and 6 <= y <= 58
        seal = (x - 32) ** 2 + (y - 24) ** 2 <= 36
        return bag and not seal
    write_png(os.path.join(folder, "redpack.png"), s, s, shape_rows(s, s, redpack, (235, 50, 60, 255)))

    def coins(x, y):
        return any((x - cx) ** 2 + ((y - cy) * 2) ** 2 <= 196 for cx, cy in ((24, 46), (40, 34), (28, 20)))
    write_png(os.path.join(folder, "invest.png"), s, s, shape_rows(s, s, coins, (240, 200, 70, 255)))


def alln_main_communicate():
    root = node("alln_main_communicate", 0, 0, [
        panel("listBg", 10, 92, 704, 458, [28, 32, 42]),
        node("#nodeTableView", 20, 101),
        button("#scrollToBottom", 660, 125, 70, 40, "最新", "btn_blue", 18),
        panel("side", 724, 92, 206, 458, [44, 50, 66]),
        button("#btnRed", 827, 470, 170, 60, "红包", "btn_red", 22),
        button("#btnLoan", 827, 380, 170, 60, "借贷", "btn_blue", 22),
        button("#btnHelp", 827, 290, 170, 60, "建筑帮助", "btn_gold", 22),
        panel("inputBg", 10, 12, 920, 70, [44, 50, 66]),
        panel("editBg", 24, 22, 892, 50, [22, 26, 36]),
        {"type": "EditBox", "name": "#editTalk", "anchor": [0, 0.5], "position": [34, 47], "size": [872, 46],
         "fontSize": 20, "placeholder": "输入内容，回车发送", "returnType": "send", "inputMode": "singleLine"},
    ])
    layout("alln_main_communicate", 940, 560, root)


FEED_W = 684
COMMUNICATE = os.path.join(UI, "communicate")


def feed_layout(file, h, root):
    os.makedirs(COMMUNICATE, exist_ok=True)
    doc = {"version": 1, "size": [FEED_W, h], "root": root}
    with open(os.path.join(COMMUNICATE, file + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def node_talk():
    # The bubble group's parts stand at their distance from the group's
    # origin (the text's top); the cell mirrors them for the player's lines.
    root = node("node_talk", 0, 0, [
        node("#nodeTalk", FEED_W // 2, 31, [
            image("#imgBubble", -332, 43, "ui/alln/bubble.png", scale9=True, capInsets=[12, 12, 8, 8],
                  ignoreContentSize=False, size=[100, 68], anchor=[0, 1]),
            image("#imgArrow", -332, 30, "ui/alln/bubble_arrow.png", anchor=[1, 1]),
            node("#iconOffice", -297, 22, scale=0.45),
            text("#labelName", -312, 22, "", 18, [40, 40, 50], anchor=(0, 0.5)),
            text("#labelTitle", -150, 22, "", 16, [120, 80, 20], anchor=(0, 0.5)),
            node("#nodeText", -312, 0),
        ]),
        panel("#nodeSystem", 20, 5, FEED_W - 40, 40, [0x5B, 0xA3, 0x38], 90, visible=False, children=[
            text("#labelSystem", (FEED_W - 40) // 2, 20, "", 18)]),
    ])
    feed_layout("node_talk", 100, root)


def node_time():
    root = node("node_time", 0, 0, [
        panel("", 60, 16, 200, 2, [80, 86, 100]),
        panel("", FEED_W - 260, 16, 200, 2, [80, 86, 100]),
        text("#labelTime", FEED_W // 2, 17, "{1} {2}", 16, [180, 180, 190]),
    ])
    feed_layout("node_time", 34, root)


def feed_cell(file, info, action, more=(), progress=True):
    parts = [
        panel("bg", 0, 4, FEED_W, 92, [50, 56, 72]),
        node("#nodeIcon", 50, 50, scale=0.9),
        node("#iconOffice", 112, 72, scale=0.45),
        text("#labelName", 128, 72, "", 20, anchor=(0, 0.5)),
        text("#labelTitle", 300, 72, "", 17, [250, 220, 120], anchor=(0, 0.5)),
        text("#labelInfo", 100, 46, info, 17, [200, 220, 255], anchor=(0, 0.5)),
    ]
    if progress:
        parts += [panel("", 100, 12, 344, 16, [30, 30, 36]), bar("#barProgress", 272, 20, 340, 12),
                  text("#labelAmount", 456, 20, "{1}/{2}", 16, anchor=(0, 0.5))]
    parts += list(more) + [button("#btnAction", 600, 50, 130, 52, action, "btn_green", 20)]
    feed_layout(file, 100, node(file, 0, 0, parts))


def feed_cells():
    feed_cell("node_help", "{1}升至{2}级", "帮助")
    feed_cell("node_red", "发了一个红包", "抢红包", [
        text("#labelRobOut", 456, 20, "已抢光", 16, [250, 120, 120], anchor=(0, 0.5), visible=False),
        text("#labelHaveGet", 470, 72, "已领取", 17, [150, 230, 150], anchor=(0, 0.5), visible=False)])
    feed_cell("node_invest", "申请借贷：{1}{2}", "投资", progress=False)
    feed_cell("node_assist_def", "请求协防", "协防", progress=False)
    feed_cell("node_assist_raid", "请求助攻：[{1}]{2}", "助攻", progress=False)


P2P_PAGE = (780, 420)


def alln_p2p():
    w, h = 820, 540
    tabs = [button("#btTab_%d" % i, -300 + 170 * (i - 1), 200, 160, 52, "", "btn_blue", 20, children=[
        node("#tabIcon", 40, 26, scale=0.45),
        text("#tabName", 95, 26, title, 21)]) for i, title in ((1, "投资"), (2, "借款"))]
    root = node("alln_p2p", 0, 0, popup_frame(w, h, "借贷", "#btnClose") + tabs + [
        panel("pageBg", -395, -255, 790, 430, [22, 26, 36]),
        node("#nodePage", -390, -250),
    ])
    layout("alln_p2p", w, h, root)


def alln_p2p_invest():
    yields = [panel("#additionYield_%d" % i, 10 + 190 * (i - 1), 340, 180, 66, [44, 50, 66], children=[
        node("#nodeIcon", 34, 33, scale=0.55),
        text("#labelYield", 64, 33, "+{1}/小时", 18, [150, 230, 150], anchor=(0, 0.5)),
        text("#labelNone", 64, 33, "无收益", 18, [160, 160, 170], anchor=(0, 0.5))]) for i in range(1, 5)]
    rows = [panel("#investInfo_%d" % i, 10, 276 - 50 * (i - 1), 760, 44, [50, 56, 72], visible=False, children=[
        text("#labelInfo", 14, 22, "{1} 借款 {2}{3}，每小时收益 {4}", 18, anchor=(0, 0.5)),
        text("#labelTime", 746, 22, "00:00:00", 18, [250, 220, 120], anchor=(1, 0.5))]) for i in range(1, 6)]
    root = node("alln_p2p_invest", 0, 0, yields + rows + [
        text("#labelInvestInfo", 390, 16, "借款人数：{1}/{2}", 18, [200, 220, 255])])
    layout("alln_p2p_invest", P2P_PAGE[0], P2P_PAGE[1], root)


def loan_amount_rows(refund_y=200):
    return [
        node("#nodeIcon", 300, 290, scale=0.6),
        text("#labelAmount", 330, 290, "0", 26, [250, 220, 120], anchor=(0, 0.5)),
        node("#nodeRefundIcon", 300, refund_y, scale=0.5),
        text("#labelRefund", 330, refund_y, "每小时偿还{1}：{2}", 19, anchor=(0, 0.5)),
    ]


def alln_p2p_loan():
    cw, ch = P2P_PAGE
    res = [button("#btnRes_%d" % i, 150 + 160 * (i - 1), 370, 140, 56, "", "btn_blue", 18, children=[
        node("#nodeIcon", 70, 28, scale=0.55)]) for i in range(1, 5)]
    form = panel("#panelLoan_1", 0, 0, cw, ch, [22, 26, 36], 0, children=res + [
        text("", 390, 318, "借款数量", 19, [200, 220, 255]),
        button("#btnMinus", 230, 260, 60, 52, "-", "btn_blue", 28),
        panel("amountBg", 280, 236, 220, 48, [44, 50, 66]),
        node("#nodeSetIcon", 310, 260, scale=0.5),
        text("#labelSetAmount", 400, 260, "0", 24, [250, 220, 120]),
        button("#btnPlus", 550, 260, 60, 52, "+", "btn_blue", 28),
        button("#btnMax", 650, 260, 90, 52, "最大", "btn_gold", 20),
        node("#nodeRefundIcon", 250, 180, scale=0.5),
        text("#labelRefund", 280, 180, "每小时偿还{1}：{2}", 19, anchor=(0, 0.5)),
        text("", 390, 130, "借款期限24小时，期间从产量中扣除偿还", 16, [160, 160, 170]),
        button("#btnApply", 390, 60, 200, 58, "申请借款", "btn_green", 22),
    ])
    refund = panel("#panelLoan_2", 0, 0, cw, ch, [22, 26, 36], 0, visible=False, children=[
        text("", 390, 370, "借款中", 22, [250, 220, 120]),
        text("", 290, 245, "投资人：", 19, [200, 220, 255], anchor=(1, 0.5)),
        text("#labelInvestorName", 300, 245, "", 19, anchor=(0, 0.5)),
    ] + loan_amount_rows(200) + [
        panel("", 190, 110, 400, 24, [30, 30, 36]),
        bar("#loadingBarRefund", 390, 122, 396, 20),
        text("#labelRemainTime", 390, 92, "00:00:00", 18, [250, 220, 120]),
    ])
    apply = panel("#panelLoan_3", 0, 0, cw, ch, [22, 26, 36], 0, visible=False, children=[
        text("", 390, 370, "借款申请中，等待盟友投资", 22, [250, 220, 120]),
    ] + loan_amount_rows(230) + [
        panel("", 190, 150, 400, 24, [30, 30, 36]),
        bar("#loadingBarApply", 390, 162, 396, 20),
        text("#labelRemainTime", 390, 132, "00:00:00", 18, [250, 220, 120]),
        button("#btCancel", 390, 60, 200, 58, "取消申请", "btn_red", 22),
    ])
    root = node("alln_p2p_loan", 0, 0, [form, refund, apply])
    layout("alln_p2p_loan", cw, ch, root)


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
    alln_list()
    alln_list_browse()
    alln_list_search()
    alln_list_create()
    alln_list_node()
    alln_info()
    alln_info_title()
    alln_info_node()
    alln_welcome()
    alln_guestbook()
    alln_guestbook_node()
    hint_guestbook()
    list_art()
    manage_icons()
    alln_main_manage()
    alln_editannounce()
    alln_editname()
    alln_verity()
    alln_verity_node()
    alln_invite()
    alln_invite_node()
    help_and_red_icons()
    alln_help()
    alln_help_node()
    alln_red()
    alln_red_record()
    alln_red_node()
    feed_icons()
    alln_main_communicate()
    node_talk()
    node_time()
    feed_cells()
    alln_p2p()
    alln_p2p_invest()
    alln_p2p_loan()


if __name__ == "__main__":
    main()
