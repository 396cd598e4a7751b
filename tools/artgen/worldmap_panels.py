#!/usr/bin/env python3
"""Writes the layouts of the world map's building panels: the recruiting
camp (ui/worldmap/map_recruit), the attribute school with its bonus cell
(map_attrschool, map_attrschool_node), the training ground with its stage row
and reward cell (map_brush, map_brushnode, map_brushnode_node) and the older
recruit window (ui/uirecruit). A stage row is 130 high collapsed; its reward
panel is 130 high with slots 75 apart, so one expanded line makes 260 and
each further line adds 75. The files are committed; this runs again only when
a layout changes."""

from activity_ui import close_button, write_layout
from city_upgrade_ui import button, image, node, panel, text

WHITE = [255, 255, 255]
GOLD = [250, 210, 90]
GREY = [170, 170, 180]
TITLE_BAR = [120, 84, 30]
BG = [34, 40, 56]
PLATE = [24, 28, 38]


def slider(name, x, y, w):
    return {"type": "Slider", "name": name, "position": [x, y], "anchor": [0.5, 0.5],
            "bar": "ui/base/slider_bar.png", "progressBar": "ui/base/slider_progress.png",
            "ballNormal": "ui/base/slider_ball.png", "percent": 0, "scale9": True, "capInsets": [2, 2, 4, 4],
            "ignoreContentSize": False, "size": [w, 16]}


