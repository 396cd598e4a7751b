#!/usr/bin/env python3
"""Writes the base-city transfer dialog,
res/ui/campaign_battle/nation/holycity_transfer: a dialog of 640 x 400
centred on its origin with two city cards city_1 (the base city) and
city_2 (the target), each with ndIcon, cityName and the resource line
lyRes; between them an arrow; under them the cooldown line (the icon
ndIcon and the count-down lbTime) or the title lbTitle; btTrans and
btClose at the bottom.

Everything is fixed data; the file is committed and this runs again only
when it changes."""

from citybattle_result import button, node, panel, text
from warmap_scene import write

GOLD = (255, 214, 60)
GREY = (200, 200, 200)


def card(k, x):
    return dict(panel("#city_%d" % k, (x - 110, -40), (220, 190), (40, 48, 68), 255), children=[
        node("ImageView", "#ndIcon", (110, 110), anchor=[0.5, 0.5], image="", size=[96, 96],
             ignoreContentSize=False),
        text("#cityName", (110, 34), "{1} Lv.{2}", 18, GOLD),
        dict(panel("#lyRes", (10, 4), (200, 20), (24, 28, 40), 255), children=[
            text("resText", (100, 10), "", 14, GREY),
        ]),
    ])


def dialog():
    write("nation/holycity_transfer", (640, 400), [
        panel("bg", (-320, -200), (640, 400), (24, 28, 40), 255),
        panel("titleBg", (-320, 150), (640, 50), (44, 52, 74), 255),
        text("title", (0, 175), "转移驻地", 24, GOLD),
        card(1, -170),
        card(2, 170),
        text("arrow", (0, 55), ">>>", 26, GOLD),
        text("#lbTitle", (0, -75), "转移后，新的城市将成为你的驻地", 18, GREY),
        node("ImageView", "#ndIcon", (-90, -75), anchor=[0.5, 0.5], image="", size=[28, 28],
             ignoreContentSize=False),
        text("#lbTime", (10, -75), "冷却中 {1}", 18, (250, 200, 120)),
        button("#btClose", (-110, -150), "取 消", (160, 52), (90, 96, 110)),
        button("#btTrans", (110, -150), "转 移", (160, 52), (170, 70, 50)),
    ])


if __name__ == "__main__":
    dialog()
