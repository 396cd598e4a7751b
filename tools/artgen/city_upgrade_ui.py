#!/usr/bin/env python3
"""Writes the building upgrade screens' layouts under res/ui/city/ (the
upgrade window, the hall list and its cards, the photo card, the building
hint, the queue panel and its rows, the building's press-free info nodes),
their few pictures (buttons, the card plate, the building icons
res/icon/city/icon_<name>.png) and the up-arrow skeleton
res/skeleton/ui/lvuparrow. The files are committed; this runs again only
when the art changes."""

import json
import os
import re

from city import PALETTE, building_icons, house
from pngfile import write_png
from skeletons import atlas

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
RES = os.path.join(ROOT, "res")
UI = os.path.join(RES, "ui", "city")

WHITE = [255, 255, 255]


def panel(name, x, y, w, h, colour, opacity=255, **more):
    n = {"type": "Layout", "name": name, "position": [x, y], "size": [w, h], "backgroundColourType": "solid",
         "backgroundColour": colour, "backgroundOpacity": opacity}
    n.update(more)
    return n


def text(name, x, y, t, size=18, colour=None, anchor=(0.5, 0.5), **more):
    n = {"type": "Text", "name": name, "position": [x, y], "text": t, "fontSize": size, "anchor": list(anchor)}
    if colour:
        n["textColour"] = colour
    n.update(more)
    return n


def button(name, x, y, w, h, title, picture="btn_blue", size=20):
    return {"type": "Button", "name": name, "position": [x, y], "size": [w, h], "anchor": [0.5, 0.5],
            "ignoreContentSize": False, "normal": "ui/city/%s.png" % picture, "scale9": True,
            "capInsets": [4, 4, 16, 16], "title": title, "titleFontSize": size, "titleColour": WHITE}


def node(name, x=0, y=0, children=None, **more):
    n = {"type": "Node", "name": name, "position": [x, y]}
    if children:
        n["children"] = children
    n.update(more)
    return n


def image(name, x, y, picture, **more):
    n = {"type": "ImageView", "name": name, "position": [x, y], "image": picture, "anchor": [0.5, 0.5]}
    n.update(more)
    return n


def bar(name, x, y, w, h, **more):
    n = {"type": "LoadingBar", "name": name, "position": [x, y], "image": "ui/city/bar_fill.png", "percent": 0,
         "scale9": True, "capInsets": [2, 2, 4, 4], "ignoreContentSize": False, "size": [w, h],
         "anchor": [0.5, 0.5]}
    n.update(more)
    return n


