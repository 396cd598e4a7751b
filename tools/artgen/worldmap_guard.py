#!/usr/bin/env python3
"""Writes the layouts of the map monster's hint (res/ui/worldmap/hint_monster),
the outpost's opening popup (res/ui/worldmap/map_outpost_open) and the older
battle preparation panel (res/ui/uipreparecombat), with the placeholder
sheet res/spritesheets/uipreparecombat (a soldier slot and the versus mark)."""

import json
import os

from mainscene import sheet

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")

WHITE, GOLD, RED, GREEN = (240, 240, 240), (240, 196, 90), (255, 120, 100), (120, 220, 120)


def text(name, pos, value, size=17, colour=WHITE, anchor=(0, 0), **extra):
    return dict(type="Text", name=name, position=list(pos), text=value, fontSize=size, anchor=list(anchor),
                textColour=list(colour), **extra)


def panel(name, pos, size, children=(), colour=None, opacity=255, **extra):
    p = dict(type="Layout", name=name, position=list(pos), size=list(size), children=list(children), **extra)
    if colour:
        p.update(backgroundColourType="solid", backgroundColour=list(colour), backgroundOpacity=opacity)
    return p


def button(name, pos, size, title, picture, font=20):
    return dict(type="Button", name=name, position=list(pos), size=list(size), anchor=[0.5, 0.5],
                ignoreContentSize=False, normal=picture, scale9=True, capInsets=[4, 4, 16, 16], title=title,
                titleFontSize=font, titleColour=[255, 255, 255])


def layout(name, size, children, textures=None):
    head = {"version": 1, "size": list(size)}
    if textures:
        head["textures"] = textures
    return {**head, "root": {"type": "Node", "name": name, "position": [0, 0],
                                                     "children": children}}


def hint_monster():
    w, h = 360, 440
    parts = [
        dict(type="Layout", name="image_bg", sizePercent=[1, 1], backgroundColourType="solid",
             backgroundColour=[24, 28, 40], backgroundOpacity=235),
        text("#labelTitle", (16, 406), "", 22, GOLD, tag=1),
        text("#labelDesc", (16, 356), "", 16, (230, 230, 230), areaSize=[328, 44], tag=2),
        panel("#nodeEnemyInfo", (16, 272), (328, 78), [
            text("#labelEnemyLv", (0, 54), "守军等级：{1}", 17, RED),
            text("#labelEnemyNum", (0, 30), "守军队伍：{1}", 17, RED),
            text("#lbTimeLimit", (0, 14), "今日剩余击杀次数：{1}", 17, WHITE, anchor=(0, 0.5)),
        ], tag=3),
        panel("#nodeDesc", (16, 252), (328, 16), tag=4),
        panel("nodeDrops", (16, 64), (328, 182), [
            text("#lbDropDesc_1", (0, 160), "首杀奖励：", 17, GOLD),
            text("#lbDropDesc_2", (0, 160), "击杀奖励：", 17, GOLD),
            panel("#lbFirstBlood", (250, 156), (70, 26), [
                text("", (35, 13), "首杀", 16, WHITE, anchor=(0.5, 0.5))], colour=(190, 40, 40)),
            panel("#lyDrop", (0, 0), (328, 148)),
        ], tag=5),
        panel("#nodeAction", (16, 8), (328, 48), [
            button("#btnCombat", (60, 24), (110, 40), "进攻", "ui/city/btn_red.png"),
            button("#btnVisit", (60, 24), (110, 40), "进入", "ui/city/btn_green.png"),
            button("#btnGo", (60, 24), (110, 40), "前往", "ui/city/btn_blue.png"),
            button("#btSaodang", (180, 24), (110, 40), "扫荡", "ui/city/btn_blue.png"),
            text("#lbSaodang", (240, 24), "首杀后开启", 14, (200, 200, 200), anchor=(0, 0.5)),
        ], tag=6),
    ]
    hint = dict(type="Layout", name="panel_hint", anchor=[0, 0.5], size=[w, h], children=parts)
    arrow = dict(type="Sprite", name="sprite_arrow", image="res/ui/base/hint_arrow.png", anchor=[1, 0.5])
    return layout("hint_monster", (w, h), [hint, arrow])


