#!/usr/bin/env python3
"""Writes the raid castle's layouts under res/ui/campaign_battle/ and their
placeholder art:

- raid_node: the castle marker (icon and tap area, name plate with the
  name label, protection holder);
- raid_opt: the two-button ring (spy btOpt_1, attack btOpt_2);
- hint_battle: the raid site hint (name, alliance, raid record, the player
  info, spy and march buttons);
- battle_spy: the spy report (target and own parts, spy offer and spy
  under way, the result with the defender list holder and the resource
  rows' holder, the empty layer, the buttons) and its defender cell
  battle_spy_node (index, hero holder, five soldier holders, delete);
- res/icon/campaign/attack.png and raid.png, the raid record's icons;
- res/icon/nation/opt_scout.png, the spy button's picture;
- res/skeleton/war/protect (animation "Effect"), the protection dome.

Everything is fixed data; the files are committed and this runs again only
when they change."""

import os

from citybattle_result import button, node, panel, text
from pngfile import write_png
from warmap_art import draw, disc
from warmap_markers import skeleton
from warmap_scene import write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")
GOLD = (255, 214, 60)
DARK = (16, 20, 30)
LIGHT = (240, 236, 220)


def marker():
    write("raid_node", (128, 128), [
        node("Node", "#ndProtect", (0, 0)),
        dict(panel("#lyIcon", (0, 0), (0, 0), (255, 255, 255), 0, touchEnabled=True), children=[
            node("Node", "#ndIcon"),
        ]),
        dict(panel("#ndNameBg", (0, 40), (170, 26), DARK, 160, anchor=[0.5, 0.5]), children=[
            text("#lbName", (85, 13), "{1} Lv.{2}", 15, LIGHT),
        ]),
    ])


def ring():
    buttons = []
    for k, x in ((1, -60), (2, 60)):
        bt = button("#btOpt_%d" % k, (x, -52), "", (60, 60), (60, 70, 96))
        bt["children"].append(node("Node", "#ndIcon", (30, 30)))
        buttons.append(bt)
    write("raid_opt", (200, 110), [
        panel("#optBtBg", (-100, -95), (200, 90), DARK, 140),
        panel("#optContainer", (-40, -14), (80, 20), DARK, 200),
    ] + buttons)


def hint():
    width, row_w = 300, 280
    rows = [
        ("rowName", 1, 28, [text("#labelName", (0, 14), "{1} Lv.{2}", 18, GOLD, anchor=(0, 0.5))]),
        ("rowAlliance", 2, 22, [text("#labelAlliance", (0, 11), "[{1}]{2}", 15, LIGHT, anchor=(0, 0.5))]),
        ("#nodeRecord", 3, 26, [node("Node", "#iconRaid", (12, 13)),
                                text("#labelRaid", (30, 13), "0", 15, LIGHT, anchor=(0, 0.5)),
                                node("Node", "#iconWin", (112, 13)),
                                text("#labelWin", (130, 13), "0", 15, LIGHT, anchor=(0, 0.5))]),
        ("rowButtons", 4, 50, [button("#btnPlayerInfo", (46, 25), "信息", (84, 40), (70, 80, 110)),
                               button("#btnInvestigate", (140, 25), "侦查", (84, 40), (60, 130, 90)),
                               button("#btnDispatch", (234, 25), "掠夺", (84, 40), (150, 70, 40))]),
    ]
    gap, margin = 6, 10
    height = margin * 2 + sum(h for _, _, h, _ in rows) + gap * (len(rows) - 1)
    children = [panel("image_bg", (0, 0), (width, height), (24, 28, 40), 235, sizePercent=[1, 1])]
    y = height - margin
    for name, tag, h, kids in rows:
        y -= h
        children.append(dict(panel(name, (10, y), (row_w, h), (0, 0, 0), 0, tag=tag), children=kids))
        y -= gap
    write("hint_battle", (width, height), [
        node("Layout", "panel_hint", anchor=[0, 0.5], size=[width, height], children=children),
        node("Sprite", "sprite_arrow", image="res/ui/base/hint_arrow.png", anchor=[1, 0.5]),
    ])


