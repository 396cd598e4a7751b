#!/usr/bin/env python3
"""Writes the guild war's layouts and placeholder art:

- res/ui/campaign_battle/: the standalone city icon's plates map_city_top
  (nodeFlag, labelTinyName) and map_city_bottom (labelLevel, labelName,
  sprCrown); the city hints hint_campaign (ndFlag, lbGuildName, lbCityName,
  the income rows ndIncome_1 to _4, btDeclareWar, btVisitCity) and
  hint_campaignwar (lbCityName, the defender's and attacker's icon, flag
  and name, btDispatch, btEnterBattle); the declaration campaign_declarewar
  (city icon, holder, garrison, the three condition rows with their right
  and wrong marks, the give-up line and button, the output rows, btDeclare);
  the retreat dialog campaign_giveupcity with its 148-wide row
  campaign_giveupcity_node; the city info map_citymanage with its 68-high
  row map_citymanage_node;
- res/ui/campaign_battle/crown.png, right.png, wrong.png and btn_declare.png;
- res/icon/other/defence1.png, attack1.png and devote.png;
- res/icon/campaign/500.png, 301.png, 302.png and 304.png: the city
  pictures as files of their own, which the standalone icon reads (the
  war map takes the frames of the same names from its sheet).

Everything is fixed data; the files are committed and this runs again only
when they change."""

import os

from citybattle_result import button, node, panel, text
from pngfile import write_png
from warmap_art import castle, disc, draw
from warmap_scene import write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")
UI = os.path.join(RES, "ui", "campaign_battle")
GOLD = (255, 214, 60)
GREY = (200, 200, 200)
GREEN = (120, 220, 120)
BG = (24, 28, 40)
BAR = (40, 46, 64)


def image(name, pos, picture, size, **extra):
    return node("ImageView", name, pos, anchor=[0.5, 0.5], image=picture, size=list(size), ignoreContentSize=False,
                **extra)


def left(name, pos, value, size=18, colour=(240, 236, 220), **extra):
    return text(name, pos, value, size, colour, anchor=(0, 0.5), **extra)


def picture_button(name, pos, title, size):
    """A button drawn from a picture, so that its greyed look shows."""
    return node("Button", name, pos, size=list(size), anchor=[0.5, 0.5], ignoreContentSize=False,
                normal="ui/campaign_battle/btn_declare.png", scale9=True, capInsets=[4, 4, 16, 16], title=title,
                titleFontSize=22, titleColour=[255, 255, 255])


def dialog(name, W, H, title, children):
    """A dialog centred on the origin: background, title bar, close button."""
    write(name, (W, H), [dict(node("Node", "content", (-W / 2, -H / 2)), children=[
        panel("bg", (0, 0), (W, H), BG, 245),
        panel("titleBg", (0, H - 50), (W, 50), BAR, 255),
        text("title", (W / 2, H - 25), title, 22, GOLD),
        button("#btClose", (W - 30, H - 25), "X", (40, 36), (120, 50, 50)),
    ] + children)])


# ---- the standalone icon's plates ----

def plates():
    write("map_city_top", (140, 32), [
        panel("bg", (-70, -16), (140, 32), (16, 20, 30), 200),
        node("Node", "#nodeFlag", (-50, 0), scale=0.2),
        left("#labelTinyName", (-30, 0), "", 18, GOLD),
    ])
    write("map_city_bottom", (170, 30), [
        panel("bg", (-85, -15), (170, 30), (16, 20, 30), 200),
        node("Sprite", "#sprCrown", (-72, 0), image="res/ui/campaign_battle/crown.png", visible=False),
        left("#labelLevel", (-58, 0), "Lv.{1}", 16, GOLD),
        left("#labelName", (-8, 0), "", 16),
    ])


# ---- the hints ----

def hint(name, rows):
    """A tooltip: rows (name, height, children) stacked from the top."""
    W, margin, gap = 340, 10, 6
    height = margin * 2 + sum(h for _, h, _ in rows) + gap * (len(rows) - 1)
    children = [panel("image_bg", (0, 0), (W, height), BG, 235, sizePercent=[1, 1])]
    y = height - margin
    for tag, (row_name, h, kids) in enumerate(rows, 1):
        y -= h
        children.append(dict(panel(row_name, (10, y), (W - 20, h), (0, 0, 0), 0, tag=tag), children=kids))
        y -= gap
    write(name, (W, height), [
        node("Layout", "panel_hint", anchor=[0, 0.5], size=[W, height], children=children),
        node("Sprite", "sprite_arrow", image="res/ui/base/hint_arrow.png", anchor=[1, 0.5]),
    ])


