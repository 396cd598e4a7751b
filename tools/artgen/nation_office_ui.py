#!/usr/bin/env python3
"""Writes the nation panel's office and title layouts under
res/ui/campaign_battle/nation/: the offices tab nation_main_office, the
appointment list nation_main_office_appoint with its row
nation_main_office_appoint_node, the officers' orders
nation_main_office_order and the war title tab nation_main_title; and their
placeholder art: the officer icons res/icon/hero1/, the still head of the
default hero res/icon/head/b311.png with its animated head
res/skeleton/herohead/b311, and the title icons res/icon/nation/noble1 to
noble4. Committed; run again only when the layouts change."""

import os

from alliance_ui import shape_rows
from city_upgrade_ui import button, image, node, panel, text
from combat_hud import pulse, skeleton
from nation_ui import CONTENT, GOLD, GREY, layout
from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ICON = os.path.join(HERE, "..", "..", "res", "icon")
HEROES = {101: (90, 140, 220), 102: (200, 90, 90), 103: (90, 180, 110), 104: (190, 160, 70),
          201: (150, 100, 200), 202: (80, 170, 180), 301: (210, 130, 60), 302: (120, 120, 200),
          311: (220, 200, 90), 312: (160, 160, 160)}


def hero_card(name, x, y):
    """The king's card: portrait, quality frame, the parts this tab hides."""
    return node(name, x, y, [
        panel("#heroQuality", -70, -70, 140, 140, [255, 255, 255], 255),
        panel("inner", -64, -64, 128, 128, [30, 34, 44]),
        node("#heroIcon", 0, 0, scale=0.75),
        image("#imgTick", 50, 50, "ui/city/dot.png", visible=False),
        image("#imgBell", -50, 50, "ui/city/dot.png", visible=False),
        image("#imgDot", 56, 56, "ui/city/dot.png", visible=False),
        node("#ndStar", 0, -56, visible=False),
        panel("#imgLevelBg", -64, -64, 40, 22, [0, 0, 0], 160, visible=False),
        text("#lbLevel", -44, -53, "1", 14, visible=False),
    ])


def office_slot(i):
    x = 150 + 250 * (i - 1)
    return panel("#lyOffice_%d" % i, x - 110, 150, 220, 190, [40, 44, 58], children=[
        text("title", 110, 172, ["丞相", "大将军", "御史"][i - 1], 20, GOLD),
        panel("iconBg", 70, 80, 80, 80, [30, 34, 44]),
        node("#heroIcon", 110, 120, scale=0.6),
        text("#lbName", 110, 58, "空缺", 18),
        button("#btRenming", 110, 24, 120, 36, "任命", "btn_blue", 18),
    ])


def nation_main_office():
    root = node("nation_main_office", 0, 0, [
        panel("kingBg", 20, 360, 900, 190, [40, 44, 58]),
        text("kingTitle", 60, 536, "国王", 22, GOLD),
        button("#btHelp", 890, 530, 36, 36, "?", "btn_blue", 18),
        hero_card("king", 110, 440),
        text("#heroName", 200, 490, "", 20, GOLD, anchor=(0, 0.5)),
        text("#lbKingName", 200, 450, "空缺", 22, anchor=(0, 0.5)),
        node("#lyKingTime", 200, 405, [
            text("", 0, 0, "任期剩余：", 18, GREY, anchor=(0, 0.5)),
            text("#lbKingTime", 100, 0, "{1}", 18, GOLD, anchor=(0, 0.5)),
        ]),
        button("#btJingxuan", 760, 440, 180, 56, "竞选国王", "btn_gold", 22),
        text("#lbJingxuan", 760, 396, "", 16, [255, 80, 80]),
    ] + [office_slot(i) for i in (1, 2, 3)] + [
        {"type": "Button", "name": "#btZijian", "position": [470, 70], "size": [200, 56], "anchor": [0.5, 0.5],
         "ignoreContentSize": False, "normal": "ui/city/btn_green.png", "scale9": True,
         "capInsets": [4, 4, 16, 16], "title": "", "children": [
             text("#lbBtZijian1", 100, 28, "申请官职", 22),
             text("#lbBtZijian2", 100, 28, "已申请", 22, visible=False)]},
    ])
    layout("nation_main_office", CONTENT[0], CONTENT[1], root)


