#!/usr/bin/env python3
"""Writes the top-up store's and the reward list popup's layouts (the store
res/ui/purchase/purchase_card and its cell purchase_node_card with both
panels, the popup res/ui/activity/activity_get and its entry
activity_get_node), the event window with its pages (the recharge page
and its row, the growth plan with one panel per tier of
config/payment/paygrowplan, the month cards, the level-up offer popup,
the rebate notice and its rule popup) and the pack pictures
res/icon/purchase/<resid>.png of the shipped payment templates: a heap of
gems growing with the pack. The files are committed; this runs again only
when the art changes."""

import json
import os
import re

from city import Canvas, shade
from city_upgrade_ui import arrow_skeleton, button, image, node, panel, text
from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
RES = os.path.join(ROOT, "res")

WHITE = [255, 255, 255]
GOLD = [250, 210, 90]
GREY = [170, 170, 170]


def close_button(name, x, y):
    return {"type": "Button", "name": name, "anchor": [0.5, 0.5], "position": [x, y], "size": [52, 52],
            "ignoreContentSize": False,
            "children": [text("closeMark", 26, 26, "X", 30)]}


def write_layout(path, size, root):
    full = os.path.join(RES, "ui", path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump({"version": 1, "size": size, "root": root}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def store():
    """The popup, centred on its origin: title, balance, the list, close."""
    w, h = 420, 632
    children = [
        panel("bg", -w // 2, -h // 2, w, h, [34, 40, 56], 245),
        panel("titleBar", -w // 2, h // 2 - 64, w, 64, [120, 84, 30]),
        text("lbTitle", 0, h // 2 - 32, "充值", 30),
        panel("#currencygold", -110, h // 2 - 112, 220, 40, [20, 24, 34], 255, touchEnabled=True, children=[
            node("#cyType", 26, 20, scale=0.5),
            text("#cyValue", 56, 20, "{1}", 22, GOLD, anchor=(0, 0.5)),
        ]),
        panel("#tableView", -125, -h // 2 + 12, 250, 500, [26, 30, 44]),
        close_button("#btnClose", w // 2 - 30, h // 2 - 32),
    ]
    write_layout("purchase/purchase_card", [w, h], node("purchase_card", children=children))


def cell_panel(variant):
    plate = [46, 62, 96] if variant == 1 else [92, 56, 84]
    children = [
        panel("plate", 5, 5, 240, 240, plate),
        text("#title", 125, 228, "钻石礼包" if variant == 1 else "超值礼包", 18, WHITE),
        text("#lbTextA", 125, 206, "每天首次购买" if variant == 1 else "钻石与赠送", 16, GREY),
        node("#ndMiddle", 125, 150 if variant == 1 else 154),
        text("#moneyA", 125, 90, "0", 28, GOLD),
        text("#lbTextB", 125, 62, "", 16, WHITE),
        panel("priceBar", 25, 10, 200, 34, [60, 140, 70], children=[text("#moneyB", 100, 17, "¥0.00", 20, WHITE)]),
        panel("#double", 8, 196, 66, 44, [200, 50, 40], children=[
            text("#lbleftupTextA", 33, 30, "首充", 14, WHITE),
            text("#lbleftupTextB", 33, 12, "双倍", 16, GOLD),
        ]),
        panel("#ndCard", 160, 118, 86, 28, [30, 30, 30], 200, children=[
            node("#ndprice", 14, 14, scale=0.35),
            text("#directvalue", 54, 14, "+{1}", 14, WHITE),
        ]),
    ]
    if variant == 2:
        children[5:5] = [text("#goldamt", 75, 62, "0", 16, GOLD), text("#redamt", 175, 62, "0", 16, [240, 90, 80])]
    return panel("#panelcomp_%d" % variant, 0, 0, 250, 250, [0, 0, 0], 0, children=children)


def store_cell():
    write_layout("purchase/purchase_node_card", [250, 250],
                 node("purchase_node_card", children=[cell_panel(1), cell_panel(2)]))


def reward_popup():
    """Like the bag's reward popup, a little taller for four half-size rows."""
    w, h = 860, 480
    children = [
        panel("#lyTouch", -w // 2, -h // 2, w, h, [0, 0, 0], 0, touchEnabled=True),
        panel("bg", -w // 2, -h // 2, w, h, [34, 40, 56], 240),
        panel("titleBar", -w // 2, h // 2 - 70, w, 70, [120, 84, 30]),
        text("#lbSuccessTitle", 0, h // 2 - 35, "领取成功", 32, GOLD),
        node("#ndItem", 0, -40),
        node("#ndItemSpace", 130, -40),
        {"type": "Button", "name": "#btok", "anchor": [0.5, 0.5], "position": [0, -h // 2 + 40], "size": [180, 50],
         "ignoreContentSize": False, "title": "确定", "titleFontSize": 22, "titleColour": WHITE,
         "children": [panel("okPlate", 0, 0, 180, 50, [60, 140, 70])]},
        close_button("#btClose", w // 2 - 35, h // 2 - 35),
    ]
    write_layout("activity/activity_get", [w, h], node("activity_get", children=children))


def reward_entry():
    children = [
        {"type": "Layout", "name": "#lyBg", "position": [-50, -40], "size": [100, 100], "children": [
            image("#imgBg", 50, 50, "res/ui/bag/item_frame.png"),
            node("#ndIcon", 50, 50, scale=0.9),
            text("#lbAmt", 94, 4, "0", 20, anchor=(1, 0), outline=[0, 0, 0], outlineWidth=2),
        ]},
        text("#lbName", 0, -44, "", 20, anchor=(0.5, 1), areaSize=[124, 50], hAlign="center", vAlign="top"),
        node("#equipStar", 0, 46, children=[
            image("#star_1", -26, 0, "res/ui/bag/star.png"),
            image("#star_2", 0, 0, "res/ui/bag/star.png"),
            image("#star_3", 26, 0, "res/ui/bag/star.png"),
        ]),
        panel("#getIcon", -46, -6, 92, 30, [40, 150, 60], 230, children=[text("getText", 46, 15, "已领取", 18)]),
    ]
    write_layout("activity/activity_get_node", [110, 150], node("activity_get_node", children=children))


# The event window: centred on its origin, the tab list down the left, the
# pages' containers at the bottom left of the page area.
MAIN_W, MAIN_H = 1080, 600
PAGE_W, PAGE_H = 840, 540
PAGE_X, PAGE_Y = -MAIN_W // 2 + 220, -MAIN_H // 2 + 16
CONTAINERS = ["nodeSign", "nodeFirstblood", "nodedinner", "nodeMain", "nodeAim", "nodegrowup", "nodecard",
              "nodeCode", "nodenotice", "nodeRecharge", "nodeBigwheel", "nodeJingdongcard"]


def button_plate(name, x, y, w, h, title, colour, size=22):
    return {"type": "Button", "name": name, "anchor": [0.5, 0.5], "position": [x, y], "size": [w, h],
            "ignoreContentSize": False, "title": title, "titleFontSize": size, "titleColour": WHITE,
            "children": [panel("plate", 0, 0, w, h, colour)]}


def event_window():
    w, h = MAIN_W, MAIN_H
    children = [
        panel("bg", -w // 2, -h // 2, w, h, [34, 40, 56], 245),
        panel("tabBg", -w // 2 + 8, -h // 2 + 16, 204, h - 32, [24, 28, 40]),
        panel("#scrollViewTab", -w // 2 + 12, -h // 2 + 20, 196, h - 40, [0, 0, 0], 0),
        panel("pageBg", PAGE_X, PAGE_Y, PAGE_W, PAGE_H, [44, 52, 72]),
    ]
    children += [node("#" + c, PAGE_X, PAGE_Y) for c in CONTAINERS]
    children.append(close_button("#btnClose", w // 2 - 30, h // 2 - 30))
    write_layout("activity/activity_main", [w, h], node("activity_main", children=children))


def event_tab():
    children = [
        {"type": "Button", "name": "#btnTab", "anchor": [0.5, 0.5], "position": [98, 36], "size": [188, 64],
         "ignoreContentSize": False, "children": [panel("plate", 0, 0, 188, 64, [92, 70, 40])]},
        text("#activityName", 98, 36, "", 22, WHITE),
        panel("#dotAcitiviy", 168, 46, 16, 16, [230, 40, 40]),
    ]
    write_layout("activity/activity_main_tab", [196, 72], node("activity_main_tab", children=children))


def page_title(t):
    return text("title", PAGE_W // 2, PAGE_H - 28, t, 28, GOLD)


def item_cell(extra=()):
    return [
        image("#itemQuality", 0, 0, "res/ui/bag/item_frame.png"),
        node("#ndIcon", 0, 0, scale=0.9),
        text("#lbAmt", 44, -44, "0", 20, anchor=(1, 0), outline=[0, 0, 0], outlineWidth=2),
    ] + list(extra)


def checkin():
    children = [
        page_title("每日签到"),
        text("#skName", 24, PAGE_H - 72, "已签到：{1}次", 22, WHITE, anchor=(0, 0.5)),
        panel("listBg", 60, 16, 720, 420, [30, 36, 52]),
        panel("#tableView", 360, 20, 120, 412, [0, 0, 0], 0),
    ]
    write_layout("activity/activity_checkin", [PAGE_W, PAGE_H], node("activity_checkin", children=children))
    cell = item_cell([
        node("#equipStar", 0, 40, children=[
            image("#star_1", -26, 0, "res/ui/bag/star.png"),
            image("#star_2", 0, 0, "res/ui/bag/star.png"),
            image("#star_3", 26, 0, "res/ui/bag/star.png"),
        ]),
        panel("#getIcon", -46, -14, 92, 28, [40, 150, 60], 230, children=[text("getText", 46, 14, "已领取", 18)]),
    ])
    root = node("activity_checkin_node", children=[
        panel("#sprHighlight", 4, 4, 112, 112, [250, 210, 90], 200),
        node("cell", 60, 60, children=cell),
    ])
    write_layout("activity/activity_checkin_node", [120, 120], root)


def dinner():
    half = PAGE_W // 2
    children = [
        page_title("酒足饭饱"),
        panel("apBox", 20, 20, half - 30, PAGE_H - 80, [30, 36, 52], children=[
            text("apTitle", (half - 30) // 2, PAGE_H - 110, "定时体力", 24, GOLD),
            text("#rewardtime", (half - 30) // 2, PAGE_H - 150, "", 20, WHITE),
            text("#lbActpoint", (half - 30) // 2, 230, "0", 40, GOLD),
            button_plate("#btGet", (half - 30) // 2, 90, 180, 56, "领 取", [60, 140, 70]),
            text("#lbdesc", (half - 30) // 2, 40, "", 18, GREY),
        ]),
        panel("foodBox", half + 10, 20, half - 30, PAGE_H - 80, [30, 36, 52], children=[
            text("foodTitle", (half - 30) // 2, PAGE_H - 110, "在线美食", 24, GOLD),
            text("#dinnerTime", (half - 30) // 2, PAGE_H - 150, "整点在线时间：{1}", 20, WHITE),
            text("#dinnertimes", (half - 30) // 2, PAGE_H - 185, "每天可领取{1}次", 18, GREY),
            text("#food", (half - 30) // 2, 230, "粮食：{1}", 32, GOLD),
            text("#lbgettimes", (half - 30) // 2, 160, "已领取：{1}/{2}", 20, WHITE),
            button_plate("#btGetDinner", (half - 30) // 2, 90, 180, 56, "领 取", [60, 140, 70]),
        ]),
        node("#ndItem", half, PAGE_H // 2),
    ]
    write_layout("activity/activity_dinner", [PAGE_W, PAGE_H], node("activity_dinner", children=children))


def sales():
    children = [
        page_title("每日限购"),
        text("#giftName", PAGE_W // 2, PAGE_H - 72, "", 24, WHITE),
        panel("listBg", 20, 110, 540, 330, [30, 36, 52]),
        panel("#tableView", 237, 120, 105, 310, [0, 0, 0], 0),
        node("#ndItem", 290, 290),
        node("#nodeCanbuy", 0, 0, children=[
            text("oldLabel", 600, 420, "原价：", 20, GREY, anchor=(0, 0.5)),
            node("#costTypeNode", 680, 420, scale=0.4),
            text("#costValue", 710, 420, "0", 20, GREY, anchor=(0, 0.5)),
            text("newLabel", 600, 370, "现价：", 22, WHITE, anchor=(0, 0.5)),
            node("#needCostTypeNode", 680, 370, scale=0.4),
            text("#needCostValue", 710, 370, "0", 22, GOLD, anchor=(0, 0.5)),
            text("#discount", 700, 300, "{1}折", 30, [240, 90, 80]),
            button_plate("#btBug", 700, 200, 180, 56, "购 买", [60, 140, 70]),
        ]),
        node("#nodeSoldout", 0, 0, children=[text("soldout", 700, 300, "今日已售罄", 26, GREY)]),
        text("#lastTime", PAGE_W // 2, 60, "刷新倒计时：{1}", 22, WHITE),
    ]
    write_layout("activity/activity_sales", [PAGE_W, PAGE_H], node("activity_sales", children=children))
    cell = item_cell()
    root = node("activity_sales_node", children=[
        node("cell", 52, 66, children=cell, scale=0.8),
        node("#nodeskeleton", 52, 66),
        text("#lbName", 52, 12, "", 15, WHITE),
    ])
    write_layout("activity/activity_sales_node", [105, 110], root)


def firstblood():
    slots = [node("#ndReward_%d" % (i + 1), 170 + i * 150, 250) for i in range(4)]
    children = [
        page_title("首充活动"),
        text("lead", PAGE_W // 2, PAGE_H - 80, "首次充值任意金额即可领取以下奖励", 22, WHITE),
        panel("slotBg", 80, 170, PAGE_W - 160, 170, [30, 36, 52]),
    ] + slots + [
        node("#ndItem", PAGE_W // 2, 250),
        {"type": "Button", "name": "#btPurchase", "anchor": [0.5, 0.5], "position": [PAGE_W // 2, 90],
         "size": [200, 60], "ignoreContentSize": False,
         "children": [panel("plate", 0, 0, 200, 60, [200, 120, 40]), text("#lbdesc", 100, 30, "领 奖", 24, WHITE)]},
    ]
    write_layout("activity/activity_firstblood", [PAGE_W, PAGE_H], node("activity_firstblood", children=children))


RED = [240, 90, 80]
GREEN = [60, 140, 70]


def plate_button(name, x, y, w, h, label_name, label, colour, size=22):
    """A button whose caption is a bound text of its own."""
    return {"type": "Button", "name": name, "anchor": [0.5, 0.5], "position": [x, y], "size": [w, h],
            "ignoreContentSize": False,
            "children": [panel("plate", 0, 0, w, h, colour), text(label_name, w // 2, h // 2, label, size, WHITE)]}


def reward_slot(i, x, y):
    return node("#comReward_%d" % i, x, y, scale=0.7, children=item_cell([text("#lbName", 0, -56, "", 16, WHITE)]))


def recharge():
    children = [
        page_title("累计充值"),
        text("#lbTimeBegin", 56, PAGE_H - 70, "开始时间：{1}", 20, WHITE, anchor=(0, 0.5)),
        text("#lbTimeEnd", PAGE_W - 56, PAGE_H - 70, "结束时间：{1}", 20, WHITE, anchor=(1, 0.5)),
        panel("listBg", 52, 16, 736, 428, [30, 36, 52]),
        panel("#panellist", 56, 20, 728, 420, [0, 0, 0], 0),
    ]
    write_layout("activity/activity_recharge", [PAGE_W, PAGE_H], node("activity_recharge", children=children))
    row = [
        panel("rowBg", 4, 4, 720, 100, [46, 56, 80]),
        node("#titlepay", 18, 78),
        panel("barBg", 18, 18, 204, 26, [20, 24, 34]),
        {"type": "LoadingBar", "name": "#pgExp", "position": [120, 31], "image": "ui/city/bar_fill.png",
         "percent": 0, "scale9": True, "capInsets": [2, 2, 4, 4], "ignoreContentSize": False, "size": [200, 22],
         "anchor": [0.5, 0.5]},
        text("#lbExp", 120, 31, "{1}/{2}", 18, WHITE, outline=[0, 0, 0], outlineWidth=2),
    ] + [reward_slot(i + 1, 290 + i * 84, 54) for i in range(4)] + [
        panel("#imgHasGet", 596, 34, 108, 40, [40, 150, 60], 230, children=[text("hasText", 54, 20, "已领取", 20)]),
        plate_button("#btnGetReward", 650, 54, 120, 50, "getText", "领 取", GREEN),
        plate_button("#btnGoto", 650, 54, 120, 50, "gotoText", "前往充值", [200, 120, 40], 20),
    ]
    write_layout("activity/activity_recharge_node", [728, 108], node("activity_recharge_node", children=row))


def growth_tiers():
    path = os.path.join(ROOT, "config", "payment", "paygrowplan")
    with open(path, encoding="utf-8") as f:
        body = f.read()
    return [(int(lv), int(amt)) for lv, amt in re.findall(r"playerLv = (\d+), dropList = \{\{[^}]*amount = (\d+)", body)]


def growup():
    tiers = growth_tiers()
    cols, w, h = 4, 190, 170
    panels = []
    for i, (level, amount) in enumerate(tiers):
        x = 28 + (i % cols) * (w + 8)
        y = PAGE_H - 150 - (i // cols + 1) * (h + 8)
        panels.append(panel("#panelcomp_%d" % (i + 1), x, y, w, h, [30, 36, 52], children=[
            panel("#hightlight", 0, 0, w, h, [250, 210, 90], 90),
            text("level", w // 2, h - 22, "%d级可领" % level, 20, GOLD),
            node("reward", w // 2, 100, children=[image("frame", 0, 0, "res/ui/bag/item_frame.png", scale=0.6),
                                                  image("gem", 0, 0, "res/icon/purchase/1.png", scale=0.6)]),
            text("amount", w // 2, 56, "钻石×%d" % amount, 18, WHITE),
            plate_button("#bntget", w // 2, 22, 110, 36, "getText", "领 取", GREEN, 18),
            panel("#hasget", w // 2 - 50, 6, 100, 32, [40, 150, 60], 230, children=[text("hasText", 50, 16, "已领取", 18)]),
        ]))
    children = [
        page_title("成长计划"),
        text("lead", 40, PAGE_H - 80, "购买成长计划，等级达到即可领取大量钻石", 20, WHITE, anchor=(0, 0.5)),
        plate_button("#btPurchase", PAGE_W - 130, PAGE_H - 86, 180, 52, "#lbPurchase", "¥0.00", [200, 120, 40]),
    ] + panels
    write_layout("activity/activity_growup", [PAGE_W, PAGE_H], node("activity_growup", children=children))


def card():
    w, h = 256, 440
    panels = []
    for i in range(3):
        x = 24 + i * (w + 12)
        panels.append(panel("#panelcard_%d" % (i + 1), x, 24, w, h, [30, 36, 52], children=[
            text("cardName", w // 2, h - 30, ["月卡", "至尊月卡", "月卡"][i], 26, GOLD),
            text("#lbDayCurrency", w // 2, h - 80, "每日领取{1}钻石", 20, WHITE),
            text("#lbprice", w // 2, h - 130, "{1}", 40, GOLD),
            text("#directget", w // 2, h - 180, "立即获得{1}钻石", 18, WHITE),
            text("#lbMonthCurrency", w // 2, h - 215, "共计{1}钻石", 18, GREY),
            text("#lblastday", w // 2, h - 250, "剩余{1}天", 20, WHITE),
            text("#lbcost", w // 2, 118, "¥0.00", 22, WHITE),
            plate_button("#btPurchase", w // 2, 60, 170, 52, "buyText", "购 买", [200, 120, 40]),
            # An image button: greyed once today's take is made.
            button("#btGetReward", w // 2, 60, 170, 52, "领 取", "btn_green", 22),
        ]))
    children = [page_title("月卡会员")] + panels
    write_layout("activity/activity_card", [PAGE_W, PAGE_H], node("activity_card", children=children))


def pay_popup():
    w, h = 640, 420
    children = [
        panel("bg", -w // 2, -h // 2, w, h, [34, 40, 56], 245),
        panel("titleBar", -w // 2, h // 2 - 64, w, 64, [120, 84, 30]),
        text("title", 0, h // 2 - 32, "超值特惠", 28, GOLD),
        panel("#panelMonthCard", -w // 2 + 20, -h // 2 + 100, w - 40, h - 190, [30, 36, 52], children=[
            text("cardLead", (w - 40) // 2, h - 240, "购买月卡", 30, GOLD),
            text("cardText", (w - 40) // 2, h - 300, "每日领取钻石，行军速度提升50%", 20, WHITE),
        ]),
        panel("#panelGrowUp", -w // 2 + 20, -h // 2 + 100, w - 40, h - 190, [30, 36, 52], children=[
            text("growLead", (w - 40) // 2, h - 240, "成长计划", 30, GOLD),
            text("growText", (w - 40) // 2, h - 300, "等级越高，返还钻石越多", 20, WHITE),
        ]),
        button_plate("#btnGoto", 0, -h // 2 + 50, 200, 56, "前 往", GREEN),
        close_button("#btnClose", w // 2 - 30, h // 2 - 32),
    ]
    write_layout("activity/activity_pay", [w, h], node("activity_pay", children=children))


def notice():
    slots = [panel("#lyItem_%d" % (i + 1), 245 + (i - 1) * 210, 0, 190, 150, [30, 36, 52], anchor=[0.5, 0.5],
                   children=[text("#lbItem", 95, 75, t, 22, GOLD)])
             for i, t in enumerate(["月卡{1}天", "成长计划{1}个", "钻石{1}"])]
    children = [
        page_title("预充值返利"),
        text("lead", PAGE_W // 2, PAGE_H - 90, "预充值的玩家可在此领取返利", 22, WHITE),
        node("itemRow", (PAGE_W - 490) // 2, 300, children=slots),
        plate_button("#btRule", PAGE_W - 90, PAGE_H - 28, 120, 40, "ruleText", "规 则", [80, 90, 120], 18),
        plate_button("#btReward", PAGE_W // 2, 120, 200, 60, "rewardText", "领 取", GREEN, 24),
    ]
    write_layout("activity/activity_notice", [PAGE_W, PAGE_H], node("activity_notice", children=children))
    w, h = 560, 360
    rule = [
        panel("bg", -w // 2, -h // 2, w, h, [34, 40, 56], 245),
        panel("titleBar", -w // 2, h // 2 - 60, w, 60, [120, 84, 30]),
        text("title", 0, h // 2 - 30, "返利规则", 26, GOLD),
        text("rule", 0, -20, "活动开启前预充值的玩家，\n可在此一次领取全部返利：\n月卡按天数、成长计划按个数、\n钻石按充值档位返还。", 20,
             WHITE, areaSize=[480, 200], hAlign="left", vAlign="top"),
        close_button("#btClose", w // 2 - 30, h // 2 - 30),
    ]
    write_layout("activity/activity_notice_rule", [w, h], node("activity_notice_rule", children=rule))


def effect_skeleton():
    """The glow of the first reward slot: the small bouncing marker, its one
    animation named "Effect"."""
    arrow_skeleton("activity")
    path = os.path.join(RES, "skeleton", "ui", "activity", "skeleton.json")
    with open(path) as f:
        sk = json.load(f)
    sk["animations"] = {"Effect": sk["animations"]["animation"]}
    with open(path, "w") as f:
        json.dump(sk, f, indent=1)
        f.write("\n")


# The pack pictures by resid, the heap's size by the pack's place.
PACKS = {"1": 1, "2": 2, "3": 3, "4": 4, "5": 5, "6": 6, "7": 7, "8": 2, "9": 4, "102": 3, "103": 5}
GEM = (90, 200, 250, 255)


def gem(c, x, y, s, colour):
    for i in range(s):
        c.rect(x + s - i, y + i, 2 * i + 1, 1, colour)
        c.rect(x + s - i, y + 2 * s - i, 2 * i + 1, 1, shade(colour, 0.7))


def pack_picture(size):
    c = Canvas(80, 80)
    c.disc(39.5, 46, 30, (40, 60, 90, 160))
    spots = [(30, 40), (42, 44), (22, 50), (50, 52), (36, 54), (28, 30), (46, 30)]
    for i in range(size):
        x, y = spots[i]
        gem(c, x - 8, y - 8, 8, shade(GEM, 0.8 + 0.05 * i))
    return c


def pictures():
    for resid, size in PACKS.items():
        c = pack_picture(size)
        write_png(os.path.join(RES, "icon", "purchase", resid + ".png"), c.w, c.h, c.rows())


def main():
    store()
    store_cell()
    reward_popup()
    reward_entry()
    event_window()
    event_tab()
    checkin()
    dinner()
    sales()
    firstblood()
    recharge()
    growup()
    card()
    pay_popup()
    notice()
    effect_skeleton()
    pictures()


if __name__ == "__main__":
    main()