def guild_line(flag, label, icon=None):
    kids = []
    x = 16
    if icon:
        kids.append(node("Node", icon, (x, 18)))
        x += 36
    kids += [node("Node", flag, (x, 18), scale=0.22), left(label, (x + 24, 18), "[{1}]{2}", 18)]
    return kids


def hints():
    incomes = [dict(node("Node", "#ndIncome_%d" % k, (10 + 80 * (k - 1), 14)), children=[
        node("Node", "#ndIcon", (10, 0), scale=0.4),
        left("#lbValue", (26, 0), "", 15),
        left("#lbHolyValue", (26, -14), "", 12, GREEN),
    ]) for k in range(1, 5)]
    hint("hint_campaign", [
        ("rowCity", 30, [left("#lbCityName", (0, 15), "{1} Lv.{2}", 20, GOLD)]),
        ("rowGuild", 36, guild_line("#ndFlag", "#lbGuildName")),
        ("rowIncome", 28, incomes),
        ("rowButtons", 50, [button("#btDeclareWar", (160, 25), "宣战", (140, 44), (170, 70, 50)),
                            button("#btVisitCity", (160, 25), "查看", (140, 44), (70, 110, 170))]),
    ])
    hint("hint_campaignwar", [
        ("rowCity", 30, [left("#lbCityName", (0, 15), "{1} Lv.{2}", 20, GOLD)]),
        ("rowDef", 36, guild_line("#ndFlagDef", "#lbGuildNameDef", "#ndIconDef")),
        ("rowAtk", 36, guild_line("#ndFlagAtk", "#lbGuildNameAtk", "#ndIconAtk")),
        ("rowButtons", 50, [button("#btDispatch", (80, 25), "调兵", (130, 44), (70, 110, 170)),
                            button("#btEnterBattle", (240, 25), "战况", (130, 44), (170, 70, 50))]),
    ])


# ---- the declaration ----

def condition(key, y, template):
    return [
        left("#lb%sLimit" % key, (260, y), template, 18),
        dict(node("Node", "#nd%sLimit" % key, (560, y)), children=[
            image("#img%sLimitRight" % key, (12, 0), "ui/campaign_battle/right.png", (24, 24)),
            image("#img%sLimitWrong" % key, (12, 0), "ui/campaign_battle/wrong.png", (24, 24)),
        ]),
    ]


