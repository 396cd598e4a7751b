#!/usr/bin/env python3
"""Writes the war-city marker's and the war-city popup's layouts and their
placeholder art:

- res/ui/campaign_battle/nation/: the marker holycity_city (icon and tap
  area, name plate, durable plate, lord plates, effect holders, time plate,
  siege sign, command sign with its tap area, treasure holder, panel
  holder), its flag holycity_city_flag (timeline "flag"), the capital's
  open panel holycity_city_capital, the treasure bubble
  holycity_city_respoint_house, the option ring holycity_opt (btOpt_1 to
  btOpt_4) and the popup hint_citywar (Button_1 to Button_7 with the faces
  of buttons 1 and 5, the castellan block and the second-row placeholder);
- res/ui/campaign_battle/nation/flagcloth.png, the flag's white cloth (tinted
  in the owner's colour), and barfill.png, the bars' fill;
- res/icon/nation/: the operations' pictures opt_*.png and the time
  plate's nationdots_blessed.png and nationdots_monster.png; res/icon/head/
  311.png, the garrison's castellan head;
- res/skeleton/war/warordersign (animations "blue", "red", "jijie"),
  res/skeleton/ui/holycity_combating ("effect1", "effect2"),
  res/skeleton/ui/holycity_blessed ("effect"), res/skeleton/war/hintbutton
  and hintchallenge ("animation").

The campaign sheet's name glyphs are warmap_art.py's. Everything is fixed
data; the files are committed and this runs again only when they change."""

import json
import os

from citybattle_result import button, node, panel, text
from pngfile import write_png, write_rects_png
from skeletons import atlas
from warmap_art import draw, disc
from warmap_scene import write as scene_write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")
NATION = os.path.join(RES, "ui", "campaign_battle", "nation")
GOLD = (255, 214, 60)
RED = (234, 80, 60)
GREY = (200, 200, 200)
DARK = (16, 20, 30)


def write(name, size, children, timeline=None):
    scene_write("nation/" + name, size, children, timeline)


def bar(name, pos, size):
    return node("LoadingBar", name, pos, image="ui/campaign_battle/nation/barfill.png", percent=0, size=list(size),
                ignoreContentSize=False, anchor=[0, 0.5])


# ---- the marker ----

def city_marker():
    write("holycity_city", (128, 128), [
        node("Node", "#ndSkCbt1", (0, -20)),
        dict(panel("#lyIcon", (0, 0), (0, 0), (255, 255, 255), 0, touchEnabled=True), children=[
            node("Node", "#ndIcon"),
            node("Node", "#ndFlag"),
        ]),
        node("Node", "#ndSkCbt2", (0, 14)),
        node("Node", "#ndSkHoly", (0, -36)),
        dict(panel("#ndNameBg", (0, 70), (150, 26), DARK, 150, anchor=[0.5, 0.5]), children=[
            node("Node", "#cityName", (75, 13)),
            panel("#cityNameIcon", (8, 5), (16, 16), GOLD, 255),
        ]),
        dict(node("Node", "#nddur", (0, -74)), children=[
            panel("durBg", (-60, -11), (120, 22), DARK, 200),
            bar("#lastingBar", (-56, 0), (112, 12)),
            text("#lastingText", (0, 0), "{1}/{2}", 13),
        ]),
        dict(node("Node", "#ndCastellan", (0, -14)), children=[
            panel("castellanBg", (-60, -11), (120, 22), (60, 40, 20), 220),
            panel("crown", (-56, -7), (14, 14), GOLD, 255),
        ]),
        dict(node("Node", "#ndCastellanEmpty", (0, -14)), visible=False, children=[
            panel("castellanEmptyBg", (-60, -11), (120, 22), (40, 40, 44), 200),
            text("emptyText", (0, 0), "暂无城主", 13, GREY),
        ]),
        text("#lbCastellanName", (6, -14), "", 14, GOLD),
        dict(panel("#timeBg", (-70, 88), (140, 24), DARK, 200), visible=False, children=[
            bar("#timeBar", (2, 2), (136, 4)),
            node("Node", "#ndTimeIcon", (10, 13), size=[18, 18]),
            text("#lbTime", (70, 13), "", 13),
        ]),
        dict(panel("#ndSiege", (44, 8), (26, 26), RED, 230, anchor=[0.5, 0.5]), visible=False, children=[
            text("siegeMark", (13, 13), "围", 16),
        ]),
        node("Node", "#ndSign", (0, 140)),
        dict(panel("#lySign", (-26, 116), (52, 52), (255, 255, 255), 0), visible=False),
        dict(node("Node", "#ndBox", (104, 40)), visible=False),
        node("Node", "#ndShowInfo", (0, -110)),
    ])


