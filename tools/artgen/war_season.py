#!/usr/bin/env python3
"""Writes the season gates' and the season window's layouts under
res/ui/campaign_battle/: the country choice nation/nation_select_normal
with its flag card nation/nation_select_node, the alliance leader's choice
nation/nation_select_guild, the allocation wait nation/nation_select_wait,
the new-season notice nation/nation_select_new, the season-over notice
nation_season_over, the season window nation_season, the targets page
nation_season_target with its stage layouts nation_season_target_0/_1/_2,
the country ranking nation_nation_ranking, the devote ranking list
nation_personal_ranking with its row, and the daily ranking page
nation_season_contribution. Flags, rank icons and heads are placeholder
art. The files are committed; this runs again only when the layouts
change."""

import json
import os

from citybattle_result import button, node, panel, slot, text

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "campaign_battle")
GOLD = (255, 214, 60)
GREY = (200, 200, 200)
WHITE = (255, 255, 255)
GREEN = (120, 230, 120)
COUNTRIES = 4
TABS = ["赛季目标", "赛季任务", "活跃宝箱", "每日排行", "", "战争宝箱", "战争活动", "限时英雄"]
TAB_SPACE = 75
REWARDS = 4


def write(name, size, children):
    path = os.path.join(RES, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    doc = {"version": 1, "size": list(size), "root": node("Node", os.path.basename(name), children=children)}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def popup(w, h, title):
    """A popup's frame, centred on its origin: plate, title bar, touch shield."""
    return [
        panel("#lyTouch", (-w // 2, -h // 2), (w, h), (30, 34, 48), 250, touchEnabled=True),
        panel("titleBar", (-w // 2, h // 2 - 56), (w, 56), (70, 54, 30), 255),
        text("lbTitle", (0, h // 2 - 28), title, 26, GOLD),
    ]


def close_x(w, h):
    return button("#btClose", (w // 2 - 30, h // 2 - 28), "X", (48, 44), (120, 50, 50))


def select_country():
    w, h = 940, 540
    cards = []
    for k in range(1, COUNTRIES + 1):
        x = -330 + 220 * (k - 1)
        cards.append(node("Node", "#ndFlag_%d" % k, (x, 50)))
        cards.append(panel("#lyCountry_%d" % k, (x - 95, -135), (190, 56), (46, 56, 80), 255, children=[
            dict(panel("#imgBg", (0, 0), (190, 56), (255, 230, 120), 255), opacity=0),
            node("Node", "#ndFlag", (30, 28), scale=0.7),
            text("#lbName", (115, 28), "国家%d" % k, 22),
        ]))
    write("nation/nation_select_normal", (w, h), popup(w, h, "选择国家") + [
        text("lbHint", (0, h // 2 - 84), "选择一个国家加入第一个赛季，人数较少的国家更容易发展", 18, GREY),
    ] + cards + [
        button("#btRand", (-150, -215), "随机加入", (180, 52), (60, 90, 130)),
        button("#btSelect", (150, -215), "确定加入", (180, 52), (60, 110, 70)),
        close_x(w, h),
    ])
    write("nation/nation_select_node", (190, 220), [
        panel("#lySel", (-95, -100), (190, 210), (40, 46, 62), 255, touchEnabled=True),
        node("Node", "#ndFlag", (0, 20)),
        text("#imgSel", (0, -80), "已选择", 20, GREEN),
    ])


def select_guild():
    w, h = 560, 380
    write("nation/nation_select_guild", (w, h), popup(w, h, "联盟国家") + [
        node("Node", "#ndFlag", (0, 60)),
        node("Node", "descBox", (0, -40), size=[w, 40], children=[
            text("#lbDesc", (0, 20), "盟主选择了加入{1}", 22),
        ]),
        text("#lbStartTime", (0, -80), "赛季开始：{1}", 18, GREY),
        button("#btSelect", (-130, -145), "跟随盟主", (180, 52), (60, 110, 70)),
        button("#btExitGuild", (130, -145), "退出联盟", (180, 52), (130, 60, 60)),
        close_x(w, h),
    ])


def wait():
    w, h = 600, 380
    write("nation/nation_select_wait", (w, h), popup(w, h, "等待分配国家") + [
        node("Node", "#ndWait", (0, 40), children=[
            text("waitHint", (0, 60), "你将在下次分配时加入一个国家", 20, GREY),
            text("#lbTime", (0, 20), "距离分配：{1}", 24, GOLD),
            text("#lbWaitPlayerAmt", (0, -20), "等待人数：{1}", 20),
        ]),
        node("Node", "#ndAlloc", (0, 40), children=[
            text("allocHint", (0, 30), "正在分配国家，请稍候……", 24, GOLD),
        ]),
        text("levelHint", (-20, -70), "战争等级：", 20, GREY, anchor=(1, 0.5)),
        text("#lbLevelName", (-20, -70), "新兵", 20, GREEN, anchor=(0, 0.5)),
        button("#btClose", (0, -145), "关闭", (160, 50)),
    ])


def next_season():
    w, h = 560, 380
    write("nation/nation_select_new", (w, h), popup(w, h, "新赛季开始") + [
        node("Node", "#ndFlag", (0, 50)),
        text("#lbDesc", (0, -60), "你已成为{1}的一员，为国家的荣耀而战吧！", 22, WHITE, areaSize=[480, 70],
             hAlign="center", vAlign="center"),
        button("#btClose", (0, -145), "确定", (160, 50), (60, 110, 70)),
    ])


def season_over():
    w, h = 600, 400
    write("nation_season_over", (w, h), popup(w, h, "赛季结束") + [
        panel("#lyWin", (-260, 20), (520, 90), (70, 100, 60), 255, children=[
            text("winText", (260, 45), "赛季胜利", 34, GOLD)]),
        panel("#lyLose", (-260, 20), (520, 90), (100, 50, 50), 255, children=[
            text("loseText", (260, 45), "赛季失败", 34, GREY)]),
        text("#lbRes_1", (0, -40), "你的国家一统天下！", 22),
        text("#lbRes_2", (0, -40), "你的国家坚持到了赛季结束", 22),
        text("#lbRes_3", (0, -40), "你的国家已被消灭", 22),
        button("#btClose", (0, -150), "确定", (160, 50), (60, 110, 70)),
    ])


def season_window():
    w, h = 940, 580
    inner = 8 * TAB_SPACE
    first = inner - 40
    tabs = []
    for i, title in enumerate(TABS, start=1):
        bt = button("#btTab_%d" % i, (70, first - TAB_SPACE * (i - 1)), title or "——", (130, 62), (70, 84, 120))
        # The dot in the tab's top-right corner, clear of the caption.
        bt["children"].append(node("ImageView", "#imgDot", (122, 52), anchor=[0.5, 0.5], image="ui/city/dot.png",
                                   visible=False))
        if i == 5:
            bt["visible"] = False
        tabs.append(bt)
    write("nation_season", (w, h), popup(w, h, "国战赛季") + [
        node("ScrollView", "#scrollViewTab", (-w // 2 + 10, -h // 2 + 10), size=[140, h - 76], direction="vertical",
             innerSize=[140, inner], bounce=False, children=tabs),
        panel("pageArea", (-w // 2 + 160, -h // 2 + 10), (w - 170, h - 76), (22, 26, 38), 255),
        node("Node", "#ndTabView", (-w // 2 + 160, -h // 2 + 10)),
        close_x(w, h),
    ])


# The pages fill the window's page area, origin at its bottom left.
PAGE = (770, 504)


def target_page():
    pw, ph = PAGE
    write("nation_season_target", PAGE, [
        text("#lbSeasonTime", (pw // 2, ph - 24), "赛季剩余：{1}", 20, GOLD),
        panel("bottom", (10, 10), (pw - 20, 92), (34, 40, 58), 255),
        text("countryRankLabel", (40, 74), "本国排名", 20, GREY, anchor=(0, 0.5)),
        text("#lbCountryRank", (150, 74), "0", 24, GOLD, anchor=(0, 0.5)),
        button("#btCountryRank", (110, 34), "国家排行", (150, 44)),
        text("devoteRankLabel", (pw // 2 + 40, 74), "我的贡献排名", 20, GREY, anchor=(0, 0.5)),
        text("#lbDevoteRank", (pw // 2 + 180, 74), "100+", 24, GOLD, anchor=(0, 0.5)),
        button("#btDevoteRank", (pw // 2 + 110, 34), "贡献排行", (150, 44)),
    ])
    rewards = lambda quality: [slot("#lyRwd_%d" % i, (pw // 2 - 135 + 90 * (i - 1), 160), quality)
                               for i in range(1, REWARDS + 1)]
    head = [text("#lbSeasonNum", (pw // 2, ph - 62), "第{1}赛季", 26, WHITE)]
    write("nation_season_target_0", PAGE, head + [
        text("idle", (pw // 2, ph // 2 + 40), "赛季尚未开始", 24, GREY),
    ])
    write("nation_season_target_1", PAGE, head + [
        text("stageTitle", (pw // 2, ph - 100), "阶段一：占领中心城池30分钟", 22, GOLD),
        panel("cityBox", (40, 210), (pw - 80, 170), (34, 40, 58), 255),
        node("Node", "#ndIcon", (130, 295)),
        text("#lbLevel", (230, 340), "{1}  Lv.{2}", 22, WHITE, anchor=(0, 0.5)),
        text("holderLabel", (230, 300), "占领国：", 20, GREY, anchor=(0, 0.5)),
        text("#lbCountryName", (320, 300), "无", 20, WHITE, anchor=(0, 0.5)),
        text("#lbStatus", (230, 260), "占领中", 20, GREEN, anchor=(0, 0.5)),
        text("#lbTime", (330, 260), "{1}", 20, GOLD, anchor=(0, 0.5)),
        button("#goto", (pw - 130, 260), "前往", (120, 48), (60, 110, 70)),
        text("rewardLabel", (pw // 2, 200), "阶段奖励", 18, GREY),
    ] + rewards("#imgQuality"))
    write("nation_season_target_2", PAGE, head + [
        text("stageTitle", (pw // 2, ph - 100), "阶段二：争夺赛季贡献排名", 22, GOLD),
        text("rewardLabel", (pw // 2, 320), "第一名奖励", 20, GREY),
        button("#btDevoteReward", (pw // 2, 250), "排名奖励", (160, 48)),
        text("#lbNotJoined", (pw // 2, 110 + 100), "未参与国战的玩家可获得{1}荣誉", 18, GREY),
    ] + [dict(s, position=[s["position"][0], 140]) for s in rewards("#itemQuality")])
    # The stage-2 button is shown by the page.
    with open(os.path.join(RES, "nation_season_target_2.json"), encoding="utf-8") as f:
        doc = json.load(f)
    for n in doc["root"]["children"]:
        if n["name"] == "#btDevoteReward":
            n["visible"] = False
    with open(os.path.join(RES, "nation_season_target_2.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def country_ranking():
    w, h = 720, 500
    rows = []
    for r in range(1, COUNTRIES + 1):
        y = h // 2 - 120 - 86 * (r - 1)
        rows.append(panel("#lyCountry_%d" % r, (-330, y - 38), (660, 76), (40, 46, 62), 255, children=[
            panel("#imgBg", (2, 2), (656, 72), (110, 118, 140), 255),
            node("Node", "#ndRankBg", (44, 38)),
            text("#lbNationRank", (44, 38), str(r), 26, GOLD),
            node("Node", "#ndFlag", (130, 38)),
            text("#lbNationName", (200, 38), "", 22, WHITE, anchor=(0, 0.5)),
            text("#lbForce", (350, 38), "国力：{1}", 20, WHITE, anchor=(0, 0.5)),
            text("#lbRwdRatio", (495, 38), "奖励加成：{1}%", 20, GREEN, anchor=(0, 0.5)),
        ]))
    write("nation_nation_ranking", (w, h), popup(w, h, "国家排行") + rows + [close_x(w, h)])


def personal_ranking():
    w, h = 760, 520
    write("nation_personal_ranking", (w, h), popup(w, h, "") + [
        text("#ndTitle_1", (0, h // 2 - 28), "赛季贡献排行", 26, GOLD),
        text("#ndTitle_2", (0, h // 2 - 28), "每日贡献排行", 26, GOLD),
        text("hRank", (-300, h // 2 - 80), "排名", 18, GREY),
        text("hName", (-170, h // 2 - 80), "名字", 18, GREY),
        text("hDevote", (-30, h // 2 - 80), "贡献", 18, GREY),
        panel("#lyList", (-360, -h // 2 + 16), (720, 378), (14, 16, 24), 255),
        close_x(w, h),
    ])
    daily = [slot("#lyRwd_%d" % i, (420 + 70 * (i - 1), 27), amount_y=-14) for i in range(1, REWARDS)]
    for s in daily:
        s["scale"] = 0.7
    write("nation_personal_ranking_node", (720, 54), [
        panel("#imgBg", (2, 2), (716, 50), (110, 118, 140), 255),
        text("#lbRank", (60, 27), "", 22),
        text("#lbName", (190, 27), "", 20),
        node("Node", "#ndTitle_1", (0, 0), children=[text("#lbDevote", (330, 27), "", 20, GOLD)]),
        node("Node", "#ndTitle_2", (0, 0), children=[text("#lbDevote", (330, 27), "", 20, GOLD)] + daily),
    ])


def contribution_page():
    pw, ph = PAGE
    cars = []
    for k in range(1, 4):
        x = 20 + 250 * (k - 1)
        heroes = [node("Node", "#lyHero_%d" % j, (40 + 56 * (j - 1), 118), scale=0.8, children=[
            node("ImageView", "#imgQuality", anchor=[0.5, 0.5], image="ui/soldier/frame.png", size=[60, 60],
                 scale9=True, capInsets=[4, 4, 16, 16], ignoreContentSize=False),
            node("Node", "#ndIcon", scale=0.8),
            node("Node", "#ndStar", (18, -22), children=[text("#lbStar", (0, 0), "", 16, GOLD)]),
        ]) for j in range(1, 5)]
        rewards = [slot("#lyRwd_%d" % j, (45 + 70 * (j - 1), 52), amount_y=-30) for j in range(1, 4)]
        for s in rewards:
            s["scale"] = 0.8
        cars.append(panel("#lyCar_%d" % k, (x, 148), (240, 280), (40, 46, 62), 255, children=[
            text("place", (120, 256), "第%d名" % k, 24, GOLD),
            text("#lbLevel", (120, 224), "{1}  Lv.{2}", 18, WHITE),
            text("#lbDevote", (120, 194), "今日贡献：{1}", 18, GREEN),
            text("heroLabel", (120, 160), "出战英雄", 16, GREY),
        ] + heroes + rewards))
    own = [slot("#lyRwd_%d" % j, (450 + 80 * (j - 1), 70)) for j in range(1, 4)]
    write("nation_season_contribution", PAGE, [
        text("title", (pw // 2, ph - 22), "每日贡献排行", 24, GOLD),
        text("timeLabel", (pw // 2 - 10, ph - 52), "结算倒计时：", 18, GREY, anchor=(1, 0.5)),
        text("#lbTime", (pw // 2 - 10, ph - 52), "{1}", 18, GOLD, anchor=(0, 0.5)),
    ] + cars + [
        panel("ownBox", (20, 10), (pw - 40, 128), (34, 40, 58), 255),
        text("rankLabel", (40, 112), "我的排名", 18, GREY, anchor=(0, 0.5)),
        text("#lbRank", (140, 112), "100+", 22, GOLD, anchor=(0, 0.5)),
        text("devoteLabel", (40, 76), "今日贡献", 18, GREY, anchor=(0, 0.5)),
        text("#lbDevote", (140, 76), "0", 22, GREEN, anchor=(0, 0.5)),
        text("ownReward", (370, 112), "我的奖励", 18, GREY),
        button("#btDevote", (120, 34), "排行详情", (150, 42)),
    ] + own)


def main():
    select_country()
    select_guild()
    wait()
    next_season()
    season_over()
    season_window()
    target_page()
    country_ranking()
    personal_ranking()
    contribution_page()


if __name__ == "__main__":
    main()
