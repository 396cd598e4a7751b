#!/usr/bin/env python3
"""Writes the fight watch's layout res/ui/campaign_battle/uiwarbattlewatch.json:
the battle view's holder over the whole screen, the two team counts and
the close button along the bottom (the battle's own bar is at the top), the defenders-gone mark, the load bar, and the middle panel
with each side's row of five team cards (the front card nearest the
centre, the waiting ones smaller). The file is committed; this runs again
only when the layout changes."""

from citybattle_result import button, node, panel, text, write

CARDS = 5
CARD = (96, 132)


def card(name, pos, scale):
    w, h = CARD
    return node("Node", name, pos, scale=scale, children=[
        panel("bg", (-w / 2, -h / 2), CARD, (34, 40, 56), 255),
        node("Node", "#ndIcon", (0, 8), scale=0.6),
        node("ImageView", "#imgQuality", (0, 8), anchor=[0.5, 0.5], image="ui/soldier/frame.png", size=[72, 72],
             scale9=True, capInsets=[4, 4, 16, 16], ignoreContentSize=False),
        node("Node", "#lyStar", (0, -36), children=[
            node("ImageView", "#ndStar_%d" % (i + 1), (-28 + 14 * i, 0), anchor=[0.5, 0.5], image="ui/bag/star.png",
                 size=[14, 14], ignoreContentSize=False) for i in range(5)]),
        text("#lbName", (0, 56), "", 15, (255, 214, 60)),
        text("#lbPlayerName", (0, -54), "", 14, (220, 220, 220)),
        text("#imgCha", (0, 8), "败", 56, (230, 40, 40), visible=False),
    ])


def row(name, side):
    # side 1: the attackers, leftwards from the centre; -1: the defenders.
    places = [90, 200, 290, 380, 470]
    cards = [card("#lyHero_%d" % (i + 1), (-side * places[i], 0), 1.0 if i == 0 else 0.8) for i in range(CARDS)]
    return node("Node", name, (0, 0), children=cards)


def main():
    write("uiwarbattlewatch", (1136, 640), [
        node("Node", "#ndCombatScene", (0, 0)),
        text("#lbTeamAmt_1", (200, 36), "攻方剩余部队：{1}", 22, (255, 120, 100)),
        text("#lbTeamAmt_2", (880, 36), "守方剩余部队：{1}", 22, (120, 180, 255)),
        text("#lbDefEmpty", (568, 440), "守军已全部战败", 28, (255, 214, 60), visible=False),
        node("Node", "#ndLoad", (568, 150), visible=False, children=[
            panel("track", (-204, -12), (408, 24), (20, 24, 34), 220),
            node("LoadingBar", "#pgBar", (0, 0), size=[400, 16]),
            text("lbLoad", (0, 30), "战斗加载中", 20),
        ]),
        node("Node", "#ndMid", (568, 320), children=[
            panel("band", (-568, -90), (1136, 180), (10, 12, 20), 190),
            text("vs", (0, 0), "VS", 36, (255, 214, 60)),
            node("Node", "#ndHeroList_1", (0, 0), children=[row("lyRow", 1)]),
            node("Node", "#ndHeroList_2", (0, 0), children=[row("lyRow", -1)]),
        ]),
        button("#btClose", (1076, 36), "离开", (100, 44)),
    ])


if __name__ == "__main__":
    main()