def flag():
    write("holycity_city_flag", (20, 24), [
        panel("pole", (-1, 0), (2, 24), (70, 50, 30), 255),
        node("ImageView", "#ndFlag", (1, 12), image="ui/campaign_battle/nation/flagcloth.png", anchor=[0, 0]),
    ], {"frameRate": 60, "duration": 60, "animations": [{"name": "flag", "start": 0, "end": 60}],
        "tracks": [{"node": "#ndFlag", "property": "scale", "keys": [
            {"frame": 0, "value": [1, 1], "ease": "sineInOut"}, {"frame": 30, "value": [0.85, 1.05],
                                                                   "ease": "sineInOut"},
            {"frame": 60, "value": [1, 1]}]}]})


def capital_panel():
    write("holycity_city_capital", (260, 40), [
        panel("capitalBg", (-130, -20), (260, 40), DARK, 210),
        text("#capitalDesc", (0, 0), "国家等级{1}  势力{2}  排名{3}", 15, GOLD),
    ])


def treasure():
    write("holycity_city_respoint_house", (52, 52), [
        dict(panel("#collectContainer", (-26, -26), (52, 52), (250, 246, 230), 230, touchEnabled=True), children=[
            panel("chest", (10, 8), (32, 24), (170, 110, 40), 255),
            panel("lid", (8, 30), (36, 10), (200, 140, 50), 255),
            panel("lock", (23, 22), (6, 8), GOLD, 255),
        ]),
    ])


# ---- the option ring ----

RING = [(-113, -16), (-42, -61), (42, -61), (113, -16)]


def ring():
    buttons = []
    for k, (x, y) in enumerate(RING, start=1):
        bt = button("#btOpt_%d" % k, (x, y), "", (60, 60), (60, 70, 96))
        bt["children"] += [node("Node", "#ndIcon", (30, 34)), text("#lbTitle", (30, 8), "", 14)]
        buttons.append(bt)
    write("holycity_opt", (280, 120), [
        panel("#optBtBg", (-140, -100), (280, 100), DARK, 140),
        dict(panel("#optContainer", (-60, -10), (120, 22), DARK, 200), children=[
            text("optName", (60, 11), "", 14, GOLD),
        ]),
    ] + buttons)


# ---- the popup ----

PANEL_W = 360
ROW_W = 340


def row(name, tag, height, children):
    return (name, tag, height, children)