def declaration():
    W, H = 720, 470
    outputs = [dict(node("Node", "#ndIncome_%d" % k, (40 + 100 * ((k - 1) % 2), 130 - 40 * ((k - 1) // 2))),
                    children=[
                        node("Node", "#ndIcon", (0, 0), scale=0.5),
                        left("#lbValue", (20, 4), "", 16),
                        left("#lbHolyValue", (20, -13), "+{1}", 13, GREEN),
                    ]) for k in range(1, 5)]
    dialog("campaign_declarewar", W, H, "宣 战", [
        panel("cityBg", (20, 70), (220, 340), (34, 40, 56), 255),
        node("Node", "#ndCityIcon", (130, 320)),
        node("Node", "#ndGuildFlag", (50, 230), scale=0.22),
        left("#lbGuildName", (74, 230), "[{1}]{2}", 18, GOLD),
        left("#lbGuildEmptyName", (74, 230), "黑暗守军", 18, GREY),
        left("#lbArmyAmt", (40, 190), "驻守人数：{1}", 16),
        left("outputTitle", (40, 160), "城市产出", 16, GOLD),
    ] + outputs + [
        left("condTitle", (260, 400), "宣战条件", 20, GOLD),
    ] + condition("Occupy", 350, "已占领{1}座{2}级城市") + condition("Declare", 300, "今日剩余宣战次数：{1}")
      + condition("Force", 250, "势力：{1}+{2}/{3}") + [
        left("#lbNeedSelRetreat", (260, 180), "势力不足，需要放弃城市", 17, (240, 120, 100)),
        left("#lbSelRetreat", (260, 180), "放弃：{1}", 17, GOLD),
        button("#btSelRetreat", (620, 180), "选择放弃", (140, 44), (90, 96, 110)),
        picture_button("#btDeclare", (480, 60), "宣 战", (200, 56)),
    ])


# ---- the retreat dialog ----

def retreat():
    W, H = 720, 400
    dialog("campaign_giveupcity", W, H, "放弃城市", [
        left("#lbSelForce", (30, 320), "已选势力：{1}    需要势力：{2}", 18, GOLD),
        panel("#lyWarCity", (30, 90), (660, 210), (34, 40, 56), 255),
        button("#btRetreat", (W / 2, 45), "放 弃", (180, 52), (170, 70, 50)),
    ])
    write("campaign_giveupcity_node", (148, 210), [
        dict(node("Node", "#ndRoot", (0, 0)), children=[
            panel("cellBg", (4, 4), (140, 202), (44, 52, 74), 255),
            node("Node", "#ndIcon", (74, 130), scale=0.8),
            text("#lbArmyAmt", (74, 44), "驻守：{1}", 15),
            text("#lbForce", (74, 20), "势力：{1}", 15, GOLD),
        ]),
        dict(node("Node", "#ndSelect", (120, 184)), visible=False, children=[
            image("mark", (0, 0), "ui/campaign_battle/right.png", (30, 30)),
        ]),
    ])


# ---- the city info ----

def city_info():
    W, H = 760, 500
    columns = [("职位", 70), ("收入", 190), ("名字", 330), ("贡献", 560)]
    dialog("map_citymanage", W, H, "城市信息", [
        left("#lbCityName", (30, 410), "", 22, GOLD),
        left("#lbCityLevel", (260, 410), "等级：{1}", 18),
        left("#lbForce", (420, 410), "势力：{1}", 18),
        left("#lbMemAmt", (600, 410), "居民：{1}", 18),
        panel("headBg", (30, 350), (700, 32), BAR, 255, children=[
            text("head%d" % i, (x, 16), t, 16, GREY) for i, (t, x) in enumerate(columns)]),
        panel("#lyCityPlayer", (30, 100), (700, 248), (34, 40, 56), 255),
        left("#lbWorkIncome", (30, 55), "职位收入：{1}/小时", 18, GREEN),
        button("#btWorkInfo", (300, 55), "?", (40, 40), (70, 110, 170)),
        button("#btDismiss", (620, 55), "放弃居住", (160, 52), (170, 70, 50)),
        button("#btTrans", (620, 55), "迁 入", (160, 52), (70, 130, 90)),
    ])
    write("map_citymanage_node", (700, 68), [
        panel("cellBg", (0, 2), (700, 64), (44, 52, 74), 255),
        text("#lbWork", (70, 34), "无", 17, GOLD),
        text("#lbIncome", (190, 34), "{1}", 16),
        left("#lbName", (280, 34), "", 17),
        left("#lbLevel", (380, 34), "Lv.{1}", 15, GREY),
        node("Node", "#ndDevote", (530, 34), scale=0.5),
        left("#lbDevote", (550, 34), "", 16),
    ])


# ---- pictures ----

def art():
    write_png(os.path.join(UI, "crown.png"), 20, 18, draw(20, 18, [(0, 0, 20, 18, crown)]))
    write_png(os.path.join(UI, "right.png"), 24, 24, draw(24, 24, [(0, 0, 24, 24, disc((80, 200, 90, 255)))]))
    write_png(os.path.join(UI, "wrong.png"), 24, 24, draw(24, 24, [(0, 0, 24, 24, disc((220, 60, 50, 255)))]))
    write_png(os.path.join(UI, "btn_declare.png"), 24, 24, draw(24, 24, [(0, 0, 24, 24, plate((190, 80, 50, 255)))]))
    other = os.path.join(RES, "icon", "other")
    write_png(os.path.join(other, "defence1.png"), 28, 28, draw(28, 28, [(0, 0, 28, 28, disc((70, 130, 220, 255)))]))
    write_png(os.path.join(other, "attack1.png"), 28, 28, draw(28, 28, [(0, 0, 28, 28, disc((220, 80, 60, 255)))]))
    write_png(os.path.join(other, "devote.png"), 28, 28, draw(28, 28, [(0, 0, 28, 28, disc((240, 200, 70, 255)))]))
    campaign = os.path.join(RES, "icon", "campaign")
    write_png(os.path.join(campaign, "500.png"), 96, 96,
              draw(96, 96, [(0, 0, 96, 96, castle((196, 168, 120, 255), (170, 40, 40, 255)))]))
    for name, roof in (("301", (70, 90, 160, 255)), ("302", (60, 140, 80, 255)), ("304", (150, 90, 40, 255))):
        write_png(os.path.join(campaign, name + ".png"), 64, 64,
                  draw(64, 64, [(0, 0, 64, 64, castle((176, 160, 130, 255), roof))]))


def crown(u, v):
    if v > 0.55:
        return (240, 200, 60, 255)
    for peak in (0.15, 0.5, 0.85):
        if abs(u - peak) < (v - 0.05) * 0.5:
            return (240, 200, 60, 255)
    return None


def plate(colour):
    def at(u, v):
        edge = u < 0.1 or u > 0.9 or v < 0.1 or v > 0.9
        return (60, 30, 20, 255) if edge else colour
    return at


def main():
    plates()
    hints()
    declaration()
    retreat()
    city_info()
    art()


if __name__ == "__main__":
    main()
