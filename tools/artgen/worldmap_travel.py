#!/usr/bin/env python3
"""Writes the layouts of travel and story on the world map: the transfer
point's hint, the transfer list and its cell, the portal's hint, the hint of
story buildings, switches and simple buildings, the joiners popup and its
soldier cell, and the older transfer-dot hint. The files are committed; this
runs again only when they change."""

import os

from worldmap_explore import hint_panel as hint
from worldmap_guard import RES, button, layout, panel, text, write_json

WHITE, GOLD, GREEN, GREY = (240, 240, 240), (240, 196, 90), (120, 220, 120), (200, 200, 200)


def hint_transfer():
    return hint("hint_transfer", (300, 170), [
        text("title", (14, 138), "传送阵", 22, GOLD, tag=1),
        text("#labelOccupy", (200, 138), "已激活", 16, GREEN, tag=2),
        text("#labelInfo", (14, 96), "", 17, WHITE, tag=3),
        panel("#nodeAction", (14, 10), (272, 48), [
            button("#btnActive", (70, 24), (120, 40), "激活", "ui/city/btn_green.png"),
            button("#btnTransfer", (70, 24), (120, 40), "传送", "ui/city/btn_blue.png"),
            button("#btnGo", (200, 24), (120, 40), "前往", "ui/city/btn_blue.png"),
        ], tag=4),
    ])


def transfer_list():
    w, h = 420, 480
    return layout("map_transfer", (w, h), [
        panel("bg", (-w // 2, -h // 2), (w, h), colour=(24, 28, 40), opacity=245, touchEnabled=True),
        text("title", (0, h // 2 - 30), "传送", 24, GOLD, anchor=(0.5, 0.5)),
        panel("#nodeTableView", (-180, -h // 2 + 20), (360, 370)),
        button("#btClose", (w // 2 - 28, h // 2 - 28), (40, 40), "X", "ui/city/btn_red.png", 20),
    ])


def transfer_node():
    return layout("node_transfer", (360, 90), [
        panel("bg", (4, 4), (352, 82), colour=(50, 60, 86), opacity=255),
        text("#labelName", (20, 62), "{1}", 20, GOLD, anchor=(0, 0.5)),
        text("#labelDiscovery", (20, 34), "{1}", 16, WHITE, anchor=(0, 0.5)),
        dict(type="LoadingBar", name="#barDiscovery", image="ui/city/bar_fill.png", position=[220, 20],
             anchor=[0.5, 0.5], size=[240, 10], scale9=True, percent=0),
        dict(type="ImageView", name="#sprSelf", image="ui/bag/star.png", position=[330, 62]),
    ])


def hint_portal():
    return hint("hint_portal", (300, 150), [
        text("title", (14, 118), "传送门", 22, GOLD, tag=1),
        text("#labelInfo", (14, 78), "", 17, WHITE, areaSize=[272, 44], tag=2),
        panel("#nodeAction", (14, 10), (272, 48), [
            button("#btnTransfer", (70, 24), (120, 40), "进入", "ui/city/btn_blue.png"),
            button("#btnGo", (200, 24), (120, 40), "前往", "ui/city/btn_blue.png"),
        ], tag=3),
    ])


def hint_simple_building():
    return hint("hint_simple_building", (300, 170), [
        text("#labelTitle", (14, 138), "", 22, GOLD, tag=1),
        text("#labelInfo", (14, 92), "", 17, WHITE, areaSize=[272, 44], tag=2),
        panel("#nodeAction", (14, 10), (272, 48), [
            button("#btnOccupy", (70, 24), (120, 40), "拜访", "ui/city/btn_green.png"),
            button("#btnGo", (200, 24), (120, 40), "前往", "ui/city/btn_blue.png"),
        ], tag=3),
    ])


def hint_transfer_dot():
    return hint("hint_transfer_dot", (300, 150), [
        text("#labelTitle", (14, 118), "", 22, GOLD, tag=1),
        text("#labelInfo", (14, 78), "", 17, WHITE, areaSize=[272, 44], tag=2),
        panel("actions", (14, 10), (272, 48), [
            button("#btnTransfer", (70, 24), (120, 40), "传送", "ui/city/btn_blue.png")], tag=3),
    ])


def join():
    w, h = 640, 320
    return layout("map_join", (w, h), [
        panel("#lyTouch", (-w // 2, -h // 2), (w, h), touchEnabled=True),
        panel("bg", (-w // 2, -h // 2), (w, h), colour=(24, 28, 40), opacity=245),
        text("#title", (0, 120), "", 24, GOLD, anchor=(0.5, 0.5)),
        dict(type="Node", name="#ndItem", position=[0, 0]),
        dict(type="Node", name="#ndItemSpace", position=[116, 0]),
        text("tip", (0, -120), "点击任意位置关闭", 16, GREY, anchor=(0.5, 0.5)),
        button("#btnClose", (w // 2 - 28, h // 2 - 28), (40, 40), "X", "ui/city/btn_red.png", 20),
    ])


def join_node():
    stars = [dict(type="ImageView", name="#nodeStar_%d" % i, image="ui/bag/star.png", position=[-24 + 24 * (i - 1), 50])
             for i in range(1, 4)]
    return layout("map_join_node", (110, 150), [
        dict(type="Layout", name="#bgContainer", position=[-50, -50], size=[100, 100], touchEnabled=True,
             backgroundColourType="solid", backgroundColour=[60, 70, 96], backgroundOpacity=255),
        dict(type="Node", name="#iconNode", position=[0, 0], scale=0.8),
        text("#soldierLevel", (-44, 36), "{1}", 15, WHITE, anchor=(0, 0.5), outline=[0, 0, 0]),
        text("#lbSubLevel", (-44, 18), "{1}", 13, GREY, anchor=(0, 0.5), outline=[0, 0, 0]),
        text("#labelAmount", (0, -66), "{1} x{2}", 16, WHITE, anchor=(0.5, 0.5)),
        dict(type="ImageView", name="#sprDot", image="ui/bag/frame.png", position=[44, 44]),
        dict(type="ImageView", name="#sprNew", image="ui/bag/new.png", position=[30, 40]),
    ] + stars)


if __name__ == "__main__":
    ui = os.path.join(RES, "ui", "worldmap")
    write_json(os.path.join(ui, "hint_transfer.json"), hint_transfer())
    write_json(os.path.join(ui, "map_transfer.json"), transfer_list())
    write_json(os.path.join(ui, "node_transfer.json"), transfer_node())
    write_json(os.path.join(ui, "hint_portal.json"), hint_portal())
    write_json(os.path.join(ui, "hint_simple_building.json"), hint_simple_building())
    write_json(os.path.join(ui, "hint_transfer_dot.json"), hint_transfer_dot())
    write_json(os.path.join(ui, "map_join.json"), join())
    write_json(os.path.join(ui, "map_join_node.json"), join_node())
