#!/usr/bin/env python3
"""Writes the top-up store's and the reward list popup's layouts (the store
res/ui/purchase/purchase_card and its cell purchase_node_card with both
panels, the popup res/ui/activity/activity_get and its entry
activity_get_node) and the pack pictures res/icon/purchase/<resid>.png of
the shipped payment templates: a heap of gems growing with the pack. The
files are committed; this runs again only when the art changes."""

import json
import os

from city import Canvas, shade
from city_upgrade_ui import image, node, panel, text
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
    pictures()


if __name__ == "__main__":
    main()