def hint():
    plain = lambda t, pos, size=16, colour=(240, 236, 220): text(t[0], pos, t[1], size, colour, anchor=(0, 0.5))
    rows = [
        row("rowTitle", 1, 30, [plain(("#lbName", "{1} Lv.{2}"), (0, 15), 20, GOLD),
                                text("#lbForce", (ROW_W, 15), "势力 {1}", 16, anchor=(1, 0.5))]),
        row("#durable", 2, 26, [text("durTitle", (0, 13), "城防", 15, anchor=(0, 0.5)),
                                panel("durBarBg", (44, 6), (190, 14), (40, 40, 44), 255),
                                dict(bar("#pgDurable", (44, 13), (190, 14))),
                                text("#lbDurable", (ROW_W, 13), "{1}/{2}", 15, anchor=(1, 0.5))]),
        row("#separator1", 3, 2, []),
        ("#lbRecover", 4, 22, None),
        ("#jieduanDesc", 5, 22, None),
        row("rowArmy", 6, 26, [text("armyTitle", (0, 13), "守军", 15, anchor=(0, 0.5)),
                               text("#lbArmyAmt", (44, 13), "{1}", 15, anchor=(0, 0.5)),
                               text("lvTitle", (190, 13), "等级", 15, anchor=(0, 0.5)),
                               text("#lbArmyLv", (234, 13), "", 15, anchor=(0, 0.5)),
                               panel("#weixian", (268, 3), (20, 20), RED, 255),
                               panel("#jieduan", (300, 3), (20, 20), (150, 60, 200), 255)]),
        row("rowPlayer", 7, 26, [text("playerTitle", (0, 13), "城内部队", 15, anchor=(0, 0.5)),
                                 text("#lbPlayerArmyAmt", (76, 13), "", 15, anchor=(0, 0.5)),
                                 panel("#zhuyi", (268, 3), (20, 20), GOLD, 255)]),
        row("#castellan", 8, 60, [panel("headBg", (4, 6), (48, 48), (40, 46, 62), 255),
                                  node("Node", "#ndCastellanHead", (28, 30), scale=0.45),
                                  plain(("#lbCastellanName", ""), (62, 44), 16, GOLD),
                                  plain(("#lbCastellanTime", "任期 {1}"), (62, 18), 14),
                                  plain(("#lbCastellanTimeEmpty", "任期不限"), (62, 18), 14, GREY),
                                  dict(plain(("#lbCastellanProtectTime", "保护 {1}"), (170, 18), 14),
                                       visible=False),
                                  button("#btCastellan", (290, 30), "争夺", (84, 40), (150, 70, 40))]),
    ]
    faces = {1: [("#ndMove", "调兵"), ("#ndTeleport", "瞬移")], 5: [("#ndAttack", "进攻"), ("#ndDefend", "防守")]}
    titles = {2: "封地", 3: "建造", 4: "幻影", 6: "号令", 7: "战况"}
    # Single-row places: buttons 1, 7, 2; columns: buttons 3, 4; row 2: button 3's y.
    places = {1: (60, 28), 7: (170, 28), 2: (280, 28), 3: (90, -30), 4: (250, -30), 5: (170, 28), 6: (60, 28)}
    buttons, second = [], []
    for k in range(1, 8):
        x, y = places[k]
        # Buttons 3 and 4 stand in the second row's placeholder, inside its box
        # (the popup measures the rows with their children); it moves them
        # into the first row's parent.
        bt = button("#Button_%d" % k, (x, 28), titles.get(k, ""), (100, 44), (70, 80, 110))
        for name, title in faces.get(k, []):
            bt["children"].append(text(name, (50, 22), title, 20))
        (second if y < 0 else buttons).append(bt)
    rows.append(row("rowButtons", 9, 56, buttons))
    rows.append(row("#ButtonVisible", 10, 56, second))

    gap, margin = 6, 10
    height = margin * 2 + sum(h for _, _, h, _ in rows) + gap * (len(rows) - 1)
    # Opaque: it opens over the season banner, whose text would show through.
    children = [panel("image_bg", (0, 0), (PANEL_W, height), (24, 28, 40), 255, sizePercent=[1, 1])]
    y = height - margin
    for name, tag, h, kids in rows:
        y -= h
        if kids is None:
            label = {"#lbRecover": ("{1}后恢复完毕", (140, 230, 140)), "#jieduanDesc": ("城市已被切断，无法补给", RED)}[name]
            children.append(text(name, (10, y + h / 2), label[0], 15, label[1], anchor=(0, 0.5), tag=tag))
        else:
            colour, opacity = ((120, 120, 130), 255) if name == "#separator1" else ((0, 0, 0), 0)
            children.append(dict(panel(name, (10, y), (ROW_W, h), colour, opacity, tag=tag), children=kids))
        y -= gap
    doc_children = [
        node("Layout", "panel_hint", anchor=[0, 0.5], size=[PANEL_W, height], children=children),
        node("Sprite", "sprite_arrow", image="res/ui/base/hint_arrow.png", anchor=[1, 0.5]),
    ]
    write("hint_citywar", (PANEL_W, height), doc_children)


# ---- pictures ----