def outpost_open():
    w, h = 520, 300
    return layout("map_outpost_open", (w, h), [
        panel("bg", (-w // 2, -h // 2), (w, h), colour=(24, 28, 40), opacity=240),
        text("title", (0, 118), "开启关卡", 24, GOLD, anchor=(0.5, 0.5)),
        text("#labelDesc", (0, 60), "", 18, WHITE, anchor=(0.5, 0.5), areaSize=[460, 60], hAlign="center"),
        text("#labelNeed", (0, -10), "需要：", 18, WHITE, anchor=(0, 0.5)),
        dict(type="Node", name="#nodeCost", position=[0, -10]),
        button("#btnOpen", (0, -100), (160, 48), "开启", "ui/city/btn_green.png", 22),
        button("#btnClose", (w // 2 - 28, h // 2 - 28), (40, 40), "X", "ui/city/btn_red.png", 20),
    ])


def slot(k, x):
    return panel("head_soldier_%d" % k, (x, 0), (72, 72), [
        dict(type="ImageView", name="frame", image="#uipreparecombat/slot.png", position=[36, 36]),
        panel("panel_sprite", (0, 0), (72, 72), [
            dict(type="Sprite", name="sprite_head", image="#uipreparecombat/slot.png", position=[36, 36],
                 scale=0.8)]),
        text("label_count", (68, 4), "0", 15, WHITE, anchor=(1, 0), outline=[0, 0, 0]),
    ])


def prepare_combat():
    w, h = 900, 520
    side_w = 5 * 76

    def side(name, x, fp, hero, colour):
        return panel(name, (x, -200), (side_w, 150), [
            text(fp, (0, 126), "战斗力：？", 18, GOLD),
            text(hero, (0, 100), "英雄：？", 18, WHITE),
            panel("soldiers", (0, 0), (side_w, 80), [slot(k, (k - 1) * 76) for k in range(1, 6)]),
        ], colour=colour, opacity=60)

    return layout("uipreparecombat", (w, h), [
        panel("bg", (-w // 2, -h // 2), (w, h), colour=(24, 28, 40), opacity=240),
        text("title", (0, 228), "战斗准备", 26, GOLD, anchor=(0.5, 0.5)),
        panel("panel_building_image", (0, 0), (0, 0)),
        dict(type="Sprite", name="vs", image="#uipreparecombat/vs.png", position=[0, -125], anchor=[0.5, 0.5]),
        side("head_left", -w // 2 + 20, "label_left_fightpower", "label_left_hero", (60, 120, 200)),
        side("head_right", w // 2 - 20 - side_w, "label_right_fightpower", "label_right_hero", (200, 60, 60)),
        button("button_combat", (0, -236), (180, 48), "战斗", "ui/city/btn_red.png", 22),
        button("button_close", (w // 2 - 28, h // 2 - 28), (40, 40), "X", "ui/city/btn_red.png", 20),
    ], ["spritesheets/common.plist", "spritesheets/uipreparecombat.plist"])


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_json(os.path.join(RES, "ui", "worldmap", "hint_monster.json"), hint_monster())
    write_json(os.path.join(RES, "ui", "worldmap", "map_outpost_open.json"), outpost_open())
    write_json(os.path.join(RES, "ui", "uipreparecombat.json"), prepare_combat())
    sheet("uipreparecombat", 144, 72, [
        ("uipreparecombat/slot.png", 0, 0, 72, 72, (70, 80, 100, 255), True),
        ("uipreparecombat/vs.png", 72, 0, 72, 72, (230, 180, 60, 255), False),
    ])
