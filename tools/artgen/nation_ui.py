#!/usr/bin/env python3
"""Writes the nation panel's layouts under res/ui/campaign_battle/nation/:
the panel nation_main (eight tab groups, the content area, the two
currency bars with their "+" buttons), the my-country tab nation_main_mine
with its member row nation_main_mine_node and the announcement editor
nation_editannounce, the feed tab nation_main_communicate (with its
emoticon panel), the war chariot tab nation_main_war_chariot, and the older
country shop nation_main_shop with its bottom slot nation_main_shop_node
(with the nation tab's goods slots and refresh area);
the emoticons 6 to 41 res/icon/face/ the alliance art lacks, the flags
res/icon/nation/flag0 to flag3, and the title
light skeleton res/skeleton/ui/countrytitle. Committed; run
again only when the layouts change."""

import json
import os

import colorsys
import math

from alliance_ui import shape_rows
from city_upgrade_ui import button, image, node, panel, text
from combat_hud import pulse, skeleton
from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
UI = os.path.join(HERE, "..", "..", "res", "ui", "campaign_battle", "nation")

GOLD = [250, 220, 120]
GREY = [200, 200, 210]
TABS = ["我的国家", "爵位", "国家交流", "国家商店", "战车", "成员排行", "官职", "兑换所"]
CONTENT = (940, 560)  # every tab's layout size; the panel's content area
FACES = 41