OPS = {"opt_march": (70, 130, 220), "opt_atk": (220, 70, 60), "opt_war": (230, 150, 40),
       "opt_info": (90, 170, 200), "opt_def": (60, 160, 90), "opt_trans": (150, 110, 200),
       "opt_transstop": (120, 120, 120), "opt_citypower": (210, 180, 60), "opt_citybuild": (170, 120, 70),
       "opt_citytrans": (100, 200, 220)}


def icons():
    write_rects_png(os.path.join(NATION, "barfill.png"), 8, 8, [(0, 0, 8, 8, (90, 200, 110, 255), False)])
    write_rects_png(os.path.join(NATION, "flagcloth.png"), 18, 12, [(0, 0, 18, 12, (255, 255, 255, 255), True)])
    folder = os.path.join(RES, "icon", "nation")
    for name, (r, g, b) in OPS.items():
        write_png(os.path.join(folder, name + ".png"), 40, 40, draw(40, 40, [(0, 0, 40, 40, disc((r, g, b, 255)))]))
    write_png(os.path.join(folder, "nationdots_blessed.png"), 18, 18,
              draw(18, 18, [(0, 0, 18, 18, disc((255, 230, 80, 255)))]))
    write_png(os.path.join(folder, "nationdots_monster.png"), 18, 18,
              draw(18, 18, [(0, 0, 18, 18, disc((170, 40, 160, 255)))]))
    write_rects_png(os.path.join(RES, "icon", "head", "311.png"), 96, 96,
                    [(0, 0, 96, 96, (90, 80, 70, 255), True), (28, 14, 40, 40, (210, 180, 150, 255), True),
                     (16, 56, 64, 40, (120, 40, 40, 255), True)])


def skeleton(folder, name, width, height, colour, animations):
    """One picture in one slot; each animation pulses its colour and scale."""
    out = os.path.join(RES, "skeleton", folder)
    os.makedirs(out, exist_ok=True)
    write_rects_png(os.path.join(out, "skeleton.png"), width, height, [(0, 0, width, height, colour, True)])
    atlas(os.path.join(out, "skeleton.atlas"), width, height, [("shape", 0, 0, width, height)])
    anims = {}
    for anim, (tint, peak) in animations.items():
        anims[anim] = {
            "slots": {"shape": {"color": [{"time": 0, "color": tint + "ff"}, {"time": 0.5, "color": tint + "a0"},
                                          {"time": 1, "color": tint + "ff"}]}},
            "bones": {"shape": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": peak, "y": peak},
                                          {"time": 1, "x": 1, "y": 1}]}},
        }
    doc = {
        "skeleton": {"hash": name, "width": width, "height": height},
        "bones": [{"name": "root"}, {"name": "shape", "parent": "root"}],
        "slots": [{"name": "shape", "bone": "shape", "attachment": "shape"}],
        "skins": {"default": {"shape": {"shape": {"width": width, "height": height}}}},
        "animations": anims,
    }
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(doc, f, indent="\t")
        f.write("\n")


def skeletons():
    white = (255, 255, 255, 255)
    skeleton(os.path.join("war", "warordersign"), "warordersign", 30, 40, white,
             {"blue": ("3c78ff", 1.1), "red": ("ff4030", 1.1), "jijie": ("ffd040", 1.2)})
    skeleton(os.path.join("ui", "holycity_combating"), "holycity_combating", 60, 20, (255, 120, 40, 200),
             {"effect1": ("ff7828", 1.3), "effect2": ("ffb040", 1.15)})
    skeleton(os.path.join("ui", "holycity_blessed"), "holycity_blessed", 110, 16, (255, 240, 120, 140),
             {"effect": ("fff078", 1.1)})
    skeleton(os.path.join("war", "hintbutton"), "hintbutton", 100, 44, (255, 230, 100, 110),
             {"animation": ("ffe664", 1.08)})
    skeleton(os.path.join("war", "hintchallenge"), "hintchallenge", 84, 40, (255, 230, 100, 110),
             {"animation": ("ffe664", 1.08)})


def main():
    city_marker()
    flag()
    capital_panel()
    treasure()
    ring()
    hint()
    icons()
    skeletons()


if __name__ == "__main__":
    main()
