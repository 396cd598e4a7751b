#!/usr/bin/env python3
"""Writes the layouts of the season window's task, treasure and
limited-hero pages: under res/ui/campaign_battle/ the task page
nation_season_task with its cell nation_season_task_node (180 high), the
treasure page nation_season_house and the treasure house
nation_season_house_choose; under res/ui/activity/ the limited-hero page
activity_orange with its ranking row activity_orange_node and its tier
cell activity_orange_node_1. Also the stand-in skeleton
res/skeleton/ui/wartreasure (animation "animation") and placeholder
featured-hero images res/icon/activity/<id>.png
and placeholder heads res/icon/head/<id>.png where missing. The files are committed;
this runs again only when they change."""

import json
import os

from citybattle_result import button, node, panel, slot, text
from pngfile import write_png
from skeletons import atlas
from war_season import GOLD, GREEN, GREY, PAGE, WHITE, write

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
TASK_SLOTS = 4
BOXES = 5
BIG_SLOTS = 4
POOL = 12
CHOSEN = 4
TIER_SLOTS = 2
RED = (255, 90, 90)
CELL_W = 740
# The limited-hero table's heroes (tools/activitydata/limitedhero.py).
FIRST_HEROES = [431, 411, 412, 421, 422, 441, 432, 442]
SECOND_HEROES = [511, 512, 513, 514, 515, 516, 517, 519]


