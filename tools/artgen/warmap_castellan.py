#!/usr/bin/env python3
"""Writes the castellan and city-lord dialogs' layouts:

- res/ui/campaign_battle/nation/nation_cityinfo_citywar: the castellan
  challenge window, 620 x 400 centred on its origin: btClose, the castellan
  block (the head holder ndCastellanHead, lbCastellanName, the term
  count-down lbCastellanTime or the endless term lbCastellanTimeEmpty, the
  protection line lyCastellanProtect with lbCastellanProtectTime, the
  income per hour ndRwdVal with its currency icon ndRwdType) and the
  challenge button btCastellan;
- res/ui/campaign_battle/nation/nation_cityinfo_response: the fight's wait
  and decision dialog, 560 x 340: the head holder heroHead, titleDesc, the
  give-up and confirm buttons btnLeft and btnRight and the middle button
  btnMiddle with its title lbMiddle;
- res/ui/campaign_battle/nation/nation_cityinfo_detail: the detail of an
  own big city, 900 x 560: the header (ndIcon, lbName, lbForce), the city
  block (pgDurable, lbDurable, lyPower with pgPower and lbPower or
  lyPowerNoLimit, lbArmyAmt, lbArmyLv, lbPlayerArmyAmt), the castellan
  block as in the challenge window, and the phantom button btShadow;
- res/ui/campaign_battle/nation/nation_cityinfo_detail_node: one army
  row, 420 x 80 from its lower left corner: bgSelf or bgOther, the title
  icon ndIcon and lbTitle, labelLevel and labelDevote;
- res/ui/city/city_bepower_wait: the city-lord fight's wait dialog, 480 x
  300: heroHead and the waiting text.

Everything is fixed data; the files are committed and this runs again only
when they change."""

import json
import os

from citybattle_result import button, node, panel, text
from warmap_scene import write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GOLD = (255, 214, 60)
GREY = (200, 200, 200)
GREEN = (120, 230, 120)
ORANGE = (250, 170, 90)


def left(name, pos, value, size=18, colour=GREY):
    return text(name, pos, value, size, colour, anchor=(0, 0.5))


def bar(name, pos, size):
    return node("LoadingBar", name, pos, image="ui/campaign_battle/nation/barfill.png", percent=0, size=list(size),
                ignoreContentSize=False, anchor=[0, 0.5])


def castellan_block(x, y, w):
    """The castellan block from its lower left corner (x, y), w wide and 250 high."""
    return dict(panel("castellanBg", (x, y), (w, 250), (40, 48, 68), 255), children=[
        left("castellanTitle", (16, 228), "城 主", 20, GOLD),
        panel("headBg", (16, 90), (110, 120), (28, 32, 46), 255),
        node("Node", "#ndCastellanHead", (71, 150), scale=0.4),
        left("#lbCastellanName", (146, 196), "", 20, (240, 236, 220)),
        left("#lbCastellanTime", (146, 162), "任期 {1}", 17, GREEN),
        left("#lbCastellanTimeEmpty", (146, 162), "任期 无限", 17, GREEN),
        dict(node("Node", "#lyCastellanProtect", (146, 128)), children=[
            left("protectTitle", (0, 0), "保护期", 17, ORANGE),
            left("#lbCastellanProtectTime", (62, 0), "{1}", 17, ORANGE),
        ]),
        left("rwdTitle", (16, 56), "每小时收益", 17),
        node("Node", "#ndRwdType", (130, 56), scale=0.5),
        left("#ndRwdVal", (150, 56), "{1}", 18, GOLD),
        button("#btCastellan", (w - 90, 40), "争 夺", (140, 48), (170, 70, 50)),
    ])


def citywar():
    write("nation/nation_cityinfo_citywar", (620, 400), [
        panel("bg", (-310, -200), (620, 400), (24, 28, 40), 255),
        panel("titleBg", (-310, 150), (620, 50), (44, 52, 74), 255),
        text("title", (0, 175), "争夺城主", 24, GOLD),
        button("#btClose", (262, 175), "X", (44, 40), (120, 50, 50)),
        castellan_block(-290, -125, 580),
        text("note", (0, -162), "成为城主后，任期内每小时获得收益", 16, GREY),
    ])


