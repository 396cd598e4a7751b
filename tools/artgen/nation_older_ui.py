#!/usr/bin/env python3
"""Writes the older nation screens' layouts under res/ui/campaign_battle/nation/:
the level-change notice nation_main_upgrade (page 1 a fall, page 2 a rise),
the noble title rewards nation_main_reward with its card
nation_main_reward_node, the season reward notice nation_season_reward, the
force breakdown nation_main_mine_power with its row, the country picker
nation_select and the noble title table nation_main_mine_title with its
row; the tintable card plate and the small flags res/icon/nation/miniflag0
to miniflag3. The older window and its my-country tab draw into
nation_main and nation_main_mine (nation_ui.py). Committed; run again only
when the layouts change."""

import os

from alliance_ui import shape_rows
from city_upgrade_ui import button, image, node, panel, text, write_layout
from nation_ui import flags
from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
UI = os.path.join(HERE, "..", "..", "res", "ui", "campaign_battle", "nation")

GOLD = [250, 220, 120]
GREY = [200, 200, 210]
PLATE = "ui/campaign_battle/nation/cardwhite.png"
LEVELS = 11  # country levels of the title table's columns
SLOTS = 3  # reward slots of a title card


def layout(file, w, h, root):
    write_layout(UI, file, w, h, root)