def nation_main_office_appoint():
    root = node("nation_main_office_appoint", 0, 0, [
        panel("bg", -320, -230, 640, 460, [40, 44, 58], touchEnabled=True),
        panel("head", -320, 180, 640, 50, [60, 48, 36]),
        text("title", 0, 205, "任命官职", 24, GOLD),
        text("", -200, 160, "玩家", 18, GREY),
        text("", 40, 160, "国家贡献", 18, GREY),
        panel("#lyList", -300, -210, 600, 356, [28, 32, 42]),
        button("#btClose", 290, 205, 44, 40, "X", "btn_red", 22),
    ])
    layout("nation_main_office_appoint", 640, 460, root)
    markers = [text("#office_%d" % i, 40, 30, t, 16, GOLD, visible=False)
               for i, t in ((1, "丞相"), (2, "大将军"), (3, "御史"))]
    layout("nation_main_office_appoint_node", 600, 60.42, node("nation_main_office_appoint_node", 0, 0, [
        panel("bg", 0, 2, 600, 56, [50, 56, 72]),
    ] + markers + [
        text("#lbName", 100, 30, "{1}", 18, anchor=(0, 0.5)),
        text("#lbDevote", 340, 30, "{1}", 18),
        button("#btRenming", 520, 30, 110, 40, "任命", "btn_green", 18),
        button("#btRenmingCancel", 520, 30, 110, 40, "取消任命", "btn_red", 18),
    ]))


def nation_main_office_order():
    root = node("nation_main_office_order", 0, 0, [
        panel("bg", -300, -200, 600, 400, [40, 44, 58], touchEnabled=True),
        panel("head", -300, 150, 600, 50, [60, 48, 36]),
        text("title", 0, 175, "国战号令", 24, GOLD),
        button("#btClose", 270, 175, 44, 40, "X", "btn_red", 22),
        node("#ndAttack", 0, 110, [text("", 0, 0, "进攻号令：标记敌方城市，号召国民集中进攻", 18)]),
        node("#ndDefence", 0, 110, [text("", 0, 0, "防守号令：标记我方城市，号召国民前往驻守", 18)]),
        button("#btSign", -150, 30, 200, 56, "", "btn_blue", 20),
        text("#lbSign", -150, 30, "{1}", 20),
        button("#btAssemble", 150, 30, 200, 56, "快速集结", "btn_gold", 20),
        text("#lbAssembleWarn", 150, -20, "只能在我方城市集结", 16, [255, 80, 80]),
        text("#lbAssembleTime", 150, -20, "集结中 {1}", 16, GOLD),
        node("#ndCost", 120, -60, scale=0.4),
        text("#lbCost", 145, -60, "0", 18, anchor=(0, 0.5)),
        text("#lbFree", 150, -60, "本次免费", 18, [40, 238, 40]),
        text("", 0, -150, "标记和集结对全国玩家可见", 16, GREY),
    ])
    layout("nation_main_office_order", 600, 400, root)


