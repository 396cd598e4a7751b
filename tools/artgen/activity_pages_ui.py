#!/usr/bin/env python3
"""Writes the layouts of four event pages: the seven-day aims with their
quest row (res/ui/activity/activity_aim, activity_aim_node), the prize
wheel with its ring of 14 slots, the chest bar and its chest holder with
the "shake" timeline (activity_indiana, activity_indiana_node), the
gift-card exchange (activity_card_jingdong) and the gift-code page
(activity_code). The chest popup reuses the world map's treasure layouts.
The files are committed; this runs again only when the art changes."""

import json
import os

from activity_ui import GOLD, GREY, PAGE_H, PAGE_W, RES, WHITE, item_cell, page_title, write_layout
from city_upgrade_ui import button, image, node, panel, text

GREEN = [40, 238, 40]

AIM_ROW_W, AIM_ROW_H = 655, 66


def aim():
    children = [
        page_title("七日目标"),
        text("#lastTime", PAGE_W // 2, PAGE_H - 70, "本日剩余时间：{1}", 22, WHITE),
        panel("listBg", (PAGE_W - AIM_ROW_W) // 2 - 8, 16, AIM_ROW_W + 16, PAGE_H - 112, [30, 36, 52]),
        panel("#aimTableView", (PAGE_W - AIM_ROW_W) // 2, 24, AIM_ROW_W, PAGE_H - 128, [0, 0, 0], 0),
    ]
    write_layout("activity/activity_aim", [PAGE_W, PAGE_H], node("activity_aim", children=children))
    row = [
        panel("plate", 2, 2, AIM_ROW_W - 4, AIM_ROW_H - 4, [46, 56, 80]),
        text("#name", 14, 48, "", 20, WHITE, anchor=(0, 0.5)),
        text("#finishDesc", 14, 48, "({1}/{2})", 20, GREEN, anchor=(0, 0.5)),
        text("#notFinishDesc", 14, 48, "({1}/{2})", 20, [255, 90, 80], anchor=(0, 0.5)),
        node("#ndIcon", 14, 18, scale=0.7),
        button("#btnGetReward", AIM_ROW_W - 76, AIM_ROW_H // 2, 120, 46, "领 取", "btn_green", 20),
        text("#text4", AIM_ROW_W - 76, AIM_ROW_H // 2, "已领取", 20, GREY),
    ]
    write_layout("activity/activity_aim_node", [AIM_ROW_W, AIM_ROW_H], node("activity_aim_node", children=row))


# The ring: five slots along the top, two down the right, five along the
# bottom and two up the left, clockwise from the top left.
RING_X0, RING_Y0, RING_STEP = 70, 160, 92


def ring_positions():
    top = RING_Y0 + 3 * RING_STEP
    right = RING_X0 + 4 * RING_STEP
    spots = [(RING_X0 + k * RING_STEP, top) for k in range(5)]
    spots += [(right, top - k * RING_STEP) for k in (1, 2)]
    spots += [(right - k * RING_STEP, RING_Y0) for k in range(5)]
    spots += [(RING_X0, RING_Y0 + k * RING_STEP) for k in (1, 2)]
    return spots


def slot(i, x, y):
    return node("#slot_%d" % i, x, y, children=[
        panel("#highlight", -44, -44, 88, 88, [250, 210, 90], 230),
        node("cell", 0, 0, scale=0.8, children=item_cell()),
    ])


BAR_X, BAR_Y, BAR_W = 80, 58, 680


def indiana():
    centre_x = RING_X0 + 2 * RING_STEP
    centre_y = RING_Y0 + RING_STEP * 3 // 2
    right = 640
    children = [
        text("#lbActivityTime", PAGE_W // 2, PAGE_H - 22, "活动时间：{1}", 20, GOLD),
        panel("ringBg", RING_X0 - 52, RING_Y0 - 52, 4 * RING_STEP + 104, 3 * RING_STEP + 104, [30, 36, 52]),
    ] + [slot(i + 1, x, y) for i, (x, y) in enumerate(ring_positions())] + [
        text("ringTitle", centre_x, centre_y + 40, "夺宝奇兵", 30, GOLD),
        text("#sumTimes", centre_x, centre_y, "累计夺宝：{1}次", 20, WHITE),
        text("#lbTodayTimes", centre_x, centre_y - 34, "今日次数：{1}/{2}", 20, GREEN),
        panel("sideBg", right - 150, RING_Y0 - 52, 300, 3 * RING_STEP + 104, [30, 36, 52]),
        text("#lbFreeTimeDesc", right, 430, "免费倒计时", 20, GREY),
        text("#lbFreeTime", right, 400, "{1}", 24, WHITE),
        text("#lbFreeDesc", right, 370, "今日可免费夺宝一次", 18, GREY),
        button("#btChou", right, 320, 200, 56, "夺宝一次", "btn_gold", 22),
        node("costOne", right, 276, children=[
            image("gemOne", -34, 0, "res/icon/currency/gold.png", scale=0.4),
            text("#lbCost", -12, 0, "{1}", 22, WHITE, anchor=(0, 0.5)),
        ]),
        text("#lbCostFree", right, 276, "本次免费", 22, GREEN),
        button("#btTenChou", right, 200, 200, 56, "夺宝十次", "btn_blue", 22),
        node("costTen", right, 156, children=[
            image("gemTen", -34, 0, "res/icon/currency/gold.png", scale=0.4),
            text("#lbTenCost", -12, 0, "{1}", 22, WHITE, anchor=(0, 0.5)),
        ]),
        panel("barBg", BAR_X - 4, BAR_Y - 12, BAR_W + 8, 24, [20, 24, 34]),
        {"type": "LoadingBar", "name": "#pgLiveness", "position": [BAR_X, BAR_Y], "image": "ui/city/bar_fill.png",
         "percent": 0, "scale9": True, "capInsets": [2, 2, 4, 4], "ignoreContentSize": False,
         "size": [BAR_W, 20], "anchor": [0, 0.5]},
    ] + [node("#boxView_%d" % i, BAR_X + BAR_W * i // 4, BAR_Y) for i in range(1, 5)]
    write_layout("activity/activity_indiana", [PAGE_W, PAGE_H], node("activity_indiana", children=children))

    holder = {"version": 1, "size": [80, 90], "root": node("activity_indiana_node", children=[
        node("#ndGray", 0, 30, children=[
            image("#box", 0, 0, "res/worldmap/treasure/box1.png", touchEnabled=True, size=[64, 56],
                  ignoreContentSize=False),
            image("#boxTaken", 0, 0, "res/worldmap/treasure/box3.png", size=[64, 56], ignoreContentSize=False),
        ]),
        text("#lbTaken", 0, 30, "已领取", 16, GREEN, outline=[0, 0, 0], outlineWidth=2),
        text("#lbLivValue", 0, -26, "{1}", 18, WHITE),
    ]), "timeline": {
        "frameRate": 60, "duration": 40,
        "animations": [{"name": "shake", "start": 0, "end": 40}],
        "tracks": [{"node": "#ndGray", "property": "rotation", "keys": [
            {"frame": 0, "value": 0}, {"frame": 10, "value": 10}, {"frame": 20, "value": 0},
            {"frame": 30, "value": -10}, {"frame": 40, "value": 0}]}],
    }}
    with open(os.path.join(RES, "ui", "activity", "activity_indiana_node.json"), "w", encoding="utf-8") as f:
        json.dump(holder, f, ensure_ascii=False, indent=1)
        f.write("\n")


PIECE_ICONS = [2101, 2102, 2103, 3001]


def card_jingdong():
    children = [
        page_title("京东卡兑换"),
        text("lead", PAGE_W // 2, PAGE_H - 70, "收集四种碎片各一个，即可兑换京东卡一张", 22, WHITE),
        panel("pieceBg", 70, 230, PAGE_W - 140, 190, [30, 36, 52]),
    ]
    for i, icon in enumerate(PIECE_ICONS, start=1):
        x = 70 + (PAGE_W - 140) * (2 * i - 1) // 8
        children.append(node("piece_%d" % i, x, 340, children=[
            image("frame", 0, 0, "res/ui/bag/item_frame.png"),
            image("icon", 0, 0, "res/icon/item/%d.png" % icon, scale=0.9),
            panel("#mask_%d" % i, -44, -44, 88, 88, [0, 0, 0], 170),
            text("#lbCostNum_%d" % i, 0, -70, "0", 22, GOLD),
        ]))
    children += [
        text("#lbTime_1", PAGE_W // 2, 190, "收集时间：{1} - {2}", 20, WHITE),
        text("#lbTime_2", PAGE_W // 2, 156, "兑换截止：{1}", 20, GOLD),
        button("#btLingqu", PAGE_W // 2, 80, 200, 60, "兑 换", "btn_gold", 24),
    ]
    write_layout("activity/activity_card_jingdong", [PAGE_W, PAGE_H],
                 node("activity_card_jingdong", children=children))


def code():
    w, h = 520, 52
    x, y = (PAGE_W - w) // 2, PAGE_H // 2 + 40
    children = [
        page_title("礼品兑换"),
        text("lead", PAGE_W // 2, PAGE_H - 90, "请输入兑换码领取礼包", 22, WHITE),
        panel("editBg", x - 6, y - h // 2 - 4, w + 12, h + 8, [22, 26, 36]),
        {"type": "EditBox", "name": "#editTalk", "anchor": [0, 0.5], "position": [x, y], "size": [w, h],
         "fontSize": 24, "placeholder": "点击输入兑换码", "inputMode": "singleLine", "returnType": "send"},
        button("#btJoin", PAGE_W // 2, y - 110, 200, 60, "兑 换", "btn_gold", 24),
        text("hint", PAGE_W // 2, 80, "每个兑换码只能使用一次", 18, GREY),
    ]
    write_layout("activity/activity_code", [PAGE_W, PAGE_H], node("activity_code", children=children))


def main():
    aim()
    indiana()
    card_jingdong()
    code()


if __name__ == "__main__":
    main()
