#!/usr/bin/env python3
"""Writes the war-map scene's layouts under res/ui/campaign_battle/: the
scene map_main (map and HUD holders, season panel with its notice lines,
season and minimap buttons, two leave buttons, five team slots, the
assemble button, the marked-city pointer and the corners of its outline),
the army marker nation/nation_army_node (three figure slots, touch area,
hint, count-down), the army list side bar map_sidehero (timeline
"pullout"/"pushin") with its cell map_main_heroicon, and the side bar
map_sidebar with its raid page map_sidebar_battle and cell
map_sidebar_battle_node. Placeholder art; the files are committed and this
runs again only when the layouts change."""

import json
import os

from citybattle_result import button, node, panel, text

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "campaign_battle")
W, H = 1136, 640
GOLD = (255, 214, 60)
GREY = (200, 200, 200)
RED = (234, 80, 60)
SLOTS = 5


def write(name, size, children, timeline=None):
    doc = {"version": 1, "size": list(size), "root": node("Node", os.path.basename(name), children=children)}
    if timeline:
        doc["timeline"] = timeline
    path = os.path.join(RES, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def team_slot(k):
    # Far enough apart that the bubbles above them never run into one strip.
    x = 300 + 130 * (k - 1)
    return node("Node", "#ndTeam_%d" % k, (x, 205), children=[
        panel("#lyBg", (-40, -40), (80, 80), (34, 40, 56), 230, touchEnabled=True),
        panel("#heroBg", (-34, -30), (68, 64), (70, 86, 120), 255),
        node("Node", "#ndIcon", (0, 2), scale=0.6),
        dict(panel("#selected", (-42, -42), (84, 84), (255, 214, 60), 90), visible=False),
        panel("#bgTime", (-40, -40), (80, 18), (10, 12, 18), 220, children=[
            text("#lbTime", (40, 9), "{1}", 14),
        ]),
        node("ImageView", "#imgTimeStatus", (-28, 30), anchor=[0.5, 0.5], image="", size=[18, 18],
             ignoreContentSize=False),
        text("#lbTimeStatus", (6, 30), "", 14, GOLD),
        # The bubble grows round its text from this margin. Opaque: the map's
        # plates and markers pass under the bar and must not read through.
        dict(panel("#lyTips", (-8, 44), (16, 10), (250, 246, 230), 255, touchEnabled=True, children=[
            text("#lbTips", (8, 5), "", 14, (40, 34, 20)),
        ]), visible=False),
    ])


def map_main():
    season = node("Node", "#ndSeasonInfo", (568, 490), children=[
        panel("seasonBg", (-210, -17), (420, 34), (16, 20, 30), 200),
        node("Node", "#ndAutoSwitch", (0, 0), children=[
            text("#seasonInfo", (0, 0), "{1}", 18, GOLD),
            text("#lbWarDesc_1", (0, 0), "怪物正在围攻我国城市，快去支援", 18, RED),
            text("#lbWarDesc_2", (0, 0), "失落之城已开启，快去争夺", 18, RED),
            text("#lbWarDesc_3", (0, 0), "双倍疲劳时段，出征请谨慎", 18, RED),
        ]),
    ])
    pointer = node("Node", "#playerPointer", (568, 320), visible=False, children=[
        node("Node", "#pointerAnchor", children=[
            node("ImageView", "arrow", (0, -34), anchor=[0.5, 0.5], image="", size=[20, 20],
                 ignoreContentSize=False),
        ]),
        node("Button", "#btnPointer", anchor=[0.5, 0.5], size=[52, 52], ignoreContentSize=False, title="",
             children=[
                 panel("#btnPointerRed", (0, 0), (52, 52), (190, 50, 40), 255),
                 panel("#btnPointerBlue", (0, 0), (52, 52), (50, 90, 190), 255),
             ]),
    ])
    # Marked to overlap (the key right after the name): it points at a city
    # and may stand over any part of the HUD.
    pointer = dict(list(pointer.items())[:2] + [("overlap", True)] + list(pointer.items())[2:])
    routes = [node("Node", "#route_%d" % (k + 1), p) for k, p in
              enumerate([(70, 140), (1066, 140), (1066, 550), (70, 550)])]
    write("map_main", (W, H), [
        node("Node", "#nodeMap"),
        node("Node", "#nodeSideBar", (W, 320)),
        node("Node", "#nodeUi", zOrder=2),
        dict(season, zOrder=3),
        dict(button("#btSeason", (1090, 380), "赛季", (72, 56), (110, 80, 40)), zOrder=3, children=[
            panel("plate", (0, 0), (72, 56), (110, 80, 40), 255, zOrder=-1),
            dict(panel("imgDot", (60, 44), (14, 14), (230, 40, 30), 255), visible=False),
        ]),
        dict(button("#btMinimap", (1090, 310), "小地图", (72, 56), (60, 80, 110)), zOrder=3),
        dict(button("#btnEnterCity", (1090, 48), "回城", (80, 72), (70, 110, 70)), zOrder=3),
        dict(button("#btOutCity", (1001, 48), "世界", (78, 72), (70, 90, 130)), zOrder=3),
        node("Node", "#ndTeamRoot", zOrder=3, children=[team_slot(k) for k in range(1, SLOTS + 1)]),
        # The assemble button and the pointer stay while the minimap is open:
        # under nodeUi, and the button clear of the minimap's right edge.
        node("Node", "#btOrders", (998, 150), zOrder=1, children=[
            button("#btAssemble", (0, 0), "集结", (68, 68), (150, 60, 40)),
            text("#lbAssemble", (0, -44), "{1}", 15, GOLD),
        ]),
        dict(pointer, zOrder=1),
    ] + routes)


def army_node():
    slots = [node("Node", "#ndArmy_%d" % k, p) for k, p in [(1, (0, 0)), (2, (-22, 14)), (3, (22, 14))]]
    write("nation/nation_army_node", (65, 75), [
        panel("#lyBg", (-32, -10), (65, 75), (255, 255, 255), 0, touchEnabled=True),
    ] + slots + [
        dict(panel("#lyHint", (-90, 70), (180, 48), (16, 20, 30), 210, children=[
            text("#lbName", (90, 34), "{1}·{2}", 15, GOLD),
            text("#lbToCityName", (90, 13), "前往 {1}", 14),
        ]), visible=False),
        panel("#timeBg", (-40, -30), (80, 18), (10, 12, 18), 200),
        text("#lbArmyAmt", (0, -21), "", 14),
        text("#lbTime", (0, -21), "{1}", 14),
    ])


def slide(node_name, x_out, x_in):
    return {
        "frameRate": 60, "duration": 30,
        "animations": [{"name": "pullout", "start": 0, "end": 15}, {"name": "pushin", "start": 15, "end": 30}],
        "tracks": [{"node": node_name, "property": "position", "keys": [
            {"frame": 0, "value": [x_in, 0], "ease": "quadOut"}, {"frame": 15, "value": [x_out, 0]},
            {"frame": 16, "value": [x_out, 0], "ease": "quadIn"}, {"frame": 30, "value": [x_in, 0]}]}],
    }


def side_hero():
    write("map_sidehero", (200, 420), [
        node("Node", "#panel", (0, 0), children=[
            panel("bg", (0, -210), (200, 420), (22, 26, 38), 230),
            panel("#lyList", (10, -200), (180, 360), (30, 34, 48), 255),
            button("#btClose", (170, 184), "X", (40, 36), (120, 50, 50)),
        ]),
    ], slide("#panel", -200, 0))
    write("map_main_heroicon", (180, 80), [
        panel("#lyBg", (0, 0), (176, 76), (40, 46, 62), 255),
        node("Node", "#ndIcon", (40, 40), scale=0.6),
        dict(panel("#selected", (0, 0), (176, 76), (255, 214, 60), 80), visible=False),
        text("#lbTime", (120, 40), "{1}", 16),
        text("#lbTimeStatus", (120, 18), "", 14, GREY),
        node("ImageView", "#imgTimeStatus", (86, 18), anchor=[0.5, 0.5], image="", size=[16, 16],
             ignoreContentSize=False),
    ])


def side_bar():
    tabs = []
    for k, title in [(1, "掠夺"), (2, "国战")]:
        tabs.append(node("Node", "#panelTab_%d" % k, (-262, 180 - 70 * (k - 1)), children=[
            button("#btTab", (0, 0), title, (44, 64), (70, 60, 40)),
            panel("#tabIcon", (-10, -10), (20, 20), (255, 214, 60), 255),
        ]))
    write("map_sidebar", (280, 520), [
        node("Node", "#panel", (0, 0), children=[
            panel("bg", (-240, -260), (240, 520), (22, 26, 38), 235),
            node("Node", "#nodePage", (-234, -254)),
            button("#btnPullOut", (-262, -200), ">", (40, 60), (60, 80, 110)),
            button("#btnPushIn", (-262, -270), "<", (40, 60), (60, 80, 110)),
        ] + tabs),
    ], slide("#panel", 0, 240))
    write("map_sidebar_battle", (228, 510), [
        text("#labelRematchTime", (114, 496), "{1}", 16, GOLD),
        node("Node", "#nodeTableView", (0, 0)),
    ])
    write("map_sidebar_battle_node", (228, 105), [
        panel("cellBg", (2, 2), (224, 101), (36, 42, 58), 255),
        node("Node", "#nodePlayerInfo", (0, 70), children=[
            text("#labelName", (14, 0), "{1} Lv.{2}", 18, anchor=(0, 0.5)),
        ]),
        node("Node", "#nodeRecord", (0, 32), children=[
            node("ImageView", "#iconRaid", (24, 0), anchor=[0.5, 0.5], image="", size=[24, 24],
                 ignoreContentSize=False),
            text("#labelRaid", (50, 0), "0", 16, anchor=(0, 0.5)),
            node("ImageView", "#iconWin", (124, 0), anchor=[0.5, 0.5], image="", size=[24, 24],
                 ignoreContentSize=False),
            text("#labelWin", (150, 0), "0", 16, anchor=(0, 0.5)),
        ]),
    ])


def main():
    map_main()
    army_node()
    side_hero()
    side_bar()


if __name__ == "__main__":
    main()
