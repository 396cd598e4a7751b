#!/usr/bin/env python3
"""Writes the nation panel's ranking, country shop and war exchange layouts
under res/ui/campaign_battle/nation/: the ranking tab nation_main_ranking
with its cell nation_main_ranking_node, the war exchange
nation_main_exchange with its float uiwarshopfloatmsg (a rise and fade that
ends in the frame event "over"), its rules nation_main_exchange_rule and its
specialties nation_main_exchange_specialty with the row
nation_main_exchange_specialty_node; and the rank backgrounds
res/icon/nation/rank1 to rank3 and rankother. The country shop's slots and
refresh area are added to nation_main_shop by nation_ui.py. Committed; run
again only when the layouts change."""

import os

from alliance_ui import shape_rows
from city_upgrade_ui import bar, button, node, panel, text
from nation_ui import CONTENT, GOLD, GREY, layout
from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ICON = os.path.join(HERE, "..", "..", "res", "icon", "nation")
RED = [255, 80, 80]
GREEN = [40, 238, 40]
CELL = (227, 430)
EXCHANGE_SLOTS = 8
RULE_ROWS = 4
BASIC_SLOTS = 4


def nation_main_ranking():
    root = node("nation_main_ranking", 0, 0, [
        text("", 30, 530, "国家排行", 24, GOLD, anchor=(0, 0.5)),
        text("", 910, 530, "按国家势力排名", 16, GREY, anchor=(1, 0.5)),
        panel("#lyList", 15, 80, 910, CELL[1], [28, 32, 42]),
        text("#lbDevote", 30, 45, "我的国家贡献：{1}", 20, anchor=(0, 0.5)),
        button("#btDevoteInfo", 330, 45, 36, 36, "?", "btn_blue", 20),
    ])
    layout("nation_main_ranking", CONTENT[0], CONTENT[1], root)
    w, h = CELL
    layout("nation_main_ranking_node", w, h, node("nation_main_ranking_node", 0, 0, [
        panel("bg", 8, 8, w - 16, h - 16, [44, 50, 66]),
        node("#ndRankBg", w / 2, h - 60),
        text("#lbNationRank", w / 2, h - 60, "1", 28, [40, 30, 20]),
        node("#ndFlag", w / 2, h - 190),
        text("#lbNationName", w / 2, 150, "", 24, GOLD),
        text("#lbNationLv", w / 2, 110, "未定级", 18, GREY),
        text("#lbNationPoints", w / 2, 60, "势力 {1}", 20),
    ]))


def exchange_slot(i):
    col, row = (i - 1) % 4, (i - 1) // 4
    x, y = 12 + 230 * col, 240 - 225 * row
    # Hidden until the tab draws goods into it.
    return panel("#slot_%d" % i, x, y, 222, 210, [44, 50, 66], visible=False, children=[
        panel("#imgBg", 12, 112, 84, 84, [255, 255, 255]),
        panel("inner", 16, 116, 76, 76, [30, 34, 44]),
        node("#ndIcon", 54, 154, scale=0.6),
        text("#lbAmt", 92, 124, "", 16, anchor=(1, 0.5)),
        text("#lbName", 104, 176, "", 16, anchor=(0, 0.5)),
        text("#isSpecial", 106, 146, "特产", 16, RED, anchor=(0, 0.5)),
        node("#ndIconCY", 118, 116, scale=0.35),
        text("#lbValCY", 134, 116, "0", 18, anchor=(0, 0.5)),
        text("#lbCDTip", 111, 78, "冷却中", 16, RED, visible=False),
        {"type": "Button", "name": "#btBuy", "position": [111, 40], "size": [170, 48], "anchor": [0.5, 0.5],
         "ignoreContentSize": False, "normal": "ui/city/btn_gold.png", "scale9": True,
         "capInsets": [4, 4, 16, 16], "title": "", "children": [
             text("#lbBtBuy1", 85, 24, "兑换", 20),
             text("#lbBtBuy2", 85, 24, "冷却中", 20, visible=False)]},
    ])


def nation_main_exchange():
    root = node("nation_main_exchange", 0, 0, [
        text("", 30, 528, "特产进度", 20, GOLD, anchor=(0, 0.5)),
        bar("#pgProgress", 330, 528, 360, 22),
        text("#lbProgress", 330, 528, "{1}%", 16),
        button("#btHint2", 600, 528, 120, 40, "特产", "btn_blue", 18),
        button("#btHint1", 900, 528, 40, 40, "?", "btn_blue", 20),
        text("", 30, 476, "兑换冷却：", 20, GREY, anchor=(0, 0.5)),
        text("#lbBuyCD", 130, 476, "{1}", 20, GREEN, anchor=(0, 0.5)),
        button("#btSpeed", 310, 476, 110, 40, "加速", "btn_green", 18),
        node("#iconCostSpeed", 386, 476, scale=0.35),
        text("#lbValSpeed", 402, 476, "0", 18, anchor=(0, 0.5)),
        text("#lbJiageDesc", 560, 476, "", 20, GOLD, anchor=(0, 0.5)),
        text("#lbExpensive", 680, 476, "价格上涨{1}%", 18, RED, anchor=(0, 0.5)),
        text("#lbJiage", 920, 476, "{1}后恢复", 16, GREY, anchor=(1, 0.5)),
    ] + [exchange_slot(i) for i in range(1, EXCHANGE_SLOTS + 1)])
    layout("nation_main_exchange", CONTENT[0], CONTENT[1], root)