def title_panel(i, x):
    drops = [panel("#lyDrop_%d" % k, 30 + 90 * (k - 1), 60, 80, 80, [30, 34, 44], children=[
        node("#ndIcon", 40, 40, scale=0.5),
        panel("#imgQuality", 0, 0, 80, 4, [255, 255, 255]),
        text("#lbAmt", 74, 12, "", 14, anchor=(1, 0.5)),
    ]) for k in (1, 2, 3)]
    extra = []
    if i == 1:
        extra = [{"type": "Button", "name": "#btTakeReward", "position": [200, 24], "size": [180, 44],
                  "anchor": [0.5, 0.5], "ignoreContentSize": False, "normal": "ui/city/btn_green.png",
                  "scale9": True, "capInsets": [4, 4, 16, 16], "title": "", "children": [
                      text("#lbTakeRewardTitle", 90, 22, "领取奖励", 20, [255, 255, 255])]}]
    else:
        extra = [button("#btUpgradeWork", 200, 24, 180, 44, "提升爵位", "btn_gold", 20)]
    return panel("#lyWork_%d" % i, x, 90, 400, 440, [40, 44, 58], children=[
        text("", 200, 416, ["当前爵位", "下一爵位"][i - 1], 18, GREY),
        text("#lbName", 200, 386, "{1}（{2}级）", 22, GOLD),
        node("#ndIcon", 200, 320, scale=0.8),
        text("", 30, 260, "封地建筑等级上限", 16, GREY, anchor=(0, 0.5)),
        text("#lbBuildLv", 370, 260, "0", 16, anchor=(1, 0.5)),
        text("", 30, 232, "战车等级上限", 16, GREY, anchor=(0, 0.5)),
        text("#lbTankLv", 370, 232, "0", 16, anchor=(1, 0.5)),
        text("", 30, 204, "可拥有封地数", 16, GREY, anchor=(0, 0.5)),
        text("#lbPowerCityAmt", 370, 204, "0", 16, anchor=(1, 0.5)),
        text("", 30, 176, "幻影部队数", 16, GREY, anchor=(0, 0.5)),
        text("#lbShadowAmt", 370, 176, "0", 16, anchor=(1, 0.5)),
        text("", 30, 150, "每日俸禄", 16, GREY, anchor=(0, 0.5)),
    ] + drops + extra)


def nation_main_title():
    root = node("nation_main_title", 0, 0, [
        text("#lbCountryName", 20, 540, "{1}  国家等级{2}", 22, GOLD, anchor=(0, 0.5)),
        panel("#lyDevote", 640, 522, 280, 36, [30, 34, 44], touchEnabled=True, children=[
            text("", 10, 18, "国家贡献：", 18, GREY, anchor=(0, 0.5)),
            text("#lbDevote", 110, 18, "0", 18, anchor=(0, 0.5))]),
        node("#ndBg", 0, 0, [title_panel(1, 40), title_panel(2, 500)], size=[CONTENT[0], CONTENT[1]]),
        node("#ndCond", 470, 50, [
            text("#lbCountryLevel", 0, 16, "国家等级{1}/{2}", 16, anchor=(0.5, 0.5)),
            text("#lbCountryDevote", 0, -12, "国家贡献{1}", 16, anchor=(0.5, 0.5)),
        ]),
    ])
    layout("nation_main_title", CONTENT[0], CONTENT[1], root)


def round_face(path, size, colour):
    r = size / 2 - 0.5
    write_png(path, size, size, shape_rows(size, size, lambda x, y: (x - r) ** 2 + (y - r) ** 2 < r * r,
                                           colour + (255,)))


def art():
    os.makedirs(os.path.join(ICON, "hero1"), exist_ok=True)
    for hero, colour in HEROES.items():
        round_face(os.path.join(ICON, "hero1", "%d.png" % hero), 96, colour)
    round_face(os.path.join(ICON, "head", "b311.png"), 128, HEROES[311])
    for k, colour in enumerate([(230, 200, 90), (200, 200, 220), (200, 140, 80), (140, 180, 230)], start=1):
        def badge(x, y):
            return abs(x - 31.5) + abs(y - 31.5) < 30
        write_png(os.path.join(ICON, "nation", "noble%d.png" % k), 64, 64, shape_rows(64, 64, badge, colour + (255,)))
    skeleton("herohead/b311", (220, 200, 90, 255), {"idle": (pulse(1.0), None)}, size=120)


def main():
    art()
    nation_main_office()
    nation_main_office_appoint()
    nation_main_office_order()
    nation_main_title()


if __name__ == "__main__":
    main()
