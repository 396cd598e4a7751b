#!/usr/bin/env python3
"""Writes the city-gate siege's layout
res/ui/campaign_battle/campaign_main_attack_w.json and its pictures: the
wall combat/map/background/1005.png and the volley's stone
combat/map/background/trajectory.png. The field (ndBg) lies at the screen
centre with the wall at x 345: the attackers' columns of three to its
left, 235 apart (attack places 1 to 3 the first column's rows, 4 the next
column's first row), the garrison's three places behind it, the raid spots
between. The header (sides, wall durability, city marks, holy reward) runs
along the top, the player's five team slots, the lost-city panel, the auto
raid and the attack or defend button along the bottom. The gate's
defender views campaign_main_node_w and campaign_main_nodedef_w and their
page campaign_main_node_list_w come with it. The files are committed; this
runs again only when the layout changes."""

import os

from citybattle_result import RES, button, node, panel, team_node_parts, text, write
from pngfile import write_rects_png

BACKGROUND = os.path.join(RES, "..", "..", "combat", "map", "background")
WALL_X = 345
COLUMN = 235
ROWS_Y = [100, 0, -100]
SLOTS = 5


def bar(name, pos, size):
    return node("LoadingBar", name, pos, image="ui/city/bar_fill.png", percent=0, scale9=True, capInsets=[2, 2, 4, 4],
                ignoreContentSize=False, size=list(size), anchor=[0.5, 0.5])


def image(name, pos, path, anchor=(0.5, 0.5), **extra):
    return node("ImageView", name, pos, anchor=list(anchor), image=path, **extra)


def field():
    atk = [node("Node", "#ndPosAtk_%d" % (i + 1), (40, ROWS_Y[i])) for i in range(3)]
    atk.append(node("Node", "#ndPosAtk_4", (40 - COLUMN, ROWS_Y[0])))
    dfn = [node("Node", "#ndPosDef_%d" % (i + 1), p) for i, p in enumerate([(430, 0), (495, 100), (495, -100)])]
    tiles = [image("#attackbg_%d" % (i + 1), (WALL_X - 512 - 1024 * i, 0), "combat/map/background/1006.jpg")
             for i in range(3)]
    blasts = [node("Node", "#blast_%d" % (i + 1), p) for i, p in enumerate([(337, 150), (321, 50), (321, -50),
                                                                             (337, -150)])]
    return node("Node", "#ndBg", (568, 320), children=tiles + [
        node("Node", "#ndDef", (WALL_X, 0), children=[
            image("#defbg", (0, 0), "combat/map/background/1007.jpg", (0, 0.5))]),
        image("#wallbg", (WALL_X, 0), "combat/map/background/1005.png"),
        node("Node", "#wallAnimationNode", (WALL_X, -20)),
        node("Node", "#flagAnimationNode", (WALL_X, 160)),
        node("Node", "#nddurable", (WALL_X, 120)),
    ] + atk + dfn + blasts + [
        node("Node", "#attackNode", (150, 0)),
        node("Node", "#defNode", (245, 0)),
        node("Node", "#teamNode", (0, 0)),
        node("Node", "#teamRootNode", (0, 0)),
        node("Node", "#critNode", (WALL_X, -20)),
        node("Node", "#critblastNode", (WALL_X, -20)),
        node("Node", "#ndBlast", (WALL_X, 0)),
        node("Node", "#gatherNode", (0, 0)),
        node("Node", "#trajectoryNode", (0, 0)),
    ])


def header():
    def side(tag, sign):
        return [
            node("Node", "#ndIcon" + tag, (sign * 470, -40), scale=0.6),
            node("Node", "#ndFlag" + tag, (sign * 410, -40), scale=0.6),
            text("#lbCountryName" + tag, (sign * 290, -30), "", 22, (255, 255, 255)),
        ]
    marks = [node("Node", "#ndCityBuff_%d" % i, (-230 + 40 * (i - 1), -100), children=[
        panel("mark", (-16, -16), (32, 32), (80, 60, 140), 255), text("t", (0, 0), "B%d" % i, 16)])
        for i in range(1, 4)]
    marks += [node("Node", "#ndCityStatus_%d" % i, (150 + 40 * (i - 1), -100), children=[
        panel("mark", (-16, -16), (32, 32), (140, 60, 60), 255), text("t", (0, 0), "S%d" % i, 16)])
        for i in range(1, 4)]
    return node("Node", "top", (568, 640), children=[
        panel("bar", (-568, -80), (1136, 80), (20, 24, 34), 210),
        button("#btClose", (-520, -40), "返回", (90, 48)),
        text("#lbArmyAmtAtk", (-290, -58), "攻方部队：{1}", 16, (220, 220, 220)),
        panel("track", (-104, -30), (208, 18), (40, 20, 20), 255),
        bar("#lastingBar", (0, -21), (200, 12)),
        text("#lastingText", (0, -52), "城墙耐久：{1}/{2}", 18, (255, 230, 160)),
    ] + side("Atk", -1) + side("Def", 1) + marks + [
        node("Node", "#lbHoly", (0, -100), children=[
            panel("band", (-100, -16), (200, 32), (20, 24, 34), 200),
            text("label", (-46, 0), "圣佑奖励", 18, (255, 214, 60)),
            node("Node", "#ndHolyRwdType", (20, 0), scale=0.5),
            text("#ndHolyRwdVal", (44, 0), "", 18, anchor=(0, 0.5)),
        ]),
    ])


