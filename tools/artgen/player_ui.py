#!/usr/bin/env python3
"""Writes the profile's layouts under res/ui/playerinfo/ (the window with its
two tabs, the profile page, the settings page, another player's profile),
the level ranking's under res/ui/ranking/ (the window, its page and row)
and the ranking row's dot res/icon/nation/nationtips.png, drawn white to be
tinted by the country's colour. Committed; run again only when the art
changes."""

import math
import os

from alliance_ui import shape_rows
from city_upgrade_ui import bar, button, node, panel, text, write_layout
from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
RES = os.path.join(ROOT, "res")
INFO = os.path.join(RES, "ui", "playerinfo")
RANK = os.path.join(RES, "ui", "ranking")

WHITE = [255, 255, 255]
GOLD = [250, 220, 120]
GREY = [170, 176, 190]
FRAME = [34, 38, 52]
BAND = [60, 66, 88]
WELL = [24, 28, 40]
TRACK = [58, 64, 84]
SECTION = [32, 37, 52]


def window(name, w, h, title, children):
    """A popup frame centred on its origin: ground, title band, close button."""
    return node(name, 0, 0, [
        panel("", -w // 2, -h // 2, w, h, FRAME),
        panel("", -w // 2, h // 2 - 45, w, 45, BAND),
        text("", 0, h // 2 - 22, title, 24, GOLD),
        button("#btnClose", w // 2 - 35, h // 2 - 22, 50, 36, "X", "btn_red"),
    ] + children)


def level_block():
    """Name, level, the experience bar with its label and tooltip button."""
    return [
        text("#lbPlayerName", -200, 140, "", 26, GOLD, anchor=(0, 0.5)),
        text("#lbPlayerLevel", -200, 100, "等级：{1}", 20, anchor=(0, 0.5)),
        panel("", -200, 49, 364, 26, TRACK),
        bar("#playerExpBar", -18, 62, 360, 22),
        text("#lbPlayerExp", -18, 62, "{1}/{2}", 16),
        button("#btPlayerExpHint", 196, 62, 40, 32, "?", "btn_blue"),
    ]


def attr_block(top):
    """The four lord attributes under their heading, with the heading's hint."""
    names = ["攻击", "防御", "魔法", "兵力"]
    rows = []
    for i, label in enumerate(names):
        x = -380 + 380 * (i % 2)
        y = top - 44 - 40 * (i // 2)
        rows.append(node("#heroAttr_%d" % (i + 1), x, y, [
            text("", 0, 0, label + "：", 20, GREY, anchor=(0, 0.5)),
            text("#attrVal", 70, 0, "0", 20, WHITE, anchor=(0, 0.5)),
        ]))
    return [
        panel("", -390, top - 130, 780, 150, SECTION),
        text("", -380, top, "领主属性", 22, GOLD, anchor=(0, 0.5)),
        button("#btAttrSchoolHint", -250, top, 40, 32, "?", "btn_blue"),
    ] + rows


def flag_holder():
    return node("#ndGuildFlag", -332, 40, size=[64, 80])


def playerinfo():
    tabs = [button("#btTab_%d" % (i + 1), -330 + 150 * i, 200, 140, 44, t, "btn_blue")
            for i, t in enumerate(["个人信息", "设置"])]
    root = window("playerinfo", 860, 560, "领主信息", tabs + [panel("", -410, -265, 820, 440, WELL)])
    write_layout(INFO, "playerinfo", 860, 560, root)


def playerinfo_profile():
    root = node("playerinfo_profile", 0, 0, [
        flag_holder(),
        text("#lbNationName", -300, 22, "", 18, WHITE),
    ] + level_block() + [
        text("#lbGuildName", -200, 14, "官职：{1}", 20, anchor=(0, 0.5)),
    ] + attr_block(-40) + [
        text("#lbPlayerFightPower", -380, -232, "战斗力：{1}", 22, GOLD, anchor=(0, 0.5)),
    ])
    write_layout(INFO, "playerinfo_profile", 820, 440, root)


def switch(name, y, label):
    return [
        text("", -300, y, label, 22, WHITE, anchor=(0, 0.5)),
        button("#bt%sEnabled" % name, 80, y, 160, 46, "已开启", "btn_green"),
        button("#bt%sDisabled" % name, 80, y, 160, 46, "已关闭", "btn_red"),
    ]


def playerinfo_settings():
    root = node("playerinfo_settings", 0, 0, switch("Music", 120, "背景音乐") + switch("Sound", 50, "游戏音效") + [
        text("", -300, -20, "玩家ID：", 22, WHITE, anchor=(0, 0.5)),
        text("#lbPlayerId", -190, -20, "", 22, GOLD, anchor=(0, 0.5)),
        button("#btChangeAccount", -220, -200, 200, 54, "切换账号", "btn_blue"),
        panel("#lyGuest", 0, -240, 390, 80, [44, 50, 70], children=[
            text("#lbGuest", 20, 40, "游客登录", 22, WHITE, anchor=(0, 0.5)),
            button("#btBind", 290, 40, 160, 50, "绑定账号", "btn_green"),
        ]),
    ])
    write_layout(INFO, "playerinfo_settings", 820, 440, root)


def playerinfo_others():
    root = window("playerinfo_others", 860, 560, "玩家信息", [
        panel("", -410, -265, 820, 480, WELL),
        flag_holder(),
        text("#lbGuildTitle", -300, 22, "", 18, WHITE),
    ] + level_block() + [
        text("#lbGuildName", -200, 14, "[{1}]{2}", 20, anchor=(0, 0.5)),
        text("#lbNoGuild", -200, 14, "未加入联盟", 20, GREY, anchor=(0, 0.5)),
    ] + attr_block(-40) + [
        text("#lbPlayerFightPower", -380, -232, "战斗力：{1}", 22, GOLD, anchor=(0, 0.5)),
        button("#btBlackList", 120, -232, 150, 50, "屏蔽", "btn_red"),
        button("#btSendMail", 300, -232, 150, 50, "发送邮件", "btn_green"),
    ])
    write_layout(INFO, "playerinfo_others", 860, 560, root)


def ranking_main():
    root = window("ranking_main", 860, 600, "等级排行", [node("#nodeMain", 0, 0)])
    write_layout(RANK, "ranking_main", 860, 600, root)


def ranking_main_personal():
    heads = [("排名", -344), ("玩家", -180), ("国家", 70), ("等级", 320)]
    root = node("ranking_main_personal", 0, 0, [text("", x, 222, t, 20, GREY) for t, x in heads] + [
        panel("#lyList", -394, -215, 789, 420, WELL),
        text("#labelrank", -380, -252, "", 22, GOLD, anchor=(0, 0.5)),
        text("#lblevel", 120, -252, "我的等级：{1}", 22, GOLD, anchor=(0, 0.5)),
    ])
    write_layout(RANK, "ranking_main_personal", 860, 600, root)


def ranking_main_personal_node():
    root = node("ranking_main_personal_node", 0, 0, [
        panel("", 2, 2, 785, 64, [48, 54, 72]),
        text("#labelRank", 50, 34, "", 26, WHITE),
        node("#ndDot", 120, 34),
        text("#lbTitle", 145, 34, "", 22, [255, 165, 0], anchor=(0, 0.5)),
        text("#labelDevote", 420, 34, "国家：{1}", 20, WHITE, anchor=(0, 0.5)),
        text("#maxfp", 760, 34, "Lv.{1}", 20, GOLD, anchor=(1, 0.5)),
    ])
    write_layout(RANK, "ranking_main_personal_node", 789, 68, root)


def nationtips():
    write_png(os.path.join(RES, "icon", "nation", "nationtips.png"), 24, 24,
              shape_rows(24, 24, lambda x, y: math.hypot(x - 11.5, y - 11.5) < 10.5, (255, 255, 255, 255)))


def main():
    os.makedirs(INFO, exist_ok=True)
    os.makedirs(RANK, exist_ok=True)
    playerinfo()
    playerinfo_profile()
    playerinfo_settings()
    playerinfo_others()
    ranking_main()
    ranking_main_personal()
    ranking_main_personal_node()
    nationtips()


if __name__ == "__main__":
    main()