def write_layout(folder, file, w, h, root):
    doc = {"version": 1, "size": [w, h], "root": root}
    with open(os.path.join(folder, file + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def layout(file, w, h, root):
    write_layout(UI, file, w, h, root)


def photo_nodes():
    """The named nodes the photo card routine draws into (one building photo)."""
    return [
        panel("#grayNode", -80, -70, 160, 150, [58, 66, 84]),
        node("#buildIcon", 0, 10),
        text("#buildName", 0, 64, "", 20),
        panel("#buildLevelBg", -30, -66, 60, 24, [120, 80, 30], children=[text("#buildLevel", 30, 12, "Lv.{1}", 16)]),
        text("#buildState", 0, -40, "需{1}达到{2}级", 14, [255, 140, 120], visible=False),
        node("#buildCanUpgrade", 56, -20),
        node("#upgradeBarBg", 0, -88, [
            panel("", -70, -8, 140, 16, [30, 30, 36]),
            bar("#upgradeBar", 0, 0, 136, 12),
            text("#upgradeTime", 0, 0, "", 12),
        ], visible=False),
    ]


def city_building():
    normal = node("#nodeNormal", 0, -150, [
        text("#upgradeCostName", -10, 80, "消耗：", 18, anchor=(1, 0.5)),
        node("#upgradeCost", 0, 80),
        image("#upgradeCostType", 40, 30, "ui/city/sandglass.png"),
        text("#upgradeCostValue", 60, 30, "", 18, anchor=(0, 0.5)),
        node("#ndPlayerExp", 200, 30),
        button("#btUpgrade", 220, -10, 150, 46, "升 级", "btn_green", 22),
    ])
    speed = node("#nodeSpeedUp", 0, -150, [
        panel("", -200, 56, 400, 22, [30, 30, 36]),
        bar("#buildTimeBar", 0, 67, 396, 18),
        text("#buildTime", 0, 67, "", 16),
        # Only a holder: the price's currency icon is drawn into it at its size.
        node("#speedUpCostType", 150, 20, size=[24, 24], anchor=[0.5, 0.5]),
        text("#speedUpCostValue", 170, 20, "", 18, anchor=(0, 0.5)),
        text("#speedUpCostFree", 180, 20, "免费", 18, [120, 230, 120]),
        button("#btSpeedUp", 180, -20, 150, 46, "加 速", "btn_gold", 22),
    ], visible=False)
    cond = node("#nodeCondition", 0, -150, [
        text("#upgradeCondition", -40, 40, "", 20, [255, 120, 100]),
        button("#btnGo", 220, 40, 110, 40, "前 往", "btn_blue", 20),
    ], visible=False)
    maxlv = node("#nodeMaxLv", 0, -150, [text("#labelMaxLv", 0, 40, "", 20, [250, 220, 120])], visible=False)
    effects = node("effects", 60, 110, [
        text("#upgradeEffect_%d" % i, 0, -28 * (i - 1), "", 16, anchor=(0, 0.5)) for i in range(1, 6)])
    photo = node("#buildPhotoNode_1", -250, 80, photo_nodes())
    root = node("city_building", 0, 0, [
        panel("bg", -360, -230, 720, 460, [34, 38, 50]),
        panel("head", -360, 190, 720, 40, [60, 48, 36]),
        text("#lbBuildTitle", 0, 210, "", 26),
        button("#btClose", 330, 210, 50, 36, "X", "btn_red", 24),
        button("#btnShow", -300, 210, 90, 32, "矿点", "btn_blue", 16),
        photo,
        panel("#buildPhotoClick", -330, -10, 160, 170, [0, 0, 0], 0, touchEnabled=True),
        text("#labelFunction", -250, -40, "", 14, [200, 200, 210], areaSize=[200, 40], hAlign="center"),
        text("#labelEffectName", 60, 150, "", 20, [250, 220, 120], anchor=(0, 0.5)),
        effects,
        panel("", -340, -210, 680, 150, [44, 50, 66]),
        normal, speed, cond, maxlv,
    ])
    layout("city_building", 720, 460, root)


def city_hall_node():
    root = node("city_hall_node", 0, 0, [
        panel("#lyBuilding", -70, -80, 140, 160, [0, 0, 0], 0, touchEnabled=True, children=[
            image("#imgBuildBg", 70, 80, "ui/city/card_plate.png", scale9=True, capInsets=[6, 6, 20, 20],
                  ignoreContentSize=False, size=[136, 156]),
            node("#ndBuildIcon", 70, 92),
            text("#lbBuildName", 70, 146, "", 18),
            text("#lbBuildLv", 70, 16, "Lv.{1}/{2}", 16, [255, 236, 170]),
            node("#ndUpgradeTime", 70, 40, [
                panel("", -56, -10, 112, 20, [20, 24, 30], 200),
                text("#lbUpgradeTime", 0, 0, "{1}", 14, [170, 230, 255]),
            ], visible=False),
            node("#ndUpgradeLv", 116, 60),
        ]),
    ])
    layout("city_hall_node", 140, 160, root)


def city_hall_node1():
    root = node("city_hall_node1", 0, 0, [
        panel("#bgContainer", -80, -100, 160, 200, [44, 50, 66], touchEnabled=True),
    ] + photo_nodes())
    layout("city_hall_node1", 160, 200, root)


HALL_ROWS = [
    [101],
    [102, 103, 104, 105, 106],
    [107, 108, 109, 110, 119],
    [111, 112, 113, 120, 121],
    [114, 115, 116, 117, 122],
    [123, 124, 125, 201, 202],
    [203, 204, 205, 206, 207],
    [127, 301, 302, 303, 311],
]
HALL_X = [90, 260, 435, 610, 780]
ROW_H = 170


def city_hall_1():
    inner_h = ROW_H * len(HALL_ROWS) + 20
    rows = []
    for r, ids in enumerate(HALL_ROWS):
        y = inner_h - 95 - r * ROW_H
        xs = [435] if len(ids) == 1 else HALL_X
        rows.append(node("row%d" % (r + 1), 0, y, [node("#ndBuilding_%d" % i, xs[k], 0) for k, i in enumerate(ids)]))
    board = {"type": "ScrollView", "name": "#cityhallScroll", "position": [-435, -230], "size": [870, 420],
             "direction": "vertical", "innerSize": [870, inner_h], "bounce": True, "backgroundColourType": "solid",
             "backgroundColour": [40, 46, 60], "backgroundOpacity": 255, "children": rows}
    root = node("city_hall_1", 0, 0, [
        panel("bg", -450, -245, 900, 490, [30, 34, 44]),
        panel("head", -450, 200, 900, 45, [60, 48, 36]),
        text("title", 0, 222, "建筑一览", 26),
        button("#btClose", 415, 222, 50, 36, "X", "btn_red", 24),
        board,
    ])
    layout("city_hall_1", 900, 490, root)


def hint_building():
    w, h = 340, 250
    parts = [
        text("#labelTitle", 16, 214, "", 22, [240, 196, 90], anchor=(0, 0), tag=1),
        text("#labelEffectName", 16, 184, "", 18, [250, 220, 120], anchor=(0, 0), tag=2),
    ] + [text("#upgradeEffect_%d" % i, 16, 184 - 26 * i, "", 16, anchor=(0, 0), tag=2 + i) for i in range(1, 4)] + [
        text("#lbUpgradeErr", 16, 60, "", 18, [255, 120, 100], anchor=(0, 0), tag=6),
        dict(button("#btGo", 170, 30, 120, 40, "前 往", "btn_blue", 20), tag=7),
    ]
    # A hint lies over the screen on purpose (the screen check lets it).
    hint_panel = {"type": "Layout", "name": "panel_hint", "overlap": True, "anchor": [0, 0.5], "size": [w, h], "children": [
        {"type": "Layout", "name": "image_bg", "sizePercent": [1, 1], "backgroundColourType": "solid",
         "backgroundColour": [24, 28, 40], "backgroundOpacity": 235}] + parts}
    root = node("hint_building", 0, 0, [hint_panel, {"type": "Sprite", "name": "sprite_arrow", "overlap": True,
                                                      "image": "res/ui/base/hint_arrow.png", "anchor": [1, 0.5]}])
    layout("hint_building", w, h, root)


BUILD_HOLDERS = 5  # the most build queues (two, a bought one, the card's) and the hire row
TRAIN_HOLDERS = 4


def city_cd():
    def tab(i, title, y):
        return {"type": "Button", "name": "#btTab_%d" % i, "position": [-330, y], "size": [110, 60],
                "anchor": [0.5, 0.5], "ignoreContentSize": False, "normal": "ui/city/btn_blue.png", "scale9": True,
                "capInsets": [4, 4, 16, 16], "children": [
                    node("#nodeContent", 0, 0, [node("#nodeIcon", 30, 30), text("", 72, 30, title, 18)]),
                    panel("#emptyAmtBg", 88, 40, 26, 26, [200, 40, 40], visible=False,
                          children=[text("#emptyAmt", 13, 13, "0", 18)])]}
    rows = [node("#homeWork_%d" % i, 60, 150 - 72 * (i - 1)) for i in range(1, BUILD_HOLDERS + 1)]
    rows += [node("#soldierWork_%d" % i, 60, 150 - 72 * (i - 1)) for i in range(1, TRAIN_HOLDERS + 1)]
    root = node("city_cd", 0, 0, [
        panel("bg", -400, -230, 800, 460, [34, 38, 50]),
        panel("head", -400, 190, 800, 40, [60, 48, 36]),
        text("title", 0, 210, "工作队列", 24),
        button("#btClose", 370, 210, 50, 36, "X", "btn_red", 24),
        tab(1, "建造", 120), tab(2, "训练", 40),
    ] + rows)
    layout("city_cd", 800, 460, root)


def city_work():
    """The older queue panel: the queue panel's frame with the row nodes inside each holder."""
    def row(name, i, training):
        kids = [
            panel("", -300, -32, 600, 64, [46, 54, 70] if training else [54, 50, 44]),
            node("#iconNode", -250, 0),
            node("#upgradeTimeBg", 60, -14, [
                panel("", -100, -8, 200, 16, [20, 24, 30]),
                bar("#upgradeTimeBar", 0, 0, 196, 12),
                text("#upgradeTime", 0, 0, "", 12),
            ], visible=False),
            text("#optDesc", -200, 14, "", 18, anchor=(0, 0.5)),
            text("#emptyDesc", -200, 0, "", 18, [170, 230, 170], anchor=(0, 0.5)),
            button("#btOpt", 230, 0, 100, 40, "加速", "btn_gold", 18),
            {"type": "Button", "name": "#btEmpty", "position": [230, 0], "size": [100, 40], "anchor": [0.5, 0.5],
             "ignoreContentSize": False, "normal": "ui/city/btn_green.png", "scale9": True,
             "capInsets": [4, 4, 16, 16], "children": [text("#btEmptyTitle", 50, 20, "", 16)]},
            node("#optCostType", 120, 0, scale=0.5),
            text("#optCostValue", 136, 0, "", 16, anchor=(0, 0.5)),
            text("#optCostFree", 140, 0, "免费", 16, [120, 230, 120]),
        ]
        if training:
            kids += [node("#soldierIconNodeBg", -250, 0, [node("#soldierIconNode")], visible=False),
                     text("#soldierAmt", -200, -14, "x{1}", 16, [255, 236, 170], anchor=(0, 0.5))]
        return node("#%s_%d" % (name, i), 60, 150 - 72 * (i - 1), kids)
    def tab(i, title, y):
        return {"type": "Button", "name": "#btTab_%d" % i, "position": [-330, y], "size": [110, 60],
                "anchor": [0.5, 0.5], "ignoreContentSize": False, "normal": "ui/city/btn_blue.png", "scale9": True,
                "capInsets": [4, 4, 16, 16], "children": [
                    node("#nodeContent", 0, 0, [node("#nodeIcon", 30, 30), text("", 72, 30, title, 18)]),
                    panel("#emptyAmtBg", 88, 40, 26, 26, [200, 40, 40], visible=False,
                          children=[text("#emptyAmt", 13, 13, "0", 18)])]}
    root = node("city_work", 0, 0, [
        panel("bg", -400, -230, 800, 460, [34, 38, 50]),
        panel("head", -400, 190, 800, 40, [60, 48, 36]),
        text("title", 0, 210, "工作队列", 24),
        button("#btClose", 370, 210, 50, 36, "X", "btn_red", 24),
        tab(1, "建造", 120), tab(2, "训练", 40),
        node("#homeWorkBg", 0, 0, [row("homeWork", i, False) for i in range(1, BUILD_HOLDERS + 1)]),
        node("#soldierWorkBg", 0, 0, [row("soldierWork", i, True) for i in range(1, TRAIN_HOLDERS + 1)],
             visible=False),
    ])
    layout("city_work", 800, 460, root)


def city_cd_node():
    working = node("#working", 0, 0, [
        node("#workNodeBuild", -250, 0),
        node("#workNodeSoldier", -250, 0),
        text("#workDesc", -200, 14, "", 18, anchor=(0, 0.5)),
        text("#soldierAmt", -200, -14, "", 16, [255, 236, 170], anchor=(0, 0.5)),
        panel("", -40, -22, 200, 16, [20, 24, 30]),
        bar("#upgradeTimeBar", 60, -14, 196, 12),
        text("#upgradeTime", 60, -14, "", 12),
        button("#btSpeed", 230, 0, 100, 40, "加速", "btn_gold", 18),
        button("#btHelp", 230, 0, 100, 40, "求助", "btn_green", 18),
        node("#optCostType", 120, 0, scale=0.5),
        text("#optCostValue", 136, 0, "", 16, anchor=(0, 0.5)),
        text("#optCostFree", 140, 0, "免费", 16, [120, 230, 120]),
    ], visible=False)
    unlock = node("#unlock", 0, 0, [
        node("#unlockNodeIcon1", -250, 0),
        text("#unlockDesc", -200, 0, "", 18, anchor=(0, 0.5)),
        button("#btOpon", 230, 0, 100, 40, "雇佣", "btn_blue", 18),
    ], visible=False)
    rest = node("#rest", 0, 0, [
        node("#restNodeIcon1", -250, 0),
        text("#restDesc", -200, 0, "", 18, [170, 230, 170], anchor=(0, 0.5)),
        button("#btAdd", 230, 0, 100, 40, "+", "btn_green", 24),
    ], visible=False)
    root = node("city_cd_node", 0, 0, [
        panel("#bgimage1", -300, -32, 600, 64, [46, 54, 70]),
        panel("#bgimage2", -300, -32, 600, 64, [54, 50, 44]),
        image("#imgDot", -292, 24, "ui/city/dot.png"),
        working, unlock, rest,
    ])
    layout("city_cd_node", 600, 64, root)


def city_sidebar():
    root = node("city_sidebar", 0, 0, [
        panel("#frameBg", 0, 0, 500, 640, [30, 34, 44]),
        panel("#bgContainer", 0, 0, 500, 640, [0, 0, 0], 0),
        panel("#workerListBg", 20, 20, 460, 600, [40, 46, 60]),
        node("#nodeWorkerList", 30, 570),
        button("#btSideBar", -20, 320, 40, 90, "<", "btn_blue", 22),
    ])
    layout("city_sidebar", 500, 640, root)


def city_sidebar_node():
    root = node("city_sidebar_node", 0, 0, [
        panel("", 0, -46, 440, 92, [54, 50, 44]),
        node("#upgradeTimeBg", 0, 0, [
            panel("", 10, -36, 250, 16, [20, 24, 30]),
            bar("#upgradeTimeBar", 135, -28, 246, 12),
            text("#upgradeTime", 135, -28, "", 12),
        ]),
        text("#optDesc", 10, 14, "", 18, anchor=(0, 0.5)),
        text("#emptyDesc", 10, 0, "", 18, [170, 230, 170], anchor=(0, 0.5)),
        button("#btOpt", 370, -10, 110, 40, "加速", "btn_gold", 18),
        {"type": "Button", "name": "#btEmpty", "position": [370, -10], "size": [110, 40], "anchor": [0.5, 0.5],
         "ignoreContentSize": False, "normal": "ui/city/btn_blue.png", "scale9": True, "capInsets": [4, 4, 16, 16],
         "children": [text("#btEmptyTitle", 55, 20, "", 18)]},
        node("#optCostType", 280, 20, scale=0.5),
        text("#optCostValue", 296, 20, "", 14, anchor=(0, 0.5)),
        text("#optCostFree", 300, 20, "免费", 14, [120, 230, 120]),
    ])
    layout("city_sidebar_node", 440, 92, root)


def city_main_buildingopt():
    def bt(name, title, picture, children=None):
        b = button(name, 0, -60, 56, 56, title, picture, 16)
        if children:
            b["children"] = children
        b["visible"] = False
        return b
    root = node("city_main_buildingopt", 0, 0, [
        panel("#buildInfoBg", -80, 0, 160, 28, [30, 34, 44], 220, children=[
            text("#buildName", 80, 14, "{1}{2}", 16, [255, 236, 170])]),
        node("#upgradeTimeBg", 0, 0, [
            panel("", -70, -8, 140, 16, [20, 24, 30]),
            bar("#upgradeTimeBar", 0, 0, 136, 12),
            text("#upgradeTime", 0, 0, "", 12),
        ], visible=False),
        image("#sprInfo", 0, 40, "ui/city/dot.png", visible=False),
        image("#sprUpgrade", 0, 40, "ui/city/sandglass.png", visible=False),
        node("#optContainer", 0, 0, [
            panel("#optBtBg", -120, -90, 240, 70, [20, 24, 30], 150, visible=False),
            bt("#btInfo", "信息", "btn_blue"),
            bt("#btFunc", "", "btn_green", [{"type": "Sprite", "name": "#iconSpr", "position": [28, 28]}]),
            bt("#btSpeedUp", "加速", "btn_gold", [
                node("#speedUpCostType", 14, 8, scale=0.4),
                text("#speedUpCostValue", 34, 8, "", 12, anchor=(0, 0.5)),
                text("#speedUpCostFree", 28, 8, "免费", 12, [120, 230, 120]),
                node("#ndSpeedUpFree", 28, 28),
            ]),
        ]),
    ])
    layout("city_main_buildingopt", 240, 200, root)


def city_main():
    quick = []
    for i in range(1, 8):
        kids = [node("#iconNode", 30, 36), node("#nameNode", 30, 8)]
        if i in (2, 3, 4, 6):
            kids.append(image("#sprDot", 54, 54, "ui/city/dot.png", visible=False))
        quick.append({"type": "Button", "name": "#btQuick_%d" % i, "position": [180 + 80 * (i - 1), 40],
                      "size": [60, 60], "anchor": [0.5, 0.5], "ignoreContentSize": False,
                      "normal": "ui/city/btn_blue.png", "scale9": True, "capInsets": [4, 4, 16, 16],
                      "children": kids})
    root = node("city_main", 0, 0, quick + [
        button("#btOutCity", 900, 40, 90, 60, "出城", "btn_green", 20),
        panel("#teamIconBg", 20, 10, 70, 70, [44, 50, 66], touchEnabled=True),
        node("#nodeTeamIcon", 55, 45),
        image("#sprDotTeam", 84, 74, "ui/city/dot.png", visible=False),
    ])
    layout("city_main", 960, 640, root)


PANELS = {
    "city_building_church": ["buildAmount", "buildNextAmount"],
    "city_building_churchmaxLv": ["buildDesc", "buildAmount"],
    "city_building_troops": ["buildAmount", "buildNextAmount"],
    "city_building_troopsmaxLv": ["buildDesc", "buildAmount"],
    "city_building_tarven": ["buildAmount", "buildNextAmount"],
    "city_building_tarvenmaxLv": ["buildDesc", "buildAmount"],
    "city_building_storage": ["buildStorage", "buildNextStorage"],
    "city_building_maxLv": ["buildDesc", "buildAmount", "buildStorage"],
    "city_building_barrack": ["buildAmount", "buildNextAmount", "buildNew"],
    "city_building_barrackmaxLv": ["buildDesc", "buildAmount"],
    "city_building_command": ["buildAmount"],
    "city_building_ore": ["buildAmount", "buildNextAmount", "buildStorage", "buildNextStorage"],
}
PANEL_TEXTS = {
    ("city_building_church", "buildAmount"): "阵亡保护：{1}%", ("city_building_church", "buildNextAmount"): "→ {1}%",
    ("city_building_churchmaxLv", "buildAmount"): "阵亡保护：{1}%",
    ("city_building_troops", "buildAmount"): "队伍数量：{1}", ("city_building_troops", "buildNextAmount"): "→ {1}",
    ("city_building_troopsmaxLv", "buildAmount"): "队伍数量：{1}",
    ("city_building_tarven", "buildAmount"): "英雄等级：{1}", ("city_building_tarven", "buildNextAmount"): "→ {1}",
    ("city_building_tarvenmaxLv", "buildAmount"): "英雄等级：{1}",
    ("city_building_storage", "buildStorage"): "金币容量：{1}", ("city_building_storage", "buildNextStorage"): "→ {1}",
    ("city_building_maxLv", "buildAmount"): "{1}", ("city_building_maxLv", "buildStorage"): "容量：{1}",
    ("city_building_barrack", "buildAmount"): "单次训练：{1}", ("city_building_barrack", "buildNextAmount"): "→ {1}",
    ("city_building_barrack", "buildNew"): "新增训练队列",
    ("city_building_barrackmaxLv", "buildAmount"): "单次训练：{1}",
    ("city_building_command", "buildAmount"): "带兵数 +{1}",
    ("city_building_ore", "buildAmount"): "每小时：{1}", ("city_building_ore", "buildNextAmount"): "→ {1}",
    ("city_building_ore", "buildStorage"): "存储：{1}", ("city_building_ore", "buildNextStorage"): "→ {1}",
    ("city_building_outresmaxLv", "buildAmount"): "{1}采集加成：{2}‰",
}
PANELS["city_building_outresmaxLv"] = ["buildDesc", "buildAmount"]


def building_panels():
    for name, nodes in PANELS.items():
        kids = [panel("bg", -200, -60, 400, 120, [34, 38, 50])]
        for k, n in enumerate(nodes):
            t = PANEL_TEXTS.get((name, n), "{1}")
            kids.append(text("#" + n, -180, 36 - 30 * k, t, 18, anchor=(0, 0.5)))
        layout(name, 400, 120, node(name, 0, 0, kids))


def workshop_panel():
    """The next value sits on the current one's line; the view moves it right of it."""
    layout("city_building_outres", 400, 120, node("city_building_outres", 0, 0, [
        panel("bg", -200, -60, 400, 120, [34, 38, 50]),
        text("#buildAmount", -180, 20, "{1}采集加成：{2}‰", 18, anchor=(0, 0.5)),
        text("#buildNextAmount", 0, 20, "→ {1}‰", 18, [140, 230, 140], anchor=(0, 0.5)),
    ]))


def school_panel():
    layout("city_building_train", 400, 120, node("city_building_train", 0, 0, [
        panel("bg", -200, -60, 400, 120, [34, 38, 50]),
        text("#buildAmount", -180, 36, "{1}", 18, anchor=(0, 0.5)),
        node("#attrIcon", -160, -10),
        text("#attrVal", -118, -10, "{1}加成：+{2}", 18, [140, 230, 140], anchor=(0, 0.5)),
    ]))


def castle_panels():
    layout("city_building_castle", 400, 150, node("city_building_castle", 0, 0, [
        panel("bg", -200, -75, 400, 150, [34, 38, 50]),
        text("", -180, 56, "下一级解锁：", 18, anchor=(0, 0.5)),
        panel("#buildingListNode", -190, -65, 380, 96, [24, 28, 36]),
    ]))
    # A list cell: drawn from its bottom-left corner like the table's cells.
    layout("city_building_castlenode", 96, 96, node("city_building_castlenode", 0, 0, [
        panel("bg", 4, 4, 88, 88, [58, 66, 84]),
        node("#buildIcon", 48, 48, scale=0.6),
    ]))


def dot_png():
    rows = []
    for y in range(12):
        rows.append(b"".join(bytes([220, 40, 40, 255] if (x - 5.5) ** 2 + (y - 5.5) ** 2 <= 30 else [0, 0, 0, 0])
                             for x in range(12)))
    write_png(os.path.join(UI, "dot.png"), 12, 12, rows)


def other_icons():
    def disc(name, fill, mark):
        rows = []
        for y in range(40):
            r = b""
            for x in range(40):
                d = (x - 19.5) ** 2 + (y - 19.5) ** 2
                r += bytes(mark + [255] if d <= 60 else fill + [255] if d <= 380 else [0, 0, 0, 0])
            rows.append(r)
        write_png(os.path.join(RES, "icon", "other", name + ".png"), 40, 40, rows)
    disc("btn_build", [200, 150, 60], [90, 60, 20])
    disc("btn_train", [90, 150, 200], [20, 60, 100])
    disc("newhomework", [120, 120, 130], [240, 240, 240])


def button_png(name, fill, edge):
    w = h = 24
    rows = []
    for y in range(h):
        row = b""
        for x in range(w):
            c = edge if x < 2 or y < 2 or x >= w - 2 or y >= h - 2 else (fill if y > 4 else [min(255, v + 40) for v in fill])
            row += bytes(list(c) + [255])
        rows.append(row)
    write_png(os.path.join(UI, name + ".png"), w, h, rows)


def plate_png():
    w = h = 32
    rows = []
    for y in range(h):
        row = b""
        for x in range(w):
            edge = x < 3 or y < 3 or x >= w - 3 or y >= h - 3
            g = 255 if edge else 200 - y * 2
            row += bytes([g, g, g, 255])
        rows.append(row)
    write_png(os.path.join(UI, "card_plate.png"), w, h, rows)


def sandglass_png():
    w, h = 20, 24
    rows = []
    for y in range(h):
        half = abs(y - h / 2) / (h / 2) * (w / 2)
        row = b""
        for x in range(w):
            inside = abs(x - w / 2 + 0.5) <= max(1.5, half) and 1 <= y < h - 1
            row += bytes([240, 200, 90, 255] if inside else [0, 0, 0, 0])
        rows.append(row)
    write_png(os.path.join(UI, "sandglass.png"), w, h, rows)
    write_png(os.path.join(RES, "icon", "other", "sandglass.png"), w, h, rows)


def bar_png():
    rows = [bytes([90, 200, 120, 255] * 8) if 1 <= y < 7 else bytes([60, 140, 80, 255] * 8) for y in range(8)]
    write_png(os.path.join(UI, "bar_fill.png"), 8, 8, rows)


def icons():
    for n in building_icons():
        m = re.match(r"b(\d+)_(\d+)", n)
        kind, level = (int(m.group(1)), int(m.group(2))) if m else (0, 1)
        c = house(72, 64, PALETTE[kind % len(PALETTE)], level, kind)
        write_png(os.path.join(RES, "icon", "city", "icon_%s.png" % n), c.w, c.h, c.rows())


def arrow_skeleton(name="lvuparrow"):
    out = os.path.join(RES, "skeleton", "ui", name)
    os.makedirs(out, exist_ok=True)
    w, h = 24, 28
    rows = []
    for y in range(h):
        row = b""
        for x in range(w):
            head = y < 12 and abs(x - 11.5) <= y
            shaft = y >= 12 and 7 <= x <= 16
            row += bytes([80, 230, 90, 255] if head or shaft else [0, 0, 0, 0])
        rows.append(row)
    write_png(os.path.join(out, "skeleton.png"), w, h, rows)
    atlas(os.path.join(out, "skeleton.atlas"), w, h, [("arrow", 0, 0, w, h)])
    sk = {
        "skeleton": {"hash": name, "width": w, "height": h},
        "bones": [{"name": "root"}, {"name": "arrow", "parent": "root", "y": h // 2}],
        "slots": [{"name": "arrow", "bone": "arrow", "attachment": "arrow"}],
        "skins": {"default": {"arrow": {"arrow": {"width": w, "height": h}}}},
        "animations": {"animation": {"bones": {"arrow": {"translate": [
            {"time": 0, "y": 0}, {"time": 0.4, "y": 6}, {"time": 0.8, "y": 0}]}}}},
    }
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(sk, f, indent=1)
        f.write("\n")


def wall_skeleton():
    out = os.path.join(RES, "skeleton", "war", "wallprotect")
    os.makedirs(out, exist_ok=True)
    w, h = 120, 60
    rows = []
    for y in range(h):
        row = b""
        for x in range(w):
            d = ((x - 59.5) / 60) ** 2 + ((y - 59.5) / 60) ** 2
            row += bytes([120, 190, 255, 110] if 0.8 <= d <= 1 else [0, 0, 0, 0])
        rows.append(row)
    write_png(os.path.join(out, "skeleton.png"), w, h, rows)
    atlas(os.path.join(out, "skeleton.atlas"), w, h, [("dome", 0, 0, w, h)])
    sk = {
        "skeleton": {"hash": "wallprotect", "width": w, "height": h},
        "bones": [{"name": "root"}, {"name": "dome", "parent": "root", "y": h // 2}],
        "slots": [{"name": "dome", "bone": "dome", "attachment": "dome"}],
        "skins": {"default": {"dome": {"dome": {"width": w, "height": h}}}},
        "animations": {"animation": {"bones": {"dome": {"scale": [
            {"time": 0, "x": 1, "y": 1}, {"time": 0.6, "x": 1.05, "y": 1.05}, {"time": 1.2, "x": 1, "y": 1}]}}}},
    }
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(sk, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(UI, exist_ok=True)
    city_building()
    city_hall_node()
    city_hall_node1()
    city_hall_1()
    hint_building()
    city_cd()
    city_cd_node()
    city_work()
    city_sidebar()
    city_sidebar_node()
    city_main_buildingopt()
    city_main()
    building_panels()
    workshop_panel()
    school_panel()
    castle_panels()
    dot_png()
    other_icons()
    button_png("btn_blue", [60, 110, 190], [30, 60, 120])
    button_png("btn_green", [60, 160, 80], [30, 90, 40])
    button_png("btn_gold", [200, 150, 40], [120, 80, 20])
    button_png("btn_red", [180, 60, 60], [110, 30, 30])
    plate_png()
    sandglass_png()
    bar_png()
    icons()
    arrow_skeleton()
    arrow_skeleton("citybuildbtn")
    wall_skeleton()


if __name__ == "__main__":
    main()