def slot(i):
    return node("Node", "#team_%d" % i, (-520 + 96 * (i - 1), 65), children=[
        panel("bg", (-44, -58), (88, 118), (30, 34, 48), 220),
        node("Node", "#bgTired", (0, 48), children=[
            panel("track", (-38, -5), (76, 10), (40, 20, 20), 255),
            bar("#tiredBar", (0, 0), (74, 8)),
            text("#lbTired", (0, 0), "{1}/{2}", 12),
        ]),
        node("Node", "#nodeIcon", (0, 14), scale=0.5),
        text("#imgAdd", (0, 14), "+", 40, (120, 120, 140), visible=False),
        text("#matchText", (0, 14), "", 14, visible=False),
        text("#lbStatus", (0, -22), "", 15, (255, 214, 60)),
        button("#btRetreat", (30, 40), "撤", (26, 22)),
        node("Node", "#lyTime", (0, -42), children=[text("#lbTime", (0, 0), "{1}", 14)]),
        node("Node", "#attackNode", (0, -44), children=[
            button("#attackBtn", (0, 0), "", (80, 24), (150, 60, 40)),
            text("#attackText", (0, 0), "突袭", 15),
            text("#cdText", (-18, 0), "冷却", 13, (200, 200, 200)),
            text("#cdTime", (18, 0), "{1}", 13, (255, 120, 100)),
        ]),
    ])


def footer():
    return node("Node", "bottom", (568, 0), children=[
        panel("bar", (-568, 0), (1136, 130), (20, 24, 34), 210),
    ] + [slot(i) for i in range(1, SLOTS + 1)] + [
        node("Node", "#shengyou", (0, 65), children=[
            button("#rankinfo", (0, 18), "失落排行", (110, 34), (70, 80, 120)),
            text("#contribution", (0, -22), "贡献：{1}", 16, (255, 214, 60)),
        ]),
        node("Node", "#ndAuto", (180, 65), children=[
            button("#automateButton", (10, 14), "自动突袭", (130, 38), (60, 110, 70)),
            panel("#imgok", (-66, 4), (20, 20), (80, 230, 80), 255),
            text("#lbReduce", (0, -30), "突袭成功城墙耐久-{1}", 14, (220, 220, 220)),
        ]),
        node("Node", "action", (440, 65), children=[
            button("#btAtk", (-80, 0), "进攻", (140, 52), (150, 50, 40)),
            button("#btDef", (80, 0), "防守", (140, 52), (40, 80, 150)),
        ]),
    ])


def pictures():
    write_rects_png(os.path.join(BACKGROUND, "1005.png"), 70, 460,
                    [(0, 0, 70, 460, (118, 106, 92, 255), True), (20, 300, 30, 70, (60, 44, 30, 255), True)] +
                    [(6, 20 + 44 * k, 58, 6, (92, 82, 70, 255), False) for k in range(6)])
    write_rects_png(os.path.join(BACKGROUND, "trajectory.png"), 24, 10, [(0, 0, 24, 10, (90, 80, 70, 255), True)])


def defender_node(name, side):
    # The gate's defender views: the team sprite's parts with the marks of
    # the gate (tired, under attack, sneak attack, debuff; watch or weapon)
    # and the reward a team carries.
    children, timeline = team_node_parts(side)
    marks = [
        text("#tiredImage", (-40, 60), "疲", 16, (200, 200, 200), visible=False),
        text("#beingAttackedImage", (-20, 60), "袭", 16, (255, 90, 60), visible=False),
        text("#sneakAttack", (0, 60), "暗", 16, (160, 120, 255), visible=False),
        panel("#debuffBg", (-30, -44), (60, 8), (120, 40, 160), 200, visible=False),
        panel("#watchImage", (40, 52), (16, 16), (80, 180, 255), 255, visible=False),
        panel("#weaponImage", (40, 52), (16, 16), (230, 160, 60), 255, visible=False),
        node("Node", "#reward", (0, 128), visible=False, children=[
            node("Node", "#asndIcon", (-14, 0), scale=0.4),
            text("#asamount", (6, 0), "x{1}", 14, anchor=(0, 0.5)),
        ]),
    ]
    write(name, (160, 160), children + marks, timeline)


def main():
    write("campaign_main_attack_w", (1136, 640), [field(), header(), footer()])
    defender_node("campaign_main_node_w", 1)
    defender_node("campaign_main_nodedef_w", -1)
    # A page of three defenders, one column of the queue.
    write("campaign_main_node_list_w", (160, 300), [
        node("Node", "#ndPosAtk_%d" % (i + 1), (0, y)) for i, y in enumerate([100, 0, -100])])
    pictures()


if __name__ == "__main__":
    main()
