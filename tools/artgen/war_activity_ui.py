#!/usr/bin/env python3
"""Writes the war activities' windows' layouts under res/ui/campaign_battle/:
the country fight nation_season_break (reward tiers, failure share, rules
and ranking faces, running and closed state panels), the holy city
nation_season_reward with its ranking row nation_season_reward_node, and
the lost-city window campaign_shengyou with its ranking page
campaign_shengyou_paiming and row campaign_shengyou_paiming_node (medals
1 to 3) and its reward page campaign_shengyou_jiangli and row
campaign_shengyou_jiangli_node. Medals are placeholder art. The files are
committed; this runs again only when the layouts change."""

from citybattle_result import button, node, panel, text
from war_season import GOLD, GREEN, GREY, WHITE, close_x, popup, write

W, H = 940, 580
RED = (255, 110, 90)
TIERS = 4
TIER_SLOTS = 3
FIGHT_ROWS = 10
BANDS = 3
BAND_SLOTS = 3
COUNTRIES = 3
MEDALS = [(255, 200, 40), (200, 200, 210), (200, 120, 60)]
PAGE = (900, 455)


def reward_slot(name, pos, amount="#lbAmt", with_name=True):
    children = [
        node("ImageView", "frame", anchor=[0.5, 0.5], image="ui/soldier/frame.png", size=[52, 52], scale9=True,
             capInsets=[4, 4, 16, 16], ignoreContentSize=False),
        node("Node", "#ndIcon", scale=0.7),
        text(amount, (0, -34), "", 14),
    ]
    if with_name:
        children.append(text("#lbName", (0, -50), "", 14, GREY))
    return node("Node", name, pos, children=children)


def country_fight():
    tiers = []
    for i in range(1, TIERS + 1):
        y = 100 - 100 * (i - 1)
        tiers.append(panel("#rewardDesc_%d" % i, (-455, y), (430, 92), (46, 56, 80), 255, children=[
            text("#lbRightRank", (60, 46), "", 20, GOLD),
        ] + [reward_slot("#comReward_%d" % j, (170 + 90 * (j - 1), 56)) for j in range(1, TIER_SLOTS + 1)]))
    rows = [panel("#rank_%d" % k, (0, 300 - 28 * k), (440, 26), (46, 56, 80) if k % 2 else (38, 46, 66), 255,
                  children=[text("#rank", (40, 13), "", 16), text("#name", (200, 13), "", 16),
                            text("#score", (370, 13), "", 16, GOLD)]) for k in range(1, FIGHT_ROWS + 1)]
    write("nation_season_break", (W, H), popup(W, H, "国战活动") + [
        text("tiersTitle", (-240, 212), "排名奖励", 20, GOLD),
        text("failLabel", (-250, -250), "未达成目标时奖励比例：", 18, GREY, anchor=(1, 0.5)),
        text("#lbnotComplete", (-250, -250), "{1}%", 18, RED, anchor=(0, 0.5)),
        node("Node", "#actOpen", children=[
            text("leftLabel", (120, 205), "剩余时间：", 18, GREY, anchor=(1, 0.5)),
            text("#lbLastTime", (120, 205), "{1}", 18, GREEN, anchor=(0, 0.5)),
            text("needLabel", (120, 175), "目标城池：", 18, GREY, anchor=(1, 0.5)),
            text("#lbNeedAmt", (120, 175), "", 18, WHITE, anchor=(0, 0.5)),
            text("heldLabel", (300, 175), "已占领：", 18, GREY, anchor=(1, 0.5)),
            text("#lbOccupyAmt", (300, 175), "", 18, WHITE, anchor=(0, 0.5)),
            text("#lbIsOk", (390, 205), "已达成", 18, GREEN),
            text("#lbNotOk", (390, 205), "未达成", 18, RED),
        ]),
        node("Node", "#actClosed", children=[
            text("closedLabel", (160, 205), "活动未开启，距离开启：", 18, GREY, anchor=(1, 0.5)),
            text("#lbCountDown", (160, 205), "{1}", 18, GREEN, anchor=(0, 0.5)),
        ]),
        node("Node", "#ndRuleView", children=[
            text("rule1", (20, 150), "1. 活动期间各国需占领目标数量的城池", 18, WHITE, anchor=(0, 0.5)),
            text("rule2", (20, 120), "2. 参与国战获得积分，按积分排名发放奖励", 18, WHITE, anchor=(0, 0.5)),
            text("rule3", (20, 90), "3. 国家未达成目标时奖励按比例发放：", 18, WHITE, anchor=(0, 0.5)),
            text("#percent", (340, 90), "{1}%", 18, RED, anchor=(0, 0.5)),
            button("#btGotoRrank", (380, -250), "查看排名", (130, 44), (60, 90, 130)),
        ]),
        node("Node", "#ndRankView", children=[
            text("hRank", (50, 125), "排名", 16, GREY), text("hName", (210, 125), "名称", 16, GREY),
            text("hScore", (380, 125), "积分", 16, GREY),
            panel("#tableView", (10, -190), (440, 300), (22, 26, 38), 255, children=rows),
            text("ownScoreLabel", (90, -215), "我的积分：", 18, GREY, anchor=(1, 0.5)),
            text("#yourScore", (90, -215), "0", 18, GOLD, anchor=(0, 0.5)),
            text("ownRankLabel", (90, -245), "我的排名：", 18, GREY, anchor=(1, 0.5)),
            text("#yourRank", (90, -245), "", 18, GOLD, anchor=(0, 0.5)),
            button("#btGotoRule", (380, -250), "查看规则", (130, 44), (60, 90, 130)),
        ]),
        close_x(W, H),
    ] + tiers)