def layout(file, w, h, root):
    doc = {"version": 1, "size": [w, h], "root": root}
    with open(os.path.join(UI, file + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def sprite(name, x, y, picture, **more):
    n = {"type": "Sprite", "name": name, "position": [x, y], "image": picture}
    n.update(more)
    return n


def currency_slot(field, x, y):
    """A "@currency" slot: a tappable panel with its icon and amount."""
    return panel("@currency" + field, x, y, 150, 36, [30, 34, 44], touchEnabled=True, children=[
        node("cyType", 18, 18, scale=0.45),
        text("cyValue", 40, 18, "0", 18, anchor=(0, 0.5)),
    ])


def currency_bar(name, fields, plus):
    slots = [currency_slot(f, 160 * i, 0) for i, f in enumerate(fields)]
    return node(name, 360, 596, slots + [button(plus, 160 * len(fields) + 20, 18, 36, 36, "+", "btn_green", 24)])


def nation_main():
    tabs = []
    for i, title in enumerate(TABS, start=1):
        y = 540 - 66 * (i - 1)
        tabs.append(node("#btTab_%d" % i, 90, y, [
            image("#imgSel", 0, 0, "ui/city/btn_gold.png", scale9=True, capInsets=[4, 4, 16, 16],
                  ignoreContentSize=False, size=[164, 62], visible=False),
            button("#bt", 0, 0, 150, 54, title, "btn_blue", 22),
            sprite("#sprDot", 66, 20, "ui/city/dot.png", visible=False),
        ]))
    root = {"type": "Layer", "name": "nation_main", "children": [
        panel("bg", 0, 0, 1136, 640, [24, 28, 38]),
        panel("head", 0, 580, 1136, 60, [60, 48, 36]),
        text("title", 90, 610, "国家", 28, GOLD),
        currency_bar("#resource", ["gold", "coin", "silver"], "#btAddGold"),
        currency_bar("#resourceExchange", ["gold", "silver", "honor"], "#btAddGoldWarshop"),
        button("#btClose", 1100, 610, 56, 44, "X", "btn_red", 24),
        # The older nation window's close button; that window shows it.
        dict(button("#btnClose", 1100, 610, 56, 44, "X", "btn_red", 24), visible=False),
        panel("pageBg", 186, 10, 940, 560, [34, 38, 50]),
        node("#ndTabView", 186, 10),
    ] + tabs}
    layout("nation_main", 1136, 640, root)


def condition(i, y, t):
    return text("#lbNextLvCon_%d" % i, 20, y, t, 18, GREY, anchor=(0, 0.5), children=[
        text("#lbMatch", 300, 11, "已达成", 16, [40, 238, 40], anchor=(0, 0.5)),
        text("#lbNotMatch", 300, 11, "未达成", 16, [255, 80, 80], anchor=(0, 0.5)),
    ])


def nation_main_mine():
    fiefs = []
    for i in range(4):
        fiefs.append(node("#lyPowerCity_%d" % (i + 1), 530 + 110 * i, 372, [
            panel("slot", -48, -52, 96, 90, [44, 50, 66]),
            node("#ndIcon", 0, 6, scale=2),
            text("#lbLevel", 0, -40, "{1}({2}级)", 14),
        ]))
    races = []
    for race in range(1, 6):
        y = 268 - 28 * (race - 1)
        races.append(node("#lyEffect_%d" % race, 470, y, [
            text("#lbRace", 20, 0, "", 17, GOLD, anchor=(0, 0.5)),
            text("#lbDmgVal", 130, 0, "伤害+{1}%", 16, anchor=(0, 0.5)),
            text("#lbHpVal", 240, 0, "生命+{1}%", 16, anchor=(0, 0.5)),
            text("#lbMagicVal", 350, 0, "魔法+{1}%", 16, anchor=(0, 0.5)),
        ]))
    farms = []
    for i in range(4):
        farms.append(node("#ndFarm_%d" % (i + 1), 500 + 110 * i, 50, [
            node("#ndType", 0, 0, scale=0.4),
            text("#lbVal", 18, 0, "{1}/时", 16, anchor=(0, 0.5)),
        ]))
    mine = node("mine", 0, 0, [
        panel("left", 10, 10, 440, 540, [40, 44, 58]),
        text("#lbCountryName", 130, 510, "", 26, GOLD, anchor=(0, 0.5)),
        text("#lbCountryLv", 130, 476, "{1}", 20, anchor=(0, 0.5)),
        text("#lbCountryForce", 20, 430, "国家势力：{1}", 20, anchor=(0, 0.5)),
        button("#btForceInfo", 280, 430, 32, 32, "?", "btn_blue", 18),
        text("#lbMaxLv", 20, 390, "国家已达到最高等级", 18, GOLD, anchor=(0, 0.5)),
        condition(1, 390, "下一级需要国家势力{1}"),
        condition(2, 360, "下一级需要{1}级大城"),
        text("descTitle", 20, 320, "国家公告", 20, GOLD, anchor=(0, 0.5)),
        panel("#lyDescBg", 20, 30, 420, 270, [28, 32, 42], touchEnabled=True, children=[
            text("#lbDesc", 10, 260, "国王很懒，什么也没有写", 18, [220, 220, 230], anchor=(0, 1),
                 areaSize=[400, 250], hAlign="left"),
        ]),
        panel("right", 460, 10, 470, 540, [40, 44, 58]),
        text("", 480, 520, "我的爵位", 18, GREY, anchor=(0, 0.5)),
        text("#lbWorkInfo", 580, 520, "", 20, GOLD, anchor=(0, 0.5)),
        panel("#lyDevote", 480, 460, 200, 40, [30, 34, 44], children=[
            text("#lbDevote", 10, 20, "贡献：{1}", 18, anchor=(0, 0.5))]),
        panel("#lySilver", 700, 460, 200, 40, [30, 34, 44], children=[
            text("", 10, 20, "银币说明", 18, anchor=(0, 0.5))]),
        text("", 480, 430, "我的封地", 18, GREY, anchor=(0, 0.5)),
    ] + fiefs + [text("", 480, 296, "种族加成", 18, GREY, anchor=(0, 0.5))] + races +
        [text("", 480, 90, "每小时产出", 18, GREY, anchor=(0, 0.5))] + farms)
    root = node("nation_main_mine", 0, 0, [mine, older_mine(), node("#ndFlag", 70, 490)])
    layout("nation_main_mine", CONTENT[0], CONTENT[1], root)
    layout("nation_main_mine_node", 700, 60, node("nation_main_mine_node", 0, 0, [
        panel("bg", 0, 2, 700, 56, [50, 56, 72]),
        node("#ndIcon", 36, 30),
        text("#lbTitle", 80, 30, "", 18, GOLD, anchor=(0, 0.5)),
        text("#lbName", 220, 30, "{1} Lv.{2}", 18, anchor=(0, 0.5)),
        text("#lbDevote", 600, 30, "0", 18, anchor=(0.5, 0.5)),
        # The older window's member row draws these two instead.
        text("#labelLevel", 220, 30, "{1} Lv.{2}", 18, anchor=(0, 0.5), visible=False),
        text("#labelDevote", 600, 30, "贡献：{1}", 18, anchor=(0.5, 0.5), visible=False),
    ]))


def older_mine():
    """The older nation window's my-country tab: hidden unless that tab shows."""
    return node("older", 0, 0, [
        panel("olderTop", 10, 370, 920, 180, [40, 44, 58]),
        text("#lbNationName", 130, 510, "", 26, GOLD, anchor=(0, 0.5)),
        text("#lbNationRank", 130, 474, "排名：{1}", 20, anchor=(0, 0.5)),
        text("#lbNationLv", 300, 474, "{1}", 20, anchor=(0, 0.5)),
        text("#lbNationCityAmount", 130, 440, "城池：{1}", 20, anchor=(0, 0.5)),
        {"type": "LoadingBar", "name": "#countryExpBar", "position": [230, 400], "image": "ui/city/bar_fill.png",
         "percent": 0, "scale9": True, "capInsets": [2, 2, 4, 4], "ignoreContentSize": False, "size": [300, 20],
         "anchor": [0.5, 0.5]},
        text("#lbCountryExp", 230, 400, "{1}/{2}", 16, anchor=(0.5, 0.5)),
        button("#btnInfo", 410, 400, 32, 32, "?", "btn_blue", 18),
        text("#labelDevoteInfo", 520, 510, "我的爵位：{1}", 20, GOLD, anchor=(0, 0.5)),
        text("#labelDevoteValue", 520, 474, "我的贡献：{1}", 20, anchor=(0, 0.5)),
        button("#btnWorkInfo", 600, 410, 150, 48, "爵位奖励", "btn_gold", 20),
        button("#btnSeasonReward", 780, 410, 150, 48, "赛季奖励", "btn_green", 20),
        panel("listBg", 10, 10, 920, 350, [28, 32, 42]),
        panel("#lyList", 120, 16, 700, 338, [28, 32, 42], 0),
    ], visible=False)


def nation_editannounce():
    root = node("nation_editannounce", 0, 0, [
        panel("bg", -300, -200, 600, 400, [40, 44, 58], touchEnabled=True),
        panel("head", -300, 150, 600, 50, [60, 48, 36]),
        text("#lbDesc", 0, 175, "编辑国家公告", 24, GOLD),
        {"type": "EditBox", "name": "#editDesc", "anchor": [0.5, 0.5], "position": [0, 10], "size": [540, 220],
         "fontSize": 20, "placeholder": "请输入国家公告", "returnType": "default", "inputMode": "any"},
        button("#btSure", 110, -160, 160, 52, "确定", "btn_green", 22),
        button("#btClose", -110, -160, 160, 52, "取消", "btn_red", 22),
    ])
    layout("nation_editannounce", 600, 400, root)


def face_panel(size=CONTENT, at=(180, 80)):
    faces = []
    for i in range(1, FACES + 1):
        row, col = divmod(i - 1, 11)
        faces.append({"type": "Button", "name": "Button_%d" % i, "position": [24 + 44 * col, 150 - 44 * row],
                      "size": [40, 40], "anchor": [0.5, 0.5], "ignoreContentSize": False,
                      "normal": "icon/face/%d.png" % i})
    # The game's buttons let their touches through to what lies under them
    # (their press feedback), so the panel takes every touch on it: a face or
    # the space between faces never reaches the shield, whose tap closes the
    # panel. The popup lies over the page on purpose.
    faces_node = node("#facePanel", 0, 0, [
        panel("bg", 0, 0, size[0], size[1], [0, 0, 0], 80, touchEnabled=True),
        panel("panel_hint", at[0], at[1], 500, 184, [44, 50, 66], touchEnabled=True, children=[
            panel("Panel_11", 6, 6, 488, 172, [44, 50, 66], 0, children=faces)]),
    ], zOrder=5)
    faces_node["overlap"] = True
    return faces_node


def nation_main_communicate():
    root = node("nation_main_communicate", 0, 0, [
        panel("listBg", 10, 80, 920, 470, [28, 32, 42]),
        panel("#lyTableView", 90, 84, 760, 462, [28, 32, 42], 0),
        button("#scrollToBottom", 880, 110, 60, 40, "最新", "btn_blue", 18),
        panel("inputBg", 10, 10, 920, 64, [44, 50, 66]),
        button("#faceButton", 40, 42, 52, 48, "表情", "btn_gold", 18),
        {"type": "EditBox", "name": "#editTalk", "anchor": [0, 0.5], "position": [72, 42], "size": [430, 46],
         "fontSize": 20, "placeholder": "说点什么吧", "returnType": "send", "inputMode": "singleLine"},
        button("#btChat", 560, 42, 100, 48, "发送", "btn_green", 22),
        button("#btnRed", 680, 42, 76, 48, "红包", "btn_red", 20),
        button("#btnLoan", 765, 42, 76, 48, "借贷", "btn_blue", 20),
        button("#btnHelp", 860, 42, 100, 48, "一键协助", "btn_gold", 20),
        face_panel(),
    ])
    layout("nation_main_communicate", CONTENT[0], CONTENT[1], root)


def chariot_panel(i, title):
    x = 20 + 460 * (i - 1)
    lines = [text("#lbDesc_%d" % k, 30, 360 - 34 * (k - 1), "", 18, anchor=(0, 0.5)) for k in range(1, 5)]
    return panel("#lyCar_%d" % i, x, 80, 440, 460, [40, 44, 58], children=[
        text("name", 30, 430, title, 24, GOLD, anchor=(0, 0.5)),
        text("#lbLevel", 30, 396, "等级：{1}/{2}", 20, anchor=(0, 0.5)),
        button("#btHint", 400, 430, 36, 36, "?", "btn_blue", 18),
    ] + lines + [
        text("#lbMaxLv", 220, 150, "已达当前爵位上限", 20, GOLD),
        text("", 30, 100, "升级消耗银币：", 18, GREY, anchor=(0, 0.5)),
        text("#lbCostVal", 170, 100, "0", 20, anchor=(0, 0.5)),
        button("#btUpgrade", 220, 44, 180, 56, "升级", "btn_green", 24),
    ])


def nation_main_war_chariot():
    root = node("nation_main_war_chariot", 0, 0, [
        chariot_panel(1, "弩车"),
        chariot_panel(2, "攻城车"),
        panel("#lySilver", 20, 16, 300, 48, [30, 34, 44], children=[
            text("", 14, 24, "银币用于升级战车，点击查看来源", 16, GREY, anchor=(0, 0.5))]),
    ])
    layout("nation_main_war_chariot", CONTENT[0], CONTENT[1], root)


SHOP_SLOTS = 6


def shop_slot(i):
    """A goods slot of the nation tab: hidden until it has goods."""
    col, row = (i - 1) % 3, (i - 1) // 3
    x, y = 20 + 302 * col, 372 - 178 * row
    costs = [node("#lyCost_%d" % k, 110 + 86 * (k - 1), 62, [
        node("#ndIcon", 0, 0, scale=0.35),
        text("#lbVal", 16, 0, "0", 16, anchor=(0, 0.5))]) for k in (1, 2)]
    return panel("#ndShopItem_%d" % i, x, y, 292, 170, [44, 50, 66], visible=False, children=[
        panel("iconBg", 12, 64, 92, 92, [30, 34, 44]),
        node("#ndIcon", 58, 110, scale=0.7),
        text("#lbAmount", 100, 74, "", 16, anchor=(1, 0.5)),
        text("#lbName", 114, 130, "", 20, anchor=(0, 0.5)),
    ] + costs + [
        button("#btBuy", 146, 28, 150, 40, "购买", "btn_gold", 18),
    ])


def nation_main_shop():
    root = node("nation_main_shop", 0, 0, [
        panel("listBg", 10, 190, 920, 360, [28, 32, 42]),
        panel("#lyList", 20, 196, 900, 348, [28, 32, 42], 0),
        text("", 30, 170, "刷新倒计时：", 18, GREY, anchor=(0, 0.5)),
        text("#lbRefreshTime", 150, 170, "{1}", 18, GOLD, anchor=(0, 0.5)),
        node("#ndSpecial_1", 240, 80),
        node("#ndSpecial_2", 700, 80),
    ] + [shop_slot(i) for i in range(1, SHOP_SLOTS + 1)] + [
        # The nation tab's refresh area; the older window leaves it hidden.
        node("#ndBottom", 560, 100, [
            panel("bottomBg", 0, -40, 360, 80, [28, 32, 42]),
            text("", 16, 0, "手动刷新：", 18, GREY, anchor=(0, 0.5)),
            node("#ndCostIcon", 120, 0, scale=0.4),
            text("#lbCostVal", 140, 0, "0", 18, anchor=(0, 0.5)),
            button("#btRefresh", 280, 0, 120, 44, "刷新", "btn_green", 20),
        ], visible=False),
    ])
    layout("nation_main_shop", CONTENT[0], CONTENT[1], root)
    costs = [node("#ndCost_%d" % i, -110 + 150 * (i - 1), -44, [
        node("#ndType", 0, 0, scale=0.4),
        text("#lbVal", 22, 0, "0", 18, anchor=(0, 0.5))]) for i in (1, 2)]
    layout("nation_main_shop_node", 420, 140, node("nation_main_shop_node", 0, 0, [
        panel("#lyTouch", -210, -70, 420, 140, [50, 56, 72], touchEnabled=True),
        node("#ndIcon", -150, 10),
        text("#lbName", -90, 20, "", 20, anchor=(0, 0.5)),
    ] + costs))


def faces():
    """The emoticons the alliance art lacks (6 to 41): round faces of a hue each."""
    folder = os.path.join(HERE, "..", "..", "res", "icon", "face")
    os.makedirs(folder, exist_ok=True)
    for n in range(6, FACES + 1):
        r, g, b = colorsys.hsv_to_rgb((n * 0.137) % 1.0, 0.6, 0.95)
        def face(x, y):
            return math.hypot(x - 11.5, y - 11.5) < 11.5 and not (abs(y - 15) < 1.5 and abs(x - 11.5) < 5)
        write_png(os.path.join(folder, "%d.png" % n), 24, 24,
                  shape_rows(24, 24, face, (int(r * 255), int(g * 255), int(b * 255), 255)))


def flags(prefix="flag", w=64, h=80):
    """The countries' flags icon/nation/<prefix>0 (none) to 3, w by h."""
    folder = os.path.join(HERE, "..", "..", "res", "icon", "nation")
    os.makedirs(folder, exist_ok=True)
    colours = [(120, 120, 120), (60, 170, 110), (230, 230, 235), (220, 70, 60)]
    k = w / 64
    for n, c in enumerate(colours):
        def banner(x, y):
            return x < 6 * k or (x < 60 * k and y < 44 * k and not (y > 30 * k and x > 48 * k))
        write_png(os.path.join(folder, "%s%d.png" % (prefix, n)), w, h, shape_rows(w, h, banner, c + (255,)))


def main():
    os.makedirs(UI, exist_ok=True)
    faces()
    flags()
    nation_main()
    nation_main_mine()
    nation_editannounce()
    nation_main_communicate()
    nation_main_war_chariot()
    nation_main_shop()
    skeleton("ui/countrytitle", (255, 230, 120, 160), {"animation": (pulse(1.0), None)}, size=48)


if __name__ == "__main__":
    main()