def frame(title, w, h, close="#btnClose"):
    return [
        panel("bg", -w // 2, -h // 2, w, h, BG, 245),
        panel("titleBar", -w // 2, h // 2 - 56, w, 56, TITLE_BAR),
        text("lbTitle", 0, h // 2 - 28, title, 26),
        close_button(close, w // 2 - 30, h // 2 - 28),
    ]


def recruit():
    """The camp: the soldier on the left, the picker, price and recruit
    button on the right; the sold-out group in the picker's place."""
    w, h = 700, 440
    train = node("#nodeTrain", 0, 0, [
        text("", -20, 110, "招募数量", 20, GOLD, anchor=(0, 0.5)),
        button("#btnMinus", 0, 60, 44, 44, "-", "btn_blue", 26),
        slider("#sliderBuy", 150, 60, 200),
        button("#btnPlus", 300, 60, 44, 44, "+", "btn_blue", 26),
        text("#labelAmount", 150, 24, "{1}/{2}", 18, WHITE),
        button("#btnMax", 300, 110, 80, 36, "最大", "btn_gold", 18),
        text("", -20, -30, "价格：", 20, GOLD, anchor=(0, 0.5)),
        node("#costNode", 50, -30),
    ])
    empty = node("#nodeEmpty", 0, 0, [
        text("", 150, 80, "士兵已招募完", 22, WHITE),
        text("", 150, 40, "距离补充还有", 18, GREY),
        text("#labelRemainTime", 150, 6, "00:00:00", 24, GOLD),
    ], visible=False)
    children = frame("招募营", w, h) + [
        panel("", -330, -190, 290, 320, PLATE),
        node("#nodeIcon", -185, -70),
        panel("#nodeHead", -280, -130, 190, 220, [0, 0, 0], 0, touchEnabled=True),
        text("#soldierName", -185, 110, "", 24, WHITE),
        text("#labelLevel", -300, -160, "等级：{1}", 18, GOLD, anchor=(0, 0.5)),
        text("#labelStar", -70, -160, "{1}星", 18, GOLD, anchor=(1, 0.5)),
        node("", 20, 20, [train, empty]),
        button("#btnTrain", 170, -150, 160, 52, "招 募", "btn_green", 22),
    ]
    write_layout("worldmap/map_recruit", [w, h], node("map_recruit", children=children))


def attrschool():
    """The school: the building on the left, the bonus row and the
    training button on the right."""
    w, h = 660, 420
    children = frame("领主学院", w, h, "#btClose") + [
        panel("", -310, -180, 280, 300, PLATE),
        node("#ndBuildIcon", -170, -30),
        text("", 120, 110, "特训可获得", 22, GOLD),
        button("#btInfo", 230, 110, 36, 36, "?", "btn_blue", 20),
        node("#ndAttrs", -20, 20),
        button("#btLearn", 150, -140, 160, 52, "特 训", "btn_green", 22),
    ]
    write_layout("worldmap/map_attrschool", [w, h], node("map_attrschool", children=children))
    cell = node("map_attrschool_node", children=[
        panel("", -36, -50, 72, 100, [46, 56, 80]),
        node("#ndIcon", 0, 14, scale=0.8),
        text("#lbDesc", 0, -36, "{1}+{2}", 15, WHITE),
    ])
    write_layout("worldmap/map_attrschool_node", [80, 100], cell)


ROW_W = 640
COLLAPSED = 130
DROP_H = 130
PITCH = 75


def brush():
    w, h = 700, 580
    children = frame("试炼场", w, h, "#btClose") + [
        panel("#lyBrushList", -ROW_W // 2, -h // 2 + 20, ROW_W, 480, PLATE),
    ]
    write_layout("worldmap/map_brush", [w, h], node("map_brush", children=children))


def relative(align, more=None):
    d = {"parameterType": "relative", "align": align}
    if more:
        d.update(more)
    return d


def brushnode():
    """One stage, origin at the bottom left: the header (portrait, name,
    level, state marks, battle button) at the top of lyBrush, the reward
    panel below it."""
    header = panel("lyHead", 0, DROP_H, ROW_W, COLLAPSED, [0, 0, 0], 0, children=[
        node("#lyGray", 0, 0, [
            panel("", 6, 6, ROW_W - 12, COLLAPSED - 12, [46, 56, 80]),
            panel("#heroQuality", 20, 15, 100, 100, [200, 200, 200], 90),
            node("#heroIcon", 70, 65),
            text("#brushName", 140, 84, "", 22, WHITE, anchor=(0, 0.5)),
            text("#brushLevel", 140, 46, "推荐等级：{1}", 18, GOLD, anchor=(0, 0.5)),
            text("#showStyle", 430, 65, "▼ 奖励", 16, GREY),
            text("#hideStyle", 430, 65, "▲ 收起", 16, GREY),
            text("#noStyle", 430, 65, "未开启", 16, GREY),
        ]),
        button("#btBrush", 550, 65, 120, 50, "挑 战", "btn_red", 20),
    ], **relative("parentTopLeft"))
    drop = panel("#lyBrushDrop", 0, 0, ROW_W, DROP_H, [30, 34, 46], 255, clipping=True, children=[
        text("#lbDrop", 30, DROP_H - 18, "通关奖励", 16, GOLD, anchor=(0, 0.5)),
        panel("#line", 20, DROP_H - 32, ROW_W - 40, 2, [90, 90, 110]),
        node("#ndDropPos_1", 70, 48),
        node("#ndDropPos_2", 70 + PITCH, 48),
    ], **relative("parentLeftBottom"))
    ly = panel("#lyBrush", 0, 0, ROW_W, COLLAPSED + DROP_H, [0, 0, 0], 0, layoutType="relative", children=[
        panel("#brushBg", 0, 0, ROW_W, COLLAPSED + DROP_H, [20, 24, 32], **relative("parentLeftBottom")),
        drop,
        header,
    ])
    write_layout("worldmap/map_brushnode", [ROW_W, COLLAPSED + DROP_H], node("map_brushnode", children=[ly]))
    cell = node("map_brushnode_node", children=[
        panel("#lyIcon", -30, -30, 60, 60, [58, 66, 84], touchEnabled=True, children=[node("#ndIcon", 30, 30, scale=0.6)]),
        panel("#itemQuality", -32, -32, 64, 4, [200, 200, 200]),
        text("#lbAmt", 28, -22, "", 14, WHITE, anchor=(1, 0.5)),
        text("#lbName", 0, -40, "", 12, WHITE),
    ])
    write_layout("worldmap/map_brushnode_node", [64, 64], cell)


def uirecruit():
    """The older recruit window: the camp's name, the soldier head and
    texts, the buy group with its picker and price, the wait group."""
    w, h = 640, 420
    buy = node("recruit", 0, 0, [
        button("button_minus", -40, -20, 44, 44, "-", "btn_blue", 26),
        slider("slider_buy", 100, -20, 180),
        button("button_plus", 240, -20, 44, 44, "+", "btn_blue", 26),
        text("label_remain", 100, -56, "0/0", 18, WHITE),
        text("", -40, -100, "总价：", 20, GOLD, anchor=(0, 0.5)),
        text("label_price", 30, -100, "0", 20, WHITE, anchor=(0, 0.5)),
        button("button_buy", 60, -160, 140, 50, "购 买", "btn_green", 22),
    ])
    wait = node("wait", 0, 0, [
        text("", 100, -60, "士兵已售完，请等待补充", 20, GREY),
    ], visible=False)
    children = [
        panel("bg", -w // 2, -h // 2, w, h, BG, 245),
        panel("titleBar", -w // 2, h // 2 - 56, w, 56, TITLE_BAR),
        text("Txt_Name", 0, h // 2 - 28, "", 26),
        close_button("button_close", w // 2 - 30, h // 2 - 28),
        panel("head", -290, -10, 160, 160, [46, 56, 80], touchEnabled=True),
        text("Txt_SoldierName", -210, -40, "", 22, WHITE),
        text("Txt_Desc", 30, 110, "", 16, GREY, anchor=(0, 1), areaSize=[260, 90]),
        buy,
        wait,
        button("button_cancel", 220, -160, 120, 50, "取 消", "btn_blue", 22),
    ]
    write_layout("uirecruit", [w, h], node("uirecruit", children=children))


def main():
    recruit()
    attrschool()
    brush()
    brushnode()
    uirecruit()


if __name__ == "__main__":
    main()
