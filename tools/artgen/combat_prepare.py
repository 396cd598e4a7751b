#!/usr/bin/env python3
"""Writes the layouts of the battle preparation dialogs under res/ui/combat/:
single_prepare (one own team against one enemy team, costs and buttons),
multi_prepare (three own slots beside three enemy slots, the reasons that
bar entering), prepare_many_people and its cards (the castellan line-up),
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
        holders.append(node("#nodeSoldier_%d" % i, -80 + (i - 1) * 40, -80, [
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


def own_slot(i, y):
    team = node("#teamNode_1", 0, 0, [node("#heroHead", -170, 0)] + soldier_holders(-110, -40, 62))
    return node("#leftNode_%d" % i, -240, y, [
        panel("#slotBg", -210, -55, 420, 110, (44, 50, 66)),
        panel("#imgSel", -214, -59, 428, 118, (255, 220, 90), backgroundOpacity=90),
        node("#ndHaveTeam_1", 0, 0, [text("addText", 40, 0, "点击添加队伍", 20, (200, 190, 170))]),
        node("#ndHaveTeam_2", 0, 0, [button("#btDel", 190, 36, "X", 30, 28, RED)]),
        team,
        node("#ndDisable", 0, 0, [
            text("#lyDisableReason_1", 150, -40, "无士兵", 18, (255, 90, 90)),
            text("#lyDisableReason_2", 150, -40, "忙碌中", 18, (255, 160, 60))]),
    ])


def enemy_slot(i, y):
    return node("#rightNode_%d" % i, 240, y, [
        panel("slotBg", -210, -55, 420, 110, (66, 44, 44)),
        node("#heroHead", -170, 0),
    ] + soldier_holders(-110, -40, 62))


def multi_prepare():
    root = panel("#ndRoot", -500, -300, 1000, 600, (30, 34, 46), touchEnabled=True, children=[node("content", 500, 300, [
        panel("head", -500, 252, 1000, 48, (60, 48, 36)),
        text("title", 0, 276, "多队出战", 26),
        button("#btClose", 470, 276, "X", 50, 36, RED),
        button("#btHelp", -460, 276, "?", 40, 36),
        text("#lbFightPowerLeft", -240, 222, "我方总战力：{1}", 20, (255, 220, 120)),
        text("#lbFightPowerRight", 240, 222, "敌方总战力：{1}", 20, (255, 220, 120)),
        own_slot(1, 140), own_slot(2, 20), own_slot(3, -100),
        enemy_slot(1, 140), enemy_slot(2, 20), enemy_slot(3, -100),
        text("order1", 0, 140, "第一场", 18), text("order2", 0, 20, "第二场", 18), text("order3", 0, -100, "第三场", 18),
        text("#lbClone", 0, -172, "国战中出战的是部队的镜像，不消耗兵力", 18, (160, 210, 255)),
        text("#lbGray_1", 0, -200, "有队伍没有士兵，请补兵后出战", 18, (255, 90, 90)),
        text("#lbGray_2", 0, -200, "有队伍正忙，请更换队伍后出战", 18, (255, 90, 90)),
        text("#lbGray_3", 0, -200, "至少需要两支可出战的队伍", 18, (255, 90, 90)),
        node("#nodeCost", 0, -220),
        button("#btnAddSoldier", -300, -262, "补兵", picture=GREEN),
        button("#btnContrast", 0, -262, "战力对比"),
        button("#btnCombat", 300, -262, "出战", 170, 50, RED),
    ])])
    return layout((1000, 600), [root], "multi_prepare")


def prepare_many_people():
    children = [
        panel("bg", -460, -260, 920, 520, (30, 34, 46)),
        panel("head", -460, 214, 920, 46, (60, 48, 36)),
        text("title", 0, 237, "争夺城主", 26),
        button("#btClose", 430, 237, "X", 50, 36, RED),
        text("ownTitle", -220, 190, "我方队伍（拖动调整出战顺序）", 18, (200, 200, 200)),
        text("defTitle", 220, 190, "守城队伍", 18, (200, 200, 200)),
    ]
    for i, y in enumerate((115, 0, -115), start=1):
        children.append(node("#leftNode_%d" % i, -220, y))
        children.append(node("#rightNode_%d" % i, 220, y))
        children.append(text("round%d" % i, 0, y, "第%d场" % i, 18))
    children += [button("#btnCancel", -120, -222, "取消"), button("#btnCombat", 120, -222, "挑战", 170, 50, RED)]
    return layout((920, 520), children, "prepare_many_people")


def prepare_many_people_node():
    content = node("#node", 0, 0, [
        node("#heroHead", -150, 0),
        text("#heroName", -150, -46, "", 14, (240, 230, 210)),
    ] + soldier_holders(-100, -40, 58))
    return layout((400, 106), [panel("#bgContainer", -200, -53, 400, 106, (44, 50, 66), touchEnabled=True),
                               content], "prepare_many_people_node")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, doc in (("single_prepare", single_prepare()), ("node_cost", node_cost()),
                      ("team_select", team_select()), ("team_select_node", team_select_node()),
                      ("multi_prepare", multi_prepare()), ("prepare_many_people", prepare_many_people()),
                      ("prepare_many_people_node", prepare_many_people_node())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