def spy():
    W, H = 780, 540
    left = lambda name, pos, value, size=16, colour=LIGHT: text(name, pos, value, size, colour, anchor=(0, 0.5))
    # The popup stands at the screen's centre: its content is centred on the origin.
    write("battle_spy", (W, H), [dict(node("Node", "content", (-W / 2, -H / 2)), children=[
        panel("bg", (0, 0), (W, H), (24, 28, 40), 240),
        panel("titleBg", (0, H - 50), (W, 50), (40, 46, 64), 255),
        text("title", (W / 2, H - 25), "侦查报告", 22, GOLD),
        button("#btClose", (W - 30, H - 25), "X", (44, 40), (120, 50, 50)),
        dict(node("Node", "#ndTarget"), children=[
            node("Node", "#ndCountryFlag", (50, 450), scale=0.5),
            left("#lbPlayerName", (84, 462), "", 20, GOLD),
            left("#lbCountryName", (84, 436), "", 15),
            dict(node("Node", "#ndInvNormal"), children=[
                left("costTitle", (390, 450), "侦查花费", 16),
                node("Node", "#ndInvCost", (490, 450), scale=0.5),
                left("#lbInvCost", (512, 450), "0", 16),
                button("#btInvestigate", (680, 450), "侦查", (120, 44), (60, 130, 90)),
            ]),
            dict(node("Node", "#ndInvOver"), children=[
                left("spying", (390, 450), "侦查中", 16, GOLD),
                left("#lbInvLeftTime", (470, 450), "剩余 {1}", 16),
            ]),
        ]),
        dict(node("Node", "#ndSelf"), children=[
            left("selfTitle", (30, 462), "我的城堡", 20, GOLD),
            dict(left("#lbProtectOpen", (30, 436), "城墙保护中", 15, (140, 230, 140)), children=[
                left("#lbProtectTime", (90, 8), "剩余 {1}", 15, (140, 230, 140)),
            ]),
            left("#lbProtectNotOpen", (30, 436), "城墙保护未开启", 15, (200, 200, 200)),
            button("#btProtect", (680, 450), "开启保护", (120, 44), (60, 100, 160)),
        ]),
        dict(node("Node", "#ndInvShow"), children=[
            left("#lbWallLv", (30, 400), "城墙等级 {1}", 16),
            left("#lbTurretLv", (200, 400), "箭塔等级 {1}", 16),
            text("#lbInvTime", (W - 30, 400), "侦查于{1}", 15, (200, 200, 200), anchor=(1, 0.5)),
            panel("#lyList", (20, 76), (520, 304), (10, 12, 18), 150),
            left("resTitle", (572, 366), "可掠夺资源", 16, GOLD),
            node("Node", "#nodeRes", (572, 316)),
        ]),
        dict(panel("#lyInvEmpty", (20, 76), (W - 40, 304), (10, 12, 18), 150), children=[
            text("emptyText", ((W - 40) / 2, 152), "暂无有效的侦查结果", 18, (200, 200, 200)),
        ]),
        button("#btDefence", (220, 38), "防守队伍", (160, 48), (70, 80, 110)),
        button("#btDispatch", (560, 38), "掠夺", (160, 48), (150, 70, 40)),
    ])])
    slots = [node("Node", "#nodeSoldier_%d" % i, (136 + 62 * (i - 1), 38), scale=0.45) for i in range(1, 6)]
    write("battle_spy_node", (520, 144), [
        panel("cellBg", (4, 4), (512, 136), (34, 40, 56), 230),
        text("#lbIndex", (26, 72), "1", 24, GOLD),
        node("Node", "#nodeHero", (86, 72), scale=0.42),
    ] + slots + [
        button("#btDel", (484, 72), "撤下", (56, 40), (120, 50, 50)),
    ])


def art():
    campaign = os.path.join(RES, "icon", "campaign")
    write_png(os.path.join(campaign, "attack.png"), 20, 20, draw(20, 20, [(0, 0, 20, 20, disc((230, 90, 60, 255)))]))
    write_png(os.path.join(campaign, "raid.png"), 20, 20, draw(20, 20, [(0, 0, 20, 20, disc((240, 200, 70, 255)))]))
    folder = os.path.join(RES, "icon", "nation")
    write_png(os.path.join(folder, "opt_scout.png"), 40, 40, draw(40, 40, [(0, 0, 40, 40, disc((90, 200, 140, 255)))]))
    skeleton(os.path.join("war", "protect"), "protect", 96, 80, (120, 190, 255, 110), {"Effect": ("78beff", 1.06)})


def main():
    marker()
    ring()
    hint()
    spy()
    art()


if __name__ == "__main__":
    main()