def holy_city():
    bands = []
    for i in range(1, BANDS + 1):
        y = 110 - 110 * (i - 1)
        bands.append(node("Node", "#rewardDesc_%d" % i, (10, y), children=[
            panel("#bg", (0, 0), (440, 100), (70, 224, 228), 255),
            panel("plate", (4, 4), (432, 92), (40, 48, 70), 255),
            text("#lbRightRank", (55, 50), "", 20, GOLD),
        ] + [reward_slot("#comReward_%d" % j, (170 + 110 * (j - 1), 60)) for j in range(1, BAND_SLOTS + 1)]))
    titles = [text("#titleAmount_%d" % j, (180 + 110 * (j - 1), 230), "{1}城", 18, GOLD)
              for j in range(1, BAND_SLOTS + 1)]
    rule = button("#btRule", (-110, -250), "", (150, 44), (60, 90, 130))
    rule["children"] += [text("#lbWatchRank", (75, 22), "查看排名", 20, WHITE),
                         text("#lbWatchRule", (75, 22), "查看规则", 20, WHITE)]
    write("nation_season_reward", (W, H), popup(W, H, "圣佑之城") + [
        node("Node", "#ndOpenInfo", children=[
            text("rule1", (-450, 200), "1. 活动期间部分城池成为圣城", 18, WHITE, anchor=(0, 0.5)),
            text("rule2", (-450, 170), "2. 在圣城作战可获得圣城积分", 18, WHITE, anchor=(0, 0.5)),
            text("rule3", (-450, 140), "3. 按积分排名和国家占领圣城数发放奖励", 18, WHITE, anchor=(0, 0.5)),
            text("#lbStartHour", (-450, 100), "每日{1}点开启", 18, GREEN, anchor=(0, 0.5)),
        ]),
        node("Node", "#ndLeft", children=[
            text("hRank", (-400, 225), "排名", 16, GREY), text("hName", (-250, 225), "名称", 16, GREY),
            text("hScore", (-90, 225), "积分", 16, GREY),
            panel("#tableView", (-455, -215), (430, 424), (22, 26, 38), 255),
        ]),
        text("#lbstarttimeDesc", (-250, -200), "距离开启：", 20, GREY, anchor=(1, 0.5)),
        text("#lbstarttime", (-250, -200), "{1}", 20, GREEN, anchor=(0, 0.5)),
        text("bandsTitle", (55, 230), "排名", 18, GREY),
    ] + titles + bands + [
        text("#lbTitleDesc", (230, -235), "占领{1}城或{2}城的国家获得对应奖励", 16, GREY),
        button("#btGotomap", (-340, -250), "小地图", (150, 44), (60, 110, 70)),
        rule,
        close_x(W, H),
    ])
    write("nation_season_reward_node", (430, 41), [
        panel("plate", (2, 2), (426, 37), (46, 56, 80), 255),
        text("#rank", (55, 20), "", 18), text("#name", (205, 20), "", 18), text("#score", (365, 20), "", 18, GOLD),
    ])


