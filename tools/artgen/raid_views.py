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
- team_select and team_select_node: the raid team picker (row holder,
  cancel; card background, hero holder, five soldier holders, power);
- battle_expedition and battle_expedition_node: the raid dispatch (march
  time, cost, carry and its warning, the slot list's holder, buttons) and
  its slot row (hero, five stacks, power row, two option buttons);
- raid_boot_alert: the wall protection dialog (shield layers, openings
  left, free and paid layers, price, added time, buttons);
- ../combat/team_select_city and team_select_city_node: the castle's
  defence teams (list holder, buttons; a team card with its busy mark,
  selection marker and place);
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


def picture_button(name, pos, title, size, picture="ui/soldier/btn_blue.png"):
    """A button drawn from a picture, so that its greyed look shows."""
    return node("Button", name, pos, size=list(size), anchor=[0.5, 0.5], ignoreContentSize=False, normal=picture,
                scale9=True, capInsets=[4, 4, 16, 16], title=title, titleFontSize=22, titleColour=[255, 255, 255])


def popup(name, W, H, title, children):
    """A dialog centred on the origin: background, title bar and children."""
    write(name, (W, H), [dict(node("Node", "content", (-W / 2, -H / 2)), children=[
        panel("bg", (0, 0), (W, H), (24, 28, 40), 240),
        panel("titleBg", (0, H - 50), (W, 50), (40, 46, 64), 255),
        text("title", (W / 2, H - 25), title, 22, GOLD),
    ] + children)])


def picker():
    write("team_select", (800, 360), [
        panel("bg", (-400, -180), (800, 360), (24, 28, 40), 240),
        panel("titleBg", (-400, 136), (800, 44), (40, 46, 64), 255),
        text("title", (0, 158), "选择队伍", 22, GOLD),
        node("Node", "#nodeSelect", (0, 6)),
        button("#btnCancel", (0, -150), "取消", (140, 40), (120, 50, 50)),
    ])
    slots = [dict(node("Node", "#nodeSoldier_%d" % i, (-80 + 40 * (i - 1), -40)), children=[
        node("Node", "#nodeHead", scale=0.4),
        text("#labelCount", (0, -26), "", 13),
    ]) for i in range(1, 6)]
    write("team_select_node", (210, 240), [
        panel("#panelBG", (-105, -120), (210, 240), (48, 54, 72), 255, touchEnabled=True),
        node("Node", "#nodeHero", (0, 52), scale=0.45),
    ] + slots + [
        text("#labelFightPower", (0, -96), "战力：{1}", 17, (255, 220, 120)),
    ])


def dispatch():
    W, H = 860, 580
    left = lambda name, pos, value, size=18, colour=LIGHT: text(name, pos, value, size, colour, anchor=(0, 0.5))
    popup("battle_expedition", W, H, "出征", [
        button("#btClose", (W - 30, H - 25), "X", (44, 40), (120, 50, 50)),
        left("#labelDispatchTime", (30, H - 80), "行军时间：{1}"),
        left("costTitle", (430, H - 80), "消耗行动力"),
        node("Node", "#nodeCost", (548, H - 80)),
        panel("#nodeTableView", (25, 90), (810, 387), (10, 12, 18), 150),
        left("#lbHave", (30, 54), "可携带资源：{1}"),
        left("#lbCantDesc", (30, 24), "部队负重不足，无法带回全部资源", 15, (255, 120, 90)),
        button("#btnDispatch", (W - 110, 44), "出征", (160, 52), (150, 70, 40)),
    ])
    stacks = [node("Node", "#nodeSoldier_%d" % i, (190 + 90 * (i - 1), 64), scale=0.7) for i in range(1, 6)]
    opt = lambda k, y: node("Button", "#btnOpt_%d" % k, (700, y), anchor=[0.5, 0.5], size=[140, 48],
                            ignoreContentSize=False, title="", children=[
                                panel("plate", (0, 0), (140, 48), (60, 100, 160) if k == 1 else (120, 50, 50), 255,
                                      zOrder=-1),
                                text("#btnTitle", (70, 24), "选择部队", 20)])
    write("battle_expedition_node", (810, 184), [
        panel("rowBg", (4, 4), (802, 176), (34, 40, 56), 230),
        node("Node", "#nodeHero", (86, 92), scale=0.45),
        dict(node("Layout", "powerRow", (150, 134), size=[460, 30]), children=[
            left("#lbTeamFightPower", (0, 15), "战斗力：{1}{2}{3}", 18, (255, 220, 120)),
            left("#lbTeamPlayerName", (240, 15), "{1}", 16),
        ]),
    ] + stacks + [
        text("#labelStatus", (700, 160), "", 16),
        opt(1, 122), opt(2, 62),
        button("#btSpeedUp", (560, 30), "加速", (100, 36), (70, 80, 110)),
    ])


def protect():
    W, H = 600, 430
    left = lambda name, pos, value, size=18, colour=LIGHT: text(name, pos, value, size, colour, anchor=(0, 0.5))
    popup("raid_boot_alert", W, H, "城墙保护", [
        dict(node("Node", "#lyProtect_0", (40, 340)), children=[
            left("offText", (0, 0), "城墙保护未开启", 18, (200, 200, 200)),
        ]),
        dict(node("Node", "#lyProtect_1", (40, 340)), children=[
            left("onText", (0, 0), "城墙保护中，剩余", 18, (140, 230, 140)),
            left("#lbProtectTime", (170, 0), "{1}", 18, (140, 230, 140)),
        ]),
        left("#lbOpenAmt", (40, 290), "今日剩余开启次数：{1}"),
        dict(node("Node", "#lyCost_0", (40, 240)), children=[
            left("freeText", (0, 0), "本次开启免费", 18, (140, 230, 140)),
        ]),
        dict(node("Node", "#lyCost_1", (40, 240)), children=[
            left("freeTitle", (0, 0), "免费次数刷新：", 18),
            left("#lbFreeTime", (130, 0), "{1}"),
        ]),
        left("costTitle", (40, 190), "花费金币："),
        left("#lbCost", (140, 190), "0", 18, LIGHT),
        left("addTitle", (40, 140), "增加保护时间："),
        left("#lbAddProtectTime", (170, 140), "00:00:00"),
        button("#btCancel", (170, 50), "取消", (160, 52), (90, 96, 110)),
        picture_button("#btSure", (430, 50), "开启", (160, 52)),
    ])


def defence():
    W, H = 1040, 520
    popup("../combat/team_select_city", W, H, "防守队伍", [
        button("#btClose", (W - 30, H - 25), "X", (44, 40), (120, 50, 50)),
        text("hint", (W / 2, H - 76), "点击队伍选择防守顺序，防守位置排在箭塔之后", 16, (200, 200, 200)),
        panel("#lyTeamList", (25, 90), (990, 340), (10, 12, 18), 0),
        button("#btSure", (W / 2, 46), "确定", (180, 52), (60, 130, 90)),
    ])
    slots = [dict(node("Node", "#soldier_%d" % i, (35 + 60 * (i - 1), 116)), children=[
        node("Node", "#ndIcon", scale=0.45),
        text("#lbAmt", (0, -30), "", 14),
    ]) for i in range(1, 6)]
    write("../combat/team_select_city_node", (330, 340), [
        dict(panel("#ndRoot", (10, 0), (310, 340), (48, 54, 72), 255, touchEnabled=True), children=[
            panel("#heroQuality", (105, 196), (100, 100), (120, 120, 120), 255),
            node("Node", "#heroIcon", (155, 246), scale=0.6),
            node("Node", "#heroType", (122, 286), scale=0.5),
            text("#heroName", (155, 180), "", 18, GOLD),
            text("#heroStarNum", (225, 286), "", 16, (255, 210, 60)),
            text("#heroLevel", (155, 158), "Lv.{1}", 15),
        ] + slots + [
            text("#lbFightPower", (155, 62), "战力：{1}", 17, (255, 220, 120)),
        ]),
        dict(panel("#imgBusy", (215, 300), (90, 30), (150, 60, 50), 255), children=[
            text("busyText", (45, 15), "忙碌", 16),
        ]),
        dict(node("Node", "#ndSel", (0, -60)), children=[
            dict(panel("selMark", (90, 6), (150, 36), (60, 130, 90), 255), children=[
                text("#lbLocate", (75, 18), "第{1}位", 18),
            ]),
        ]),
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
    picker()
    dispatch()
    protect()
    defence()
    art()


if __name__ == "__main__":
    main()