def frame(w, h, title, close="#btClose"):
    """A centred popup's background, head line and close button."""
    return [
        panel("bg", -w // 2, -h // 2, w, h, [40, 44, 58], touchEnabled=True),
        panel("head", -w // 2, h // 2 - 50, w, 50, [60, 48, 36]),
        text("title", 0, h // 2 - 25, title, 24, GOLD),
        button(close, w // 2 - 34, h // 2 - 25, 48, 40, "X", "btn_red", 22),
    ]


def upgrade_page(i, title, level, more):
    # The title line stands at the page's origin, so that the rest of the
    # page takes its place (half its height up) when no title opens.
    return node("#lyBg_%d" % i, 0, -40, [
        text("pageTitle", 0, 120, title, 30, GOLD),
        text("#lbCountryLv", 0, 64, level, 24),
        text("#lbOpenWorkName", 0, 12, "开放爵位：{1}", 20, [120, 230, 120]),
        node("#ndOther", 0, -36, [text("more", 0, 0, more, 18, GREY)]),
    ])


def nation_main_upgrade():
    root = node("nation_main_upgrade", 0, 0, frame(520, 320, "国家等级") + [
        upgrade_page(1, "国家等级下降", "国家降为{1}级", "占领更多城池可恢复国家等级"),
        upgrade_page(2, "国家等级提升", "国家升为{1}级", "国家等级越高，开放的爵位越多"),
    ])
    layout("nation_main_upgrade", 520, 320, root)


def nation_main_reward():
    root = node("nation_main_reward", 0, 0, frame(860, 560, "爵位奖励") + [
        panel("#lyList", -410, -260, 820, 450, [28, 32, 42], 0),
    ])
    layout("nation_main_reward", 860, 560, root)
    slots = [node("#nodeRwd_%d" % k, 80, 240 - 64 * (k - 1), [
        panel("slotBg", -30, -26, 170, 52, [30, 34, 44])]) for k in range(1, SLOTS + 1)]
    layout("nation_main_reward_node", 270, 450, node("nation_main_reward_node", 0, 0, [
        image("#imageBG", 135, 225, PLATE, scale9=True, capInsets=[4, 4, 8, 8], ignoreContentSize=False,
              size=[254, 434]),
        text("#labelRank", 135, 390, "", 26, [40, 30, 20]),
        text("", 135, 300, "赛季奖励", 18, [40, 30, 20]),
    ] + slots))


def nation_season_reward():
    root = node("nation_season_reward", 0, 0, frame(560, 340, "赛季奖励", "#btnClose") + [
        text("#skName", 0, 64, "", 30, GOLD),
        text("#lbEndTime", 0, 10, "结束时间：{1}", 20),
        text("desc", 0, -60, "赛季结束时按国家排名与爵位发放奖励", 18, GREY),
    ])
    layout("nation_season_reward", 560, 340, root)


def nation_main_mine_power():
    root = node("nation_main_mine_power", 0, 0, frame(600, 480, "国家势力") + [
        text("head1", -200, 160, "城池等级", 18, GREY),
        text("head2", 0, 160, "势力/座", 18, GREY),
        text("head3", 200, 160, "已占领", 18, GREY),
        panel("#lyList", -280, -150, 560, 290, [28, 32, 42]),
        text("#lbCityAmt", -150, -190, "占领城池：{1}", 20, anchor=(0.5, 0.5)),
        text("#lbForce", 150, -190, "国家势力：{1}", 20, GOLD),
    ])
    layout("nation_main_mine_power", 600, 480, root)
    layout("nation_main_mine_power_node", 560, 50, node("nation_main_mine_power_node", 0, 0, [
        panel("line", 4, 2, 552, 46, [44, 50, 66]),
        text("#lbLevel", 80, 25, "{1}级城", 18),
        text("#lbForce", 280, 25, "{1}", 18),
        text("#lbOccupyAmt", 480, 25, "{1}", 18),
    ]))


def nation_select():
    buttons = []
    for i in range(1, 4):
        buttons.append(panel("#lyCountry_%d" % i, -330 + 150 * (i - 1), -40, 130, 150, [44, 50, 66],
                             touchEnabled=True, children=[
                                 image("#imgBg", 65, 75, PLATE, scale9=True, capInsets=[4, 4, 8, 8],
                                       ignoreContentSize=False, size=[130, 150], colour=[255, 220, 90]),
                                 node("#ndFlag", 49, 100),
                                 text("#lbName", 65, 24, "", 18),
                             ]))
    root = node("nation_select", 0, 0, frame(800, 460, "选择国家", "#btnClose") + buttons + [
        node("#ndFlag", 230, 60),
        text("#lbNationName", 262, -20, "", 24, GOLD),
        button("#btnSelect", 262, -160, 180, 54, "确定", "btn_green", 22),
    ])
    layout("nation_select", 800, 460, root)


def nation_main_mine_title():
    width = 120 + 62 * LEVELS
    heads = [text("#lbTitle_%d" % lv, -width // 2 + 150 + 62 * (lv - 1), 170, "%d级" % lv, 18,
                  [255, 230, 80] if lv == 1 else GREY) for lv in range(1, LEVELS + 1)]
    root = node("nation_main_mine_title", 0, 0, frame(width + 40, 460, "爵位数量") + [
        text("", -width // 2 + 60, 170, "爵位", 18, GREY),
    ] + heads + [
        panel("#lyList", -width // 2, -210, width, 360, [28, 32, 42]),
    ])
    layout("nation_main_mine_title", width + 40, 460, root)
    amounts = [text("#lbAmt_%d" % lv, 150 + 62 * (lv - 1), 27, "0", 18) for lv in range(1, LEVELS + 1)]
    layout("nation_main_mine_title_node", width, 54, node("nation_main_mine_title_node", 0, 0, [
        panel("line", 2, 2, width - 4, 50, [44, 50, 66]),
        node("#ndIcon", 24, 27, scale=0.5),
        text("#lbName", 52, 27, "", 18, GOLD, anchor=(0, 0.5)),
    ] + amounts))


def art():
    folder = os.path.join(HERE, "..", "..", "res", "ui", "campaign_battle", "nation")
    write_png(os.path.join(folder, "cardwhite.png"), 16, 16,
              shape_rows(16, 16, lambda x, y: True, (255, 255, 255, 255)))
    flags("miniflag", 32, 40)


def main():
    os.makedirs(UI, exist_ok=True)
    art()
    nation_main_upgrade()
    nation_main_reward()
    nation_season_reward()
    nation_main_mine_power()
    nation_select()
    nation_main_mine_title()


if __name__ == "__main__":
    main()
