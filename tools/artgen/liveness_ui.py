#!/usr/bin/env python3
"""Writes the war activities page's layouts under res/ui/campaign_battle/:
the page map_active_info (the list area panelList) and its row
map_active_activity, 710 by 150 (icon, name, time, the reward icons, the
info button and the running and waiting marks). Icons are placeholder
art. The files are committed; this runs again only when the layouts
change."""

from citybattle_result import button, node, panel, slot, text
from war_season import GOLD, GREEN, GREY, PAGE, WHITE, write

REWARDS = 4


def page():
    pw, ph = PAGE
    write("map_active_info", PAGE, [
        text("title", (pw // 2, ph - 22), "战争活动", 24, GOLD),
        panel("#panelList", (30, 10), (710, ph - 50), (22, 26, 38), 255),
    ])


def row():
    slots = []
    for i in range(1, REWARDS + 1):
        s = slot("#panel_%d" % i, (420 + 64 * (i - 1), 46), quality="frame", amount_y=-26)
        s["children"][1]["name"] = "#ndItem"
        s["children"][2]["name"] = "#lbamount"
        s["scale"] = 0.8
        slots.append(s)
    write("map_active_activity", (710, 150), [
        panel("plate", (4, 4), (702, 142), (46, 56, 80), 255),
        node("Node", "#ndimgicon", (70, 75)),
        text("#actvityName", (140, 112), "{1}", 24, WHITE, anchor=(0, 0.5)),
        text("#activityTime", (140, 78), "时间：{1}", 18, GREY, anchor=(0, 0.5)),
        text("rewardLabel", (360, 46), "奖励", 18, GREY),
        button("#btnInfo", (580, 112), "说明", (80, 36)),
        text("#isOpen", (640, 75), "进行中", 22, GREEN),
        text("#notOpen", (640, 75), "未开始", 22, GREY),
    ] + slots)


def main():
    page()
    row()


if __name__ == "__main__":
    main()