def uiwarshopfloatmsg():
    root = node("uiwarshopfloatmsg", 0, 0, [
        node("#ndFloat", 0, 0, [
            panel("bg", -150, -30, 300, 60, [20, 24, 34], 200),
            text("#lbdurtext", 0, 10, "特产进度+{1}%", 22, GREEN),
            text("#lbdevotetext", 0, -16, "特产+{1}", 18, GOLD),
        ]),
    ])
    layout("uiwarshopfloatmsg", 300, 60, root)
    # The float rises and fades; "over" at its last frame removes it.
    path = os.path.join(HERE, "..", "..", "res", "ui", "campaign_battle", "nation", "uiwarshopfloatmsg.json")
    import json
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    doc["timeline"] = {
        "frameRate": 60, "duration": 90,
        "animations": [{"name": "float", "start": 0, "end": 90}],
        "tracks": [
            {"node": "#ndFloat", "property": "position",
             "keys": [{"frame": 0, "value": [0, 0], "ease": "quadOut"}, {"frame": 90, "value": [0, 90]}]},
            {"node": "#ndFloat", "property": "opacity",
             "keys": [{"frame": 0, "value": 255}, {"frame": 60, "value": 255}, {"frame": 90, "value": 0}]},
        ],
        "events": [{"frame": 90, "name": "over"}],
    }
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def nation_main_exchange_rule():
    rows = []
    for i in range(1, RULE_ROWS + 1):
        y = 60 - 44 * (i - 1)
        rows += [text("#lbAmount_%d" % i, -180, y, "今日兑换满{1}次", 18, anchor=(0, 0.5)),
                 text("#lbCostup_%d" % i, 60, y, "价格上涨{1}%", 18, RED, anchor=(0, 0.5))]
    root = node("nation_main_exchange_rule", 0, 0, [
        panel("bg", -280, -200, 560, 400, [40, 44, 58], touchEnabled=True),
        panel("head", -280, 150, 560, 50, [60, 48, 36]),
        text("title", 0, 175, "兑换规则", 24, GOLD),
        button("#btClose", 250, 175, 44, 40, "X", "btn_red", 22),
        text("", 0, 126, "兑换后进入冷却，冷却过长时无法兑换", 16, GREY),
        text("#lbBuyAmount", 0, 96, "今日已兑换{1}次", 20, GOLD),
    ] + rows + [
        text("", 0, -176, "每日零点恢复原价", 16, GREY),
    ])
    layout("nation_main_exchange_rule", 560, 400, root)


def basic_slot(i):
    x = -180 + 120 * (i - 1)
    return panel("#lyBg_%d" % i, x - 42, 90, 84, 84, [30, 34, 44], children=[
        panel("#imgBg", 0, 0, 84, 84, [255, 255, 255]),
        panel("inner", 4, 4, 76, 76, [30, 34, 44]),
        node("#ndIcon", 42, 42, scale=0.55),
        text("#lbAmt", 80, 12, "", 16, anchor=(1, 0.5)),
    ])


def nation_main_exchange_specialty():
    root = node("nation_main_exchange_specialty", 0, 0, [
        panel("bg", -320, -240, 640, 480, [40, 44, 58], touchEnabled=True),
        panel("head", -320, 190, 640, 50, [60, 48, 36]),
        text("title", 0, 215, "兑换所特产", 24, GOLD),
        button("#btClose", 290, 215, 44, 40, "X", "btn_red", 22),
        text("", -300, 184 - 10, "基础特产", 18, GREY, anchor=(0, 0.5)),
    ] + [basic_slot(i) for i in range(1, BASIC_SLOTS + 1)] + [
        text("", -300, 66, "封地特产", 18, GREY, anchor=(0, 0.5)),
        panel("#lyList", -300, -226, 600, 280, [28, 32, 42]),
    ])
    layout("nation_main_exchange_specialty", 640, 480, root)
    layout("nation_main_exchange_specialty_node", 600, 96, node("nation_main_exchange_specialty_node", 0, 0, [
        panel("bg", 0, 4, 600, 88, [50, 56, 72]),
        panel("#imgBg", 10, 8, 80, 80, [255, 255, 255]),
        panel("inner", 14, 12, 72, 72, [30, 34, 44]),
        node("#ndIcon", 50, 48, scale=0.5),
        text("#lbAmt", 86, 18, "", 16, anchor=(1, 0.5)),
        text("#lbCity", 110, 48, "拥有{1}级及以上城市的封地", 18, anchor=(0, 0.5)),
        text("#lbAvailable", 540, 48, "已解锁", 20, GREEN),
        text("#lbNotAvailable", 540, 48, "未解锁", 20, RED),
    ]))


def rank_art():
    os.makedirs(ICON, exist_ok=True)
    colours = {"rank1": (240, 200, 60), "rank2": (200, 205, 215), "rank3": (205, 130, 70), "rankother": (110, 116, 130)}
    for name, c in colours.items():
        def medal(x, y):
            return (x - 39.5) ** 2 + (y - 39.5) ** 2 < 38 * 38
        write_png(os.path.join(ICON, name + ".png"), 80, 80, shape_rows(80, 80, medal, c + (255,)))


def main():
    rank_art()
    nation_main_ranking()
    nation_main_exchange()
    uiwarshopfloatmsg()
    nation_main_exchange_rule()
    nation_main_exchange_specialty()


if __name__ == "__main__":
    main()
