#!/usr/bin/env python3
"""Writes the war dispatch dialog's layout and its team card's:

- res/ui/campaign_battle/campaign_expedition: a dialog of 1000 x 500 centred
  on its origin: the team list area lyTeamList (three cards of 330 wide) and
  the row holder ndTeamList, and the bottom row btClose, btAutoAdd, the
  march block ndDispatch (ndNormal with btDispatch and lbCost) and the
  teleport block ndTrans (btTrans, ndTransCostTp, lbTransCostVal,
  lbSilver);
- res/ui/campaign_battle/campaign_expedition_node: a team card of 330 x 330
  from its lower left corner; ndSel, the part that rises when the card is
  chosen, holds the hero (heroIcon, heroQuality, heroName, heroStarNum,
  heroType, heroLevel), lbFightPower, the fatigue button btTiredHint with
  lbTired and lbTiredFull, imgBusy, the soldier slots soldier_1 to
  soldier_3 (ndIcon, lbAmt), and under them lbLocate and the march time box
  lbTimeBg holding lbTime.

Everything is fixed data; the files are committed and this runs again only
when they change."""

import os

from citybattle_result import button, node, panel, slot, text
from warmap_scene import write

GOLD = (255, 214, 60)
RED = (234, 80, 60)
GREY = (200, 200, 200)
LIST_W, LIST_H = 990, 330
CARD_W, CARD_H = 330, 330


def dialog():
    left = lambda name, pos, value, size=16, colour=(240, 236, 220): text(name, pos, value, size, colour,
                                                                          anchor=(0, 0.5))
    write("campaign_expedition", (1000, 500), [
        panel("bg", (-500, -250), (1000, 500), (24, 28, 40), 255),
        panel("titleBg", (-500, 196), (1000, 54), (44, 52, 74), 255),
        text("title", (0, 223), "出 征", 26, GOLD),
        panel("#lyTeamList", (-LIST_W / 2, -150), (LIST_W, LIST_H), (0, 0, 0), 0),
        node("Node", "#ndTeamList", (0, 15)),
        button("#btClose", (-240, -196), "关 闭", (160, 52), (90, 96, 110)),
        button("#btAutoAdd", (-80, -196), "一键补兵", (150, 52), (70, 110, 150)),
        dict(node("Node", "#ndDispatch", (0, -196)), children=[
            dict(node("Node", "#ndNormal"), children=[
                button("#btDispatch", (0, 0), "出 征", (170, 52), (170, 70, 50)),
                text("#lbCost", (0, -36), "消耗 {1}", 15, GREY),
            ]),
        ]),
        dict(node("Node", "#ndTrans", (240, -196)), children=[
            button("#btTrans", (0, 0), "瞬 移", (160, 52), (100, 80, 150)),
            node("ImageView", "#ndTransCostTp", (-46, -36), anchor=[0.5, 0.5], image="", size=[20, 20],
                 ignoreContentSize=False),
            left("#lbTransCostVal", (-32, -36), "0", 15),
            left("#lbSilver", (10, -36), "拥有 {1}", 15, GREY),
        ]),
    ])


def card():
    left = lambda name, pos, value, size=16, colour=(240, 236, 220): text(name, pos, value, size, colour,
                                                                          anchor=(0, 0.5))
    soldiers = [slot("#soldier_%d" % k, (65 + 100 * (k - 1), 150), quality="soldierFrame") for k in (1, 2, 3)]
    write("campaign_expedition_node", (CARD_W, CARD_H), [
        dict(node("Node", "#ndSel", (0, -20)), children=[
            panel("cardBg", (12, 30), (CARD_W - 24, 290), (40, 48, 68), 255),
            node("ImageView", "#heroQuality", (70, 258), anchor=[0.5, 0.5], image="ui/soldier/frame.png",
                 size=[96, 96], scale9=True, capInsets=[4, 4, 16, 16], ignoreContentSize=False),
            node("Node", "#heroIcon", (70, 258), scale=0.55),
            node("ImageView", "#heroType", (34, 294), anchor=[0.5, 0.5], image="", size=[24, 24],
                 ignoreContentSize=False),
            left("#heroName", (128, 296), "", 18, GOLD),
            panel("star", (128, 264), (14, 14), GOLD, 255),
            left("#heroStarNum", (146, 271), "0", 15),
            left("#heroLevel", (190, 271), "Lv.{1}", 15),
            left("#lbFightPower", (128, 242), "战力 {1}", 15),
            dict(panel("#imgBusy", (246, 288), (60, 24), RED, 230), visible=False, children=[
                text("busyText", (30, 12), "忙碌", 14),
            ]),
            *soldiers,
            button("#btTiredHint", (78, 88), "消除疲劳", (110, 34), (70, 110, 150)),
            left("#lbTired", (142, 96), "疲劳 {1}", 15, (250, 200, 120)),
            dict(left("#lbTiredFull", (142, 76), "疲劳已满", 14, RED), visible=False),
            text("#lbLocate", (CARD_W / 2, 54), "驻扎于{1}", 15, GREY),
            dict(panel("#lbTimeBg", (CARD_W / 2, 22), (22, 22), (90, 170, 200), 255, anchor=[0, 0.5]), children=[
                left("#lbTime", (28, 11), "{1}", 15),
            ]),
        ]),
    ])


def main():
    dialog()
    card()


if __name__ == "__main__":
    main()
