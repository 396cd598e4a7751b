#!/usr/bin/env python3
"""Writes the layouts of the battle preparation dialogs under res/ui/combat/:
single_prepare (one own team against one enemy team, costs and buttons),
node_cost (a cost cell), team_select and team_select_node (the team picker
and its cards). Plain panels and texts over the shared button pictures.
The files are committed; this runs again only when the layouts change."""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "res", "ui", "combat")

BUTTON = "ui/soldier/btn_blue.png"
RED = "ui/soldier/btn_red.png"
GREEN = "ui/soldier/btn_green.png"


def panel(name, x, y, w, h, colour, **extra):
    node = {"type": "Layout", "name": name, "position": [x, y], "size": [w, h],
            "backgroundColourType": "solid", "backgroundColour": list(colour), "backgroundOpacity": 255}
    node.update(extra)
    return node


def text(name, x, y, value, size=20, colour=(240, 230, 210), anchor=(0.5, 0.5)):
    return {"type": "Text", "name": name, "position": [x, y], "text": value, "fontSize": size,
            "anchor": list(anchor), "textColour": list(colour)}


def button(name, x, y, title, w=150, h=44, picture=BUTTON):
    return {"type": "Button", "name": name, "position": [x, y], "size": [w, h], "anchor": [0.5, 0.5],
            "ignoreContentSize": False, "normal": picture, "scale9": True, "capInsets": [4, 4, 16, 16],
            "title": title, "titleFontSize": 20, "titleColour": [255, 255, 255]}


def node(name, x=0, y=0, children=None, **extra):
    n = {"type": "Node", "name": name, "position": [x, y]}
    if children:
        n["children"] = children
    n.update(extra)
    return n


def layout(size, root_children, name):
    return {"version": 1, "size": list(size), "root": node(name, children=root_children)}


def soldier_holders(x0, y, step, count=5):
    return [node("#nodeSoldier_%d" % i, x0 + (i - 1) * step, y) for i in range(1, count + 1)]


def team_side(index, x, title, own):
    children = [
        panel("sideBg", -200, -150, 400, 300, (44, 50, 66) if own else (66, 44, 44)),
        text("sideTitle", 0, 130, title, 22),
        node("#nodeHero", -120, 50),
        text("#labelFightPower", 80, 60, "战力：{1}", 20, (255, 220, 120)),
    ]
    if own:
        children.append(node("#ndFightPower", 80, 90, [text("powerTag", 0, 0, "我方战力", 16, (200, 200, 200))]))
    children += soldier_holders(-195, -140, 78)
    return node("#nodeTeam_%d" % index, x, 40, children)


def single_prepare():
    children = [
        panel("bg", -450, -270, 900, 540, (30, 34, 46)),
        panel("head", -450, 222, 900, 48, (60, 48, 36)),
        text("title", 0, 246, "战斗准备", 26),
        button("#btnClose", 420, 246, "X", 50, 36, RED),
        team_side(1, -220, "我方队伍", True),
        team_side(2, 220, "敌方队伍", False),
        text("vs", 0, 40, "VS", 34, (255, 200, 60)),
        panel("#lyBusy", -420, -110, 400, 300, (24, 26, 34), children=[
            text("busyText", 200, 150, "暂无可出战的队伍", 22, (200, 190, 170))]),
        node("#lyDifficulty", 0, -142, [
            text("difficultyTag", -60, 0, "战斗难度：", 20),
            text("#labelDifficulty", 40, 0, "", 22, (255, 200, 60), (0.0, 0.5))]),
        node("#nodeCost", 0, -186),
        button("#btnChangeHero", -300, -236, "更换队伍"),
        button("#btnAddSoldier", -110, -236, "补兵", picture=GREEN),
        button("#btnContrast", 80, -236, "战力对比"),
        button("#btnCombat", 290, -236, "出战", 170, 50, RED),
    ]
    return layout((900, 540), children, "single_prepare")


def node_cost():
    return layout((120, 42), [panel("costBg", 0, 0, 120, 42, (30, 34, 46), backgroundOpacity=0)], "node_cost")


def team_select():
    children = [
        panel("bg", -400, -180, 800, 360, (30, 34, 46)),
        panel("head", -400, 136, 800, 44, (60, 48, 36)),
        text("title", 0, 158, "选择队伍", 24),
        node("#nodeSelect", 0, 0),
        button("#btnCancel", 0, -150, "取消", 140, 40, RED),
    ]
    return layout((800, 360), children, "team_select")


def team_select_node():
    holders = []
    for i in range(1, 6):
        holders.append(node("#nodeSoldier_%d" % i, -88 + (i - 1) * 44, -80, [
            node("#nodeHead", 0, 0, scale=0.4),
            text("#labelCount", 0, -26, "", 14, (240, 240, 240))]))
    info = node("#nodeInfo", 0, 0, [
        panel("#heroQuality", -52, 6, 104, 104, (120, 120, 120)),
        node("#nodeIcon", 0, 58),
        text("#labelLevel", -40, 20, "Lv.{1}", 16, (255, 255, 255), (0.0, 0.5)),
        text("starTag", 26, 20, "★", 16, (255, 210, 60)),
        text("#labelStar", 44, 20, "", 16, (255, 210, 60)),
        text("#labelFightPower", 0, -20, "战力：{1}", 18, (255, 220, 120)),
    ] + holders)
    children = [
        panel("#panelBG", -105, -120, 210, 240, (48, 54, 72), touchEnabled=True),
        info,
    ]
    return layout((210, 240), children, "team_select_node")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, doc in (("single_prepare", single_prepare()), ("node_cost", node_cost()),
                      ("team_select", team_select()), ("team_select_node", team_select_node())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