def write_doc(rel, size, children):
    path = os.path.join(RES, "ui", rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    doc = {"version": 1, "size": list(size), "root": node("Node", os.path.basename(rel), children=children)}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def bar(name, pos, width, height=16):
    """A bar over its dark track."""
    return node("Node", name.lstrip("#") + "Track", pos, children=[
        panel("track", (-width // 2 - 2, -height // 2 - 2), (width + 4, height + 4), (14, 16, 24), 255),
        node("LoadingBar", name, (0, 0), image="ui/city/bar_fill.png", percent=0, scale9=True,
             capInsets=[2, 2, 4, 4], ignoreContentSize=False, size=[width, height], anchor=[0.5, 0.5])])


def badge_slot(name, pos):
    s = slot(name, pos, amount_y=-30)
    s["children"] += [panel("#imgBadge_1", (-26, 12), (22, 18), (170, 40, 40), 255, children=[
                          text("mark", (11, 9), "首", 12, GOLD)]),
                      panel("#imgBadge_2", (-26, -8), (52, 18), (40, 40, 40), 220, children=[
                          text("mark", (26, 9), "已被抢", 12, RED)])]
    return s


def task_page():
    pw, ph = PAGE
    write("nation_season_task", PAGE, [
        text("title", (pw // 2, ph - 22), "赛季任务", 24, GOLD),
        panel("#lyList", (15, 10), (CELL_W, ph - 50), (14, 16, 24), 255),
    ])
    rewards = [badge_slot("#lyRwd_%d" % j, (330 + 72 * (j - 1), 96)) for j in range(1, TASK_SLOTS + 1)]
    for r in rewards:
        r["scale"] = 0.9
    write("nation_season_task_node", (CELL_W, 180), [
        panel("plate", (4, 4), (CELL_W - 8, 172), (46, 56, 80), 255),
        text("#lbName", (24, 150), "", 22, GOLD, anchor=(0, 0.5)),
        text("#lbDesc", (24, 118), "", 18, WHITE, anchor=(0, 0.5), areaSize=[270, 50], hAlign="left",
             vAlign="center"),
        node("Node", "#imgTaskValue", (0, 0), children=[
            text("valueLabel", (24, 60), "进度", 16, GREY, anchor=(0, 0.5)),
            bar("#pgValue", (160, 60), 200),
            text("#lbValue", (160, 34), "{1}/{2}", 16, WHITE),
        ]),
        text("rewardLabel", (330, 150), "奖励", 16, GREY),
    ] + rewards + [
        button("#btTake", (CELL_W - 90, 100), "领取", (130, 48), (60, 110, 70)),
        text("#lbWorkTitle", (CELL_W - 90, 56), "需要{1}", 16, RED),
        text("#imgTaken", (CELL_W - 90, 100), "已领取", 24, GREEN),
    ])


def hidden(n):
    """A node the page shows only in some of its states."""
    n["visible"] = False
    return n


def treasure_page():
    """Laid out in its neutral look, the one shown without the player's
    record: closed boxes, no button, one text; the page shows the rest."""
    pw, ph = PAGE
    boxes = []
    for i in range(1, BOXES + 1):
        x = 80 + 150 * (i - 1)
        boxes.append(node("Node", "#ndBox_%d" % i, (x, 330), children=[
            panel("#imgcloseGray", (-40, -30), (80, 60), (90, 90, 96), 255),
            hidden(panel("#imgcloseLight", (-40, -30), (80, 60), (220, 170, 60), 255)),
            hidden(panel("#imghasGet", (-40, -30), (80, 60), (80, 130, 80), 255, children=[
                text("open", (40, 30), "已开", 18, WHITE)])),
            text("num", (0, 46), "宝箱%d" % i, 16, GREY),
            node("Node", "#ndAnim", (0, 0)),
            hidden(button("#btGoto", (0, -60), "前往", (96, 38))),
            hidden(button("#btGetSmall", (0, -60), "开启", (96, 38), (60, 110, 70))),
        ]))
    # The rewards end left of the big button (585 to 735).
    big = [hidden(slot("#pnBigReward_%d" % i, (280 + 80 * (i - 1), 80))) for i in range(1, BIG_SLOTS + 1)]
    big_button = hidden(button("#btGetBig", (pw - 110, 100), "", (150, 50), (150, 110, 40)))
    big_button["children"].append(text("#btGetBigName", (75, 25), "领 奖", 22, WHITE))
    write("nation_season_house", PAGE, [
        text("title", (pw // 2, ph - 22), "战争宝箱", 24, GOLD),
        text("hint", (pw // 2, ph - 54), "派遣部队驻扎宝箱所在城市即可开启宝箱", 18, GREY),
        bar("#pgLiveness", (380, 420), 600),
    ] + boxes + [
        panel("bigBox", (20, 10), (pw - 40, 180), (34, 40, 58), 255),
        panel("bigChest", (50, 50), (120, 100), (170, 110, 40), 255, children=[
            text("bigName", (60, 50), "大宝箱", 20, WHITE)]),
        node("Node", "#bigskeleton", (110, 100)),
        hidden(text("#descWish", (200, 150), "今日大宝箱已开启，可许愿选择明日奖励", 18, WHITE, anchor=(0, 0.5))),
        hidden(text("#lbTodayWish", (200, 122), "今日可许愿一次", 16, GREEN, anchor=(0, 0.5))),
        text("#lbBigWish", (200, 150), "完成全部小宝箱后可开启大宝箱", 18, WHITE, anchor=(0, 0.5)),
        hidden(text("#nexttime", (pw - 110, 150), "", 18, GOLD)),
    ] + big + [big_button])


def house():
    w, h = 820, 560
    pool = []
    for i in range(1, POOL + 1):
        col, row = (i - 1) % 6, (i - 1) // 6
        b = node("Button", "#btTreasure_%d" % i, (-300 + 110 * col, 130 - 100 * row), anchor=[0.5, 0.5],
                 size=[84, 84], ignoreContentSize=False, title="", children=[
                     panel("plate", (0, 0), (84, 84), (46, 56, 80), 255, zOrder=-1)])
        b["children"].append(slot("reward", (42, 46), amount_y=-30))
        b["children"].append(text("#imgSel", (70, 72), "✔", 22, GREEN))
        pool.append(b)
    chosen = []
    for j in range(1, CHOSEN + 1):
        b = node("Button", "#btBigTreasure_%d" % j, (-165 + 110 * (j - 1), -110), anchor=[0.5, 0.5], size=[84, 84],
                 ignoreContentSize=False, title="", children=[
                     panel("plate", (0, 0), (84, 84), (90, 80, 40), 255, zOrder=-1)])
        b["children"].append(slot("reward", (42, 46), amount_y=-30))
        chosen.append(b)
    write("nation_season_house_choose", (w, h), [
        panel("#lyTouch", (-w // 2, -h // 2), (w, h), (30, 34, 48), 250, touchEnabled=True),
        panel("titleBar", (-w // 2, h // 2 - 56), (w, 56), (70, 54, 30), 255),
        text("lbTitle", (0, h // 2 - 28), "宝藏屋", 26, GOLD),
        text("poolLabel", (0, 190), "选择4个奖励作为明日大宝箱的奖励", 18, GREY),
    ] + pool + [
        text("#selNum", (0, -40), "已选择{1}/{2}", 20, WHITE),
    ] + chosen + [
        button("#btRefresh", (-250, -220), "刷新", (150, 48)),
        text("#wishGold", (-250, -182), "{1}金币", 16, GOLD),
        button("#btWish", (250, -220), "许愿", (150, 48), (60, 110, 70)),
        button("#btClose", (w // 2 - 30, h // 2 - 28), "X", (48, 44), (120, 50, 50)),
    ])


def hero_panel(i, x):
    return panel("#lyHero_%d" % i, (x, 180), (210, 230), (40, 46, 62), 255, children=[
        panel("#lyIcon", (65, 140), (80, 80), (60, 70, 96), 255, touchEnabled=True, children=[
            node("Node", "#ndIcon", (40, 40), scale=0.8)]),
        text("#lbHeroName", (105, 122), "", 20, GOLD),
        text("#lbTimes", (105, 98), "需要次数：{1}", 16, WHITE),
        bar("#pgExp", (105, 72), 170),
        text("#lbExp", (105, 72), "{1}/{2}", 14, WHITE),
        button("#btGetHero", (105, 30), "领取", (120, 42), (60, 110, 70)),
        text("#already", (105, 30), "已领取", 20, GREEN),
        text("#notRewarded1", (105, 40), "未达成", 18, GREY),
        text("#notRewarded2", (105, 16), "继续加油", 14, GREY),
    ])


def orange():
    pw, ph = PAGE
    write_doc("activity/activity_orange", PAGE, [
        text("title", (pw // 2, ph - 22), "限时英雄", 24, GOLD),
        text("#openingPanel", (pw // 2, ph - 50), "活动进行中", 18, GREEN),
        text("#overPanel", (pw // 2, ph - 50), "活动已结束，排名奖励结算中", 18, RED),
        text("startLabel", (20, ph - 78), "开始：", 16, GREY, anchor=(0, 0.5)),
        text("#lbStarttime", (70, ph - 78), "", 16, WHITE, anchor=(0, 0.5)),
        text("endLabel", (270, ph - 78), "结束：", 16, GREY, anchor=(0, 0.5)),
        text("#lbEndtime", (320, ph - 78), "", 16, WHITE, anchor=(0, 0.5)),
        panel("#lyCurrent", (20, 180), (200, 230), (60, 46, 40), 255, touchEnabled=True, children=[
            node("Node", "#ndCurrentImage", (100, 125), scale=0.9),
            text("#lbCurrentName", (100, 18), "", 20, GOLD),
        ]),
        hero_panel(1, 230),
        hero_panel(2, 450),
        button("#btTarven", (pw - 55, 400), "酒馆", (90, 44)),
        text("rankHead", (180, 166), "排行", 18, GOLD),
        panel("#tvRank", (20, 36), (320, 118), (14, 16, 24), 255),
        text("myRankLabel", (20, 20), "我的排名：", 16, GREY, anchor=(0, 0.5)),
        text("#lbRank", (110, 20), "无", 16, GOLD, anchor=(0, 0.5)),
        text("myScoreLabel", (190, 20), "积分：", 16, GREY, anchor=(0, 0.5)),
        text("#lbScore", (240, 20), "无", 16, GOLD, anchor=(0, 0.5)),
        text("tierHead", (550, 166), "排名奖励", 18, GOLD),
        panel("#tvReward", (360, 14), (390, 140), (14, 16, 24), 255),
    ])
    write_doc("activity/activity_orange_node", (320, 20), [
        text("#rank", (30, 10), "", 14, GOLD),
        text("#name", (150, 10), "", 14, WHITE),
        text("#score", (270, 10), "", 14, GREEN),
    ])
    tier = [slot("#rwd_%d" % k, (45 + 70 * (k - 1), 58), "#itemQuality", amount_y=-30) for k in range(1, TIER_SLOTS + 1)]
    for k, s in enumerate(tier, start=1):
        s["children"][0]["name"] = "#itemQuality_%d" % k
        s["children"][1]["name"] = "#ndIcon_%d" % k
        s["children"][2]["name"] = "#lbAmt_%d" % k
        s["name"] = "rwd_%d" % k
    write_doc("activity/activity_orange_node_1", (160, 140), [
        panel("plate", (4, 4), (152, 132), (46, 56, 80), 255),
        text("#lbRank", (80, 114), "第{1}名", 18, GOLD),
    ] + tier)


def treasure_skeleton():
    out = os.path.join(RES, "skeleton", "ui", "wartreasure")
    os.makedirs(out, exist_ok=True)
    w = h = 32
    rows = [b"".join(bytes([255, 230, 120, 200] if abs(x - 15.5) + abs(y - 15.5) < 14 else [0, 0, 0, 0])
                     for x in range(w)) for y in range(h)]
    write_png(os.path.join(out, "skeleton.png"), w, h, rows)
    atlas(os.path.join(out, "skeleton.atlas"), w, h, [("glow", 0, 0, w, h)])
    sk = {
        "skeleton": {"hash": "wartreasure", "width": w, "height": h},
        "bones": [{"name": "root"}, {"name": "glow", "parent": "root"}],
        "slots": [{"name": "glow", "bone": "glow", "attachment": "glow"}],
        "skins": {"default": {"glow": {"glow": {"width": w, "height": h}}}},
        "animations": {"animation": {"bones": {"glow": {"rotate": [
            {"time": 0, "angle": 0}, {"time": 0.5, "angle": 180}, {"time": 1, "angle": 360}]}}}},
    }
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(sk, f, indent=1)
        f.write("\n")


def featured_images(ids):
    out = os.path.join(RES, "icon", "activity")
    os.makedirs(out, exist_ok=True)
    w, h = 160, 180
    for n, hero in enumerate(ids):
        shade = 90 + 18 * n
        rows = [b"".join(bytes([shade, 70, 150 - n * 8, 255] if (x - 80) ** 2 / 60 ** 2 + (y - 90) ** 2 / 80 ** 2 < 1
                               else [40, 30, 30, 255]) for x in range(w)) for y in range(h)]
        write_png(os.path.join(out, "%d.png" % hero), w, h, rows)


def heads(ids):
    """Round placeholder heads for the event heroes that have none."""
    out = os.path.join(RES, "icon", "head")
    w = h = 80
    for hero in ids:
        path = os.path.join(out, "%d.png" % hero)
        if os.path.exists(path):
            continue
        tint = (hero * 37) % 120
        rows = [b"".join(bytes([120 + tint, 100, 200 - tint, 255] if (x - 39.5) ** 2 + (y - 39.5) ** 2 < 1500
                               else [0, 0, 0, 0]) for x in range(w)) for y in range(h)]
        write_png(path, w, h, rows)


def main():
    task_page()
    treasure_page()
    house()
    orange()
    treasure_skeleton()
    featured_images(SECOND_HEROES)
    heads(FIRST_HEROES + SECOND_HEROES)


if __name__ == "__main__":
    main()