def response():
    write("nation/nation_cityinfo_response", (560, 340), [
        panel("bg", (-280, -170), (560, 340), (24, 28, 40), 255),
        panel("titleBg", (-280, 125), (560, 45), (44, 52, 74), 255),
        text("title", (0, 147), "城主争夺", 22, GOLD),
        panel("headBg", (-60, -10), (120, 120), (40, 48, 68), 255),
        node("Node", "#heroHead", (0, 50), scale=0.42),
        text("#titleDesc", (0, -40), "正在准备战斗，对手已就位", 19),
        button("#btnLeft", (-120, -120), "放 弃", (160, 50), (90, 96, 110)),
        button("#btnRight", (120, -120), "开 战", (160, 50), (170, 70, 50)),
        dict(button("#btnMiddle", (0, -120), "", (180, 50), (60, 110, 170)), children=[
            panel("plate", (0, 0), (180, 50), (60, 110, 170), 255, zOrder=-1),
            text("#lbMiddle", (90, 25), "取 消", 22),
        ]),
    ])


def detail():
    x0, y0, w, h = -450, -280, 900, 560
    write("nation/nation_cityinfo_detail", (w, h), [
        panel("bg", (x0, y0), (w, h), (24, 28, 40), 255),
        button("#btClose", (x0 + w - 30, y0 + h - 30), "X", (44, 44), (120, 50, 50)),
        panel("iconBg", (x0 + 20, y0 + h - 140), (120, 120), (44, 50, 70), 255),
        node("Node", "#ndIcon", (x0 + 80, y0 + h - 80)),
        left("#lbName", (x0 + 160, y0 + h - 45), "{1} Lv.{2}", 24, GOLD),
        left("#lbForce", (x0 + 160, y0 + h - 80), "势力 {1}"),
        dict(panel("cityBg", (x0 + 20, y0 + 20), (400, 370), (40, 48, 68), 255), children=[
            left("durTitle", (16, 340), "城防"),
            panel("durBg", (70, 333), (200, 14), (20, 22, 28), 255),
            bar("#pgDurable", (70, 340), (200, 14)),
            left("#lbDurable", (280, 340), "{1}/{2}", 16),
            dict(node("Node", "#lyPower", (16, 295)), children=[
                left("powerTitle", (0, 0), "封地"),
                panel("powerBg", (54, -7), (200, 14), (20, 22, 28), 255),
                bar("#pgPower", (54, 0), (200, 14)),
                left("#lbPower", (264, 0), "{1}/{2}", 16),
            ]),
            dict(node("Node", "#lyPowerNoLimit", (16, 295)), children=[
                left("noLimit", (0, 0), "封地 不限数量"),
            ]),
            left("#lbArmyAmt", (16, 250), "守军 {1}"),
            left("#lbArmyLv", (200, 250), "守军等级 {1}"),
            left("#lbPlayerArmyAmt", (16, 205), "城内部队 {1}"),
            button("#btShadow", (200, 60), "施放幻影", (180, 50), (100, 80, 150)),
        ]),
        castellan_block(x0 + 440, y0 + 140, 440),
    ])


def detail_node():
    write("nation/nation_cityinfo_detail_node", (420, 80), [
        panel("#bgOther", (2, 2), (416, 76), (40, 48, 68), 255),
        panel("#bgSelf", (2, 2), (416, 76), (60, 80, 60), 255),
        node("Node", "#ndIcon", (36, 44), scale=0.8),
        text("#lbTitle", (36, 10), "", 14, GOLD),
        left("#labelLevel", (80, 54), "{1} Lv.{2}", 18, (240, 236, 220)),
        left("#labelDevote", (80, 24), "{1} 战力 {2}", 16),
    ])


def bepower_wait():
    doc = {"version": 1, "size": [480, 300], "root": node("Node", "city_bepower_wait", children=[
        panel("bg", (-240, -150), (480, 300), (24, 28, 40), 255),
        panel("titleBg", (-240, 105), (480, 45), (44, 52, 74), 255),
        text("title", (0, 127), "领主争夺", 22, GOLD),
        panel("headBg", (-60, -30), (120, 120), (40, 48, 68), 255),
        node("Node", "#heroHead", (0, 30), scale=0.42),
        text("waitText", (0, -80), "正在与守军交战，请稍候……", 19),
    ])}
    path = os.path.join(ROOT, "res", "ui", "city", "city_bepower_wait.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    citywar()
    response()
    detail()
    detail_node()
    bepower_wait()