def medal(name, k, pos, visible=False):
    return panel(name, pos, (40, 40), MEDALS[k - 1], 255, anchor=[0.5, 0.5], visible=visible,
                 children=[text("no", (20, 20), str(k), 20, (40, 30, 10))])


def badge(name, label, pos):
    return panel(name, pos, (40, 40), (70, 84, 120), 255, anchor=[0.5, 0.5], visible=False,
                 children=[text(label, (20, 20), "{1}", 18, WHITE)])


def lost_city():
    tabs = [button("#btTab_%d" % i, (-W // 2 + 100 + 170 * (i - 1), H // 2 - 86), title, (150, 40), (70, 84, 120))
            for i, title in enumerate(["排行", "奖励"], start=1)]
    write("campaign_shengyou", (W, H), popup(W, H, "失落之城") + tabs + [
        node("Node", "#ndTabView", (-450, -280)),
        node("Node", "#ndRank", (-450, -280)),
        node("Node", "#ndReward", (-450, -280)),
        close_x(W, H),
    ])
    pw, ph = PAGE
    flags = [node("Node", "#ndFlag_%d" % i, (140 + 200 * (i - 1), ph - 45), scale=0.4) for i in range(1, COUNTRIES + 1)]
    write("campaign_shengyou_paiming", PAGE, flags + [
        node("Node", "#ndSelfCountry", (140, ph - 45), visible=False, children=[text("mark", (62, 30), "本国", 18, GREEN)]),
        text("#selfcounty", (165, ph - 5), "本国", 18, GREEN),
        panel("listArea", (20, 50), (720, 300), (22, 26, 38), 255),
        node("Node", "#lyList", (20, 50), size=[720, 300]),
        node("Node", "#panelList", (20, 50), size=[376, 300]),
        text("#lbDevote", (40, 25), "我的贡献：{1}", 18, GOLD, anchor=(0, 0.5), visible=False),
        text("#lbRank", (390, 25), "", 18, GOLD, anchor=(0, 0.5), visible=False,
             children=[text("rankLabel", (0, 11), "我的排名：", 18, GREY, anchor=(1, 0.5))]),
    ])
    write("campaign_shengyou_paiming_node", (720, 55), [
        panel("plate", (2, 2), (716, 51), (46, 56, 80), 255),
        badge("#imgRank_0", "#lbRank", (50, 27)),
    ] + [medal("#imgRank_%d" % k, k, (50, 27)) for k in range(1, 4)] + [
        text("#rank", (50, 27), "{1}", 18, WHITE, visible=False),
        text("#lbName", (250, 27), "{1}", 18, WHITE, visible=False),
        text("#lbDevote", (520, 27), "贡献：{1}", 18, GOLD, visible=False),
    ])
    write("campaign_shengyou_jiangli", PAGE, [
        panel("listArea", (20, 20), (730, 400), (22, 26, 38), 255),
        node("Node", "#lyList", (20, 20), size=[730, 400]),
        node("Node", "#panelList", (20, 20), size=[730, 400]),
    ])
    drops = [node("Node", "#lyDrop_%d" % k, (330 + 90 * (k - 1), 34), visible=False, children=[
        node("ImageView", "#imgQuality", anchor=[0.5, 0.5], image="ui/soldier/frame.png", size=[52, 52], scale9=True,
             capInsets=[4, 4, 16, 16], ignoreContentSize=False),
        node("Node", "#ndIcon", scale=0.7),
        text("#lbVal", (0, -18), "", 14),
    ]) for k in range(1, 4)]
    write("campaign_shengyou_jiangli_node", (730, 68), [
        panel("plate", (2, 2), (726, 64), (46, 56, 80), 255),
        panel("#imgRank_0", (110, 34), (200, 40), (70, 84, 120), 255, anchor=[0.5, 0.5], visible=False,
              children=[text("#lbRank", (100, 20), "", 18, WHITE)]),
        panel("#imgrank", (110, 34), (200, 40), (70, 84, 120), 255, anchor=[0.5, 0.5], visible=False,
              children=[text("#ranktext", (100, 20), "第{1}名", 18, WHITE)]),
    ] + [medal("#imgRank_%d" % k, k, (60, 34)) for k in range(1, 4)] + [
        node("Node", "#lyRank", (120, 34), visible=False, children=[text("first", (0, 0), "冠军", 20, GOLD, anchor=(0, 0.5))]),
    ] + drops)


def main():
    country_fight()
    holy_city()
    lost_city()


if __name__ == "__main__":
    main()
