#!/usr/bin/env python3
"""Writes the battle HUD's layouts and stand-in art: res/ui/uicombat.json
(timeline animations "tocombat" and "todeploy" with the frame event
"onDeployEnd"), res/ui/combat/combat_pause.json, res/ui/uicombattiny.json,
res/ui/combat/hint_skill.json, the speed frames of the sheet
res/spritesheets/uicombathud and the skeletons ui/combatstart, ui/herorings
(animations quality1 to quality6), ui/combatbuffactive, effect/buffblink,
effect/100, the fallback figures hero/0 and weapon/0 and the crossbow cart
weapon/32. The files are committed; this runs again only when the art
changes."""

import json
import os
import struct

from mainscene import plist
from pngfile import write_png, write_rects_png as png
from skeletons import atlas
from skeletons import png as skeleton_png

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
W, H = 1136, 640
# Icons are drawn 64 wide; a passive slot of the team panel is 26.
ICON_26 = 0.4
QUALITY = ["ffffffff", "48d048ff", "4890f0ff", "b060f0ff", "f0a030ff", "f04040ff"]


def node(kind, name, pos=(0, 0), **extra):
    n = {"type": kind, "name": name, "position": list(pos)}
    n.update(extra)
    return n


def panel(name, pos, size, colour=(20, 24, 34), opacity=200, **extra):
    return node("Layout", name, pos, size=list(size), backgroundColourType="solid", backgroundColour=list(colour),
                backgroundOpacity=opacity, **extra)


def text(name, pos, value, size=20, colour=(240, 236, 220), anchor=(0.5, 0.5), **extra):
    return node("Text", name, pos, text=value, fontSize=size, textColour=list(colour), anchor=list(anchor), **extra)


def box(name, pos, size, colour, children=(), opacity=255):
    """A clickable coloured square standing for an icon holder."""
    return panel(name, pos, size, colour, opacity, anchor=[0.5, 0.5], touchEnabled=True, children=list(children))


def button(name, pos, size, title, colour=(196, 136, 40), children=(), under=(), **extra):
    return panel(name, pos, size, colour, 255, anchor=[0.5, 0.5], touchEnabled=True,
                 children=list(under) + [text("title", (size[0] / 2, size[1] / 2), title, 20)] + list(children), **extra)


def stars(prefix, pos, star="nodeStar", count=5):
    return panel("#" + prefix, pos, (count * 14, 14), (0, 0, 0), 0, anchor=[0.5, 0.5], children=[
        panel("#%s_%d" % (star, i), (i * 14 - 13, 1), (12, 12), (250, 210, 60), 255) for i in range(1, count + 1)])


def head(name, pos, scale=1.0, win=True):
    """A head of the queue or the round result: frame, portrait, stars, out cross, name."""
    kids = [node("ImageView", "#heroQuality", (0, 0), scale9=False),
            # Icons land centred on their holder: the holder sits at the middle.
            panel("iconBg", (-32, -32), (64, 64), (90, 70, 60), 255),
            node("Node", "#nodeIcon", (0, 0)),
            stars("starPanel", (0, -42)),
            text("#cha", (0, 0), "X", 48, (230, 30, 30)),
            text("#labelName", (0, 48), "", 16)]
    if win:
        kids.append(panel("#winIcon", (20, 20), (14, 14), (250, 220, 80), 255))
    return node("Node", name, pos, scale=[scale, scale], children=kids)


def hero_info(side):
    """The team panel of a side: portrait, stars, name, four skills, ten passive slots."""
    left = side == 1
    x0 = 0 if left else W - 360
    dx = 1 if left else -1
    cx = 44 if left else 316
    skills = [node("Node", "#nodeSkill_%d" % i, (cx + dx * (70 + 52 * i), 80), children=[
        node("ImageView", "#skillQuality", scale=[0.62, 0.62]), panel("iconBg", (-20, -20), (40, 40), (70, 90, 130), 255),
        node("Node", "#skillIcon", (0, 0), scale=[0.62, 0.62]),
        box("#touchPanel", (0, 0), (44, 44), (0, 0, 0), opacity=1)]) for i in range(1, 5)]
    effects = []
    for i in range(1, 11):
        row, col = (0, i - 1) if i <= 8 else (1, i - 9)
        effects.append(box("#lyEffect_%d" % i, (cx + dx * (60 + 30 * col), 22 - 28 * row), (26, 26), (60, 60, 70),
                           [node("ImageView", "#imgQuality", (13, 13), scale=[ICON_26, ICON_26]),
                            node("Node", "#ndIcon", (13, 13), scale=[ICON_26, ICON_26])]))
    return panel("#heroInfo_%d" % side, (x0, H - 120), (360, 120), (16, 20, 30), 190, children=[
        node("ImageView", "#heroQuality", (cx, 70)),
        panel("iconBg", (cx - 30, 40), (60, 60), (120, 90, 70), 255),
        node("Node", "#nodeIcon", (cx, 70)),
        stars("starPanel", (cx, 28)),
        text("#labelName", (cx + dx * 140, 106), "", 18),
    ] + skills + effects)


def hero_model(side):
    left = side == 1
    x = 170 if left else W - 170
    prefix = "Atk" if left else "Def"
    weapons = [node("Node", "#nd%sWeapon_%d" % (prefix, p), (x + (-70 if left else 70) + (p - 1) * (50 if left else -50), 250),
                    children=[node("Node", "#ndIcon"), node("Node", "#ndMsg", (0, 50))]) for p in (1, 2)]
    return [node("Node", "#nd%sHero" % prefix, (x, 330), children=[
        panel("winTimesBg", (-35, -62), (70, 26), (120, 30, 30), 230, children=[text("winTimesText", (35, 13), "胜{1}", 16)])]),
        node("Node", "#nd%sHeroMsg" % prefix, (x, 415))] + weapons


def uicombat():
    heads = []
    for side in (1, 2):
        left = side == 1
        heads.append(node("Node", "#nodeHero_%d" % side, (0, 0), children=[
            head("#nodeHead_%d" % k, ((110 + 76 * (k - 1)) if left else (W - 110 - 76 * (k - 1)), H - 170), 0.8)
            for k in (1, 2, 3)]))
    results = [head("#roundResHead_%d" % s, (W / 2 + (-160 if s == 1 else 160), 330), 1.4, False) for s in (1, 2)]
    bottom = [
        # Low and see-through: the map's bottom row of deploy slots lies under it.
        panel("#lyDeployDown", (0, 0), (W, 52), (10, 12, 20), 110),
        button("#btnStart", (W / 2, 26), (180, 44), "开始战斗", (60, 150, 60), under=[node("Node", "#ndStartAnima", (90, 22))]),
        button("#btnGiveup", (80, 26), (120, 40), "放弃", (150, 60, 60)),
        button("#btnSpeed", (W - 70, 26), (100, 40), "", (60, 90, 150), [
            node("Sprite", "#sprSpeed", (50, 20), anchor=[0.5, 0.5])]),
        button("#btnSkip", (W - 190, 26), (100, 40), "暂停", (90, 90, 110)),
        panel("#startright", (W - 250, 100), (240, 60), (0, 0, 0), 0),
        panel("#deployright", (W - 250, 160), (240, 60), (0, 0, 0), 0),
        button("#btnContinue", (W - 380, 26), (120, 40), "播放", (60, 130, 90), visible=False),
    ]
    root = node("Node", "uicombat", children=[
        panel("#topTime", (W / 2 - 90, H - 70), (180, 66), (16, 20, 30), 200, children=[
            text("#labelTime", (90, 44), "00 : 00", 26, (255, 236, 160)),
            text("#labelRound", (90, 16), "第{1}回合", 18)]),
        hero_info(1), hero_info(2)] + heads + hero_model(1) + hero_model(2) + results + [
        node("Node", "#ndSprResult", (W / 2, 330), children=[
            node("Sprite", "#sprResult", image="ui/combat/round_win.png", anchor=[0.5, 0.5])])] + bottom)
    down = lambda n: {"node": n, "property": "position", "keys": []}
    tracks = []
    for name, at in (("#btnStart", (W / 2, 26)), ("#btnGiveup", (80, 26)), ("#lyDeployDown", (0, 0))):
        t = down(name)
        off = (at[0], at[1] - 120)
        t["keys"] = [{"frame": 0, "value": list(at)}, {"frame": 15, "value": list(off), "ease": "quadIn"},
                     {"frame": 20, "value": list(off)}, {"frame": 40, "value": list(at), "ease": "quadOut"}]
        tracks.append(t)
    for s in (1, 2):
        tracks.append({"node": "#roundResHead_%d" % s, "property": "opacity", "keys": [
            {"frame": 20, "value": 255}, {"frame": 40, "value": 255}]})
    return {"version": 1, "size": [W, H], "root": root, "timeline": {
        "frameRate": 60, "duration": 40,
        "animations": [{"name": "tocombat", "start": 0, "end": 15}, {"name": "todeploy", "start": 20, "end": 40}],
        "tracks": tracks, "events": [{"frame": 40, "name": "onDeployEnd"}]}}


def pause():
    return {"version": 1, "size": [400, 240], "root": node("Node", "combat_pause", children=[
        panel("shade", (-W, -H), (2 * W, 2 * H), (0, 0, 0), 150, touchEnabled=True),
        panel("bg", (-200, -120), (400, 240), (24, 28, 40), 240, children=[
            text("title", (200, 200), "暂停", 28),
            button("#btnContinue", (110, 80), (160, 60), "继续", (60, 150, 60)),
            button("#btnRestart", (290, 80), (160, 60), "重新开始", (196, 136, 40))])])}


def tiny():
    kids = [panel("#topTime", (W / 2 - 80, H - 56), (160, 52), (16, 20, 30), 200, children=[
        text("#lbTime", (80, 34), "00 : 00", 22, (255, 236, 160)), text("#lbRound", (80, 12), "第{1}回合", 16)])]
    for side in (1, 2):
        left = side == 1
        x0 = 0 if left else W - 300
        cx = 40 if left else 260
        dx = 1 if left else -1
        skills = [box("#nodeSkill_%d" % i, (cx + dx * (60 + 44 * i), 44), (38, 38), (40, 50, 70), [
            node("ImageView", "#imgQuality", (19, 19), scale=[0.6, 0.6]),
            node("Node", "#ndIcon", (19, 19), scale=[0.6, 0.6])]) for i in range(1, 5)]
        effects = [box("#lyEffect_%d" % i, (cx + dx * (50 + 26 * ((i - 1) % 8)), 12 - 26 * ((i - 1) // 8)), (22, 22),
                       (60, 60, 70), [node("ImageView", "#imgQuality", (11, 11), scale=[0.34, 0.34]),
                                      node("Node", "#ndIcon", (11, 11), scale=[0.34, 0.34])])
                   for i in range(1, 11)]
        kids.append(panel("#heroInfo_%d" % side, (x0, H - 100), (300, 100), (16, 20, 30), 190, children=[
            node("ImageView", "#imgQuality", (cx, 56)), panel("iconBg", (cx - 26, 30), (52, 52), (120, 90, 70), 255),
            # Icons land centred on their holder: the holder sits at the middle.
            node("Node", "#ndIcon", (cx, 56), scale=[0.8, 0.8]),
            stars("lyStar", (cx, 18), "ndStar"),
            text("#lbName", (cx + dx * 120, 84), "", 16), text("#lbPlayerName", (cx + dx * 120, 64), "", 14,
                                                                (180, 200, 240))] + skills + effects))
        prefix = "Atk" if left else "Def"
        x = 150 if left else W - 150
        kids += [node("Node", "#nd%sHero" % prefix, (x, 330)), node("Node", "#nd%sHeroMsg" % prefix, (x, 430))]
        kids += [node("Node", "#nd%sWeapon_%d" % (prefix, p), (x + dx * (-60 + 50 * (p - 1)), 250),
                      children=[node("Node", "#ndIcon"), node("Node", "#ndMsg", (0, 40))]) for p in (1, 2)]
    return {"version": 1, "size": [W, H], "root": node("Node", "uicombattiny", children=kids)}


def hint_skill():
    return {"version": 1, "size": [320, 150], "root": node("Node", "hint_skill", children=[
        node("Layout", "panel_hint", anchor=[0, 0.5], size=[320, 150], children=[
            panel("image_bg", (0, 0), (320, 150), (24, 28, 40), 235, sizePercent=[1, 1]),
            text("#labelSkillName", (16, 128), "", 22, anchor=[0, 0.5]),
            text("#lbActive", (304, 128), "已激活", 18, (40, 238, 40), anchor=[1, 0.5]),
            text("#labelSkillDesc", (16, 108), "", 18, anchor=[0, 1], areaSize=[288, 96])]),
        node("Sprite", "sprite_arrow", image="res/ui/base/hint_arrow.png", anchor=[1, 0.5])])}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def ring(path, size):
    """A white ring fading out towards its rim, tinted by the animations."""
    half = (size - 1) / 2
    rows = []
    for y in range(size):
        row = b""
        for x in range(size):
            d = (((x - half) / half) ** 2 + ((y - half) / half) ** 2) ** 0.5
            a = max(0.0, 1 - abs(d - 0.8) / 0.2) if d <= 1 else 0
            row += struct.pack("4B", 255, 255, 255, int(230 * a))
        rows.append(row)
    write_png(path, size, size, rows)


def pulse(t):
    return {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": t / 2, "x": 1.08, "y": 1.08}, {"time": t, "x": 1, "y": 1}]}


def skeleton(folder, colour, animations, size=32, picture=None, flat=1.0):
    """One square on one bone (flat: its height over its width); animations:
    name -> (bone keys, slot colour keys)."""
    out = os.path.join(RES, "skeleton", folder)
    os.makedirs(out, exist_ok=True)
    if picture:
        picture(os.path.join(out, "skeleton.png"), size)
    else:
        skeleton_png(os.path.join(out, "skeleton.png"), size, size, [(0, 0, size, size, colour)])
    atlas(os.path.join(out, "skeleton.atlas"), size, size, [("square", 0, 0, size, size)])
    anims = {}
    for name, (bone, slot) in animations.items():
        a = {"bones": {"square": bone}}
        if slot:
            a["slots"] = {"square": {"color": slot}}
        anims[name] = a
    write_json(os.path.join(out, "skeleton.json"), {
        "skeleton": {"hash": folder.replace("/", "_"), "width": size, "height": size},
        "bones": [{"name": "root"}, {"name": "square", "parent": "root"}],
        "slots": [{"name": "square", "bone": "square", "attachment": "square"}],
        "skins": {"default": {"square": {"square": {"width": size, "height": size * flat}}}},
        "animations": anims})


def grow(t, a, b):
    return {"scale": [{"time": 0, "x": a, "y": a}, {"time": t, "x": b, "y": b}]}


def fade(t):
    return [{"time": 0, "color": "ffffffff"}, {"time": t, "color": "ffffff00"}]


def spin(t):
    return {"rotate": [{"time": 0, "angle": 0}, {"time": t / 2, "angle": 180}, {"time": t, "angle": 360}]}


def figure(folder, colour, width, height):
    """The fallback model of a folder: one block that breathes, walks, strikes and casts."""
    bob = {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 3}, {"time": 2, "x": 0, "y": 0}]}
    stride = {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.25, "x": 0, "y": 4}, {"time": 0.5, "x": 0, "y": 0}]}
    lunge = {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.15, "x": 14, "y": 0}, {"time": 0.4, "x": 0, "y": 0}]}
    out = os.path.join(RES, "skeleton", folder)
    os.makedirs(out, exist_ok=True)
    skeleton_png(os.path.join(out, "skeleton.png"), width, height, [(0, 0, width, height, colour)])
    atlas(os.path.join(out, "skeleton.atlas"), width, height, [("square", 0, 0, width, height)])
    write_json(os.path.join(out, "skeleton.json"), {
        "skeleton": {"hash": folder.replace("/", "_"), "width": width, "height": height},
        "bones": [{"name": "root"}, {"name": "square", "parent": "root", "y": height / 2}],
        "slots": [{"name": "square", "bone": "square", "attachment": "square"}],
        "skins": {"default": {"square": {"square": {"width": width, "height": height}}}},
        "animations": {"idle": {"bones": {"square": bob}}, "walk": {"bones": {"square": stride}},
                       "attack": {"bones": {"square": lunge}}, "skill": {"bones": {"square": grow(0.4, 1.2, 1.0)}}}})


def art():
    figure("hero/0", (200, 170, 120, 255), 48, 80)
    figure("weapon/0", (140, 140, 160, 255), 40, 40)
    # The crossbow cart the war's team figures and garrisons draw.
    figure("weapon/32", (150, 110, 70, 255), 48, 32)
    skeleton("ui/combatstart", (255, 240, 150, 90), {"Effect": (grow(1.0, 0.8, 1.3), fade(1.0))}, 48)
    skeleton("ui/herorings", None, {
        "quality%d" % q: (pulse(2.0), [{"time": 0, "color": QUALITY[q - 1]}]) for q in range(1, 7)}, 96, ring, 0.35)
    skeleton("ui/combatbuffactive", (120, 255, 120, 150), {"Effect": (grow(0.8, 0.9, 1.15), None)}, 28)
    skeleton("effect/buffblink", (255, 255, 255, 220), {"Effect": (grow(0.3, 1.6, 1.0), fade(0.3))}, 28)
    skeleton("effect/100", (255, 200, 80, 220), {"Effect": (grow(0.5, 0.4, 1.8), fade(0.5))}, 40)
    # The speed frames, and the hero frames by quality the heads and panels show.
    speeds = [("uicombat/btn_play_%d.png" % n, 32 * i, 0, 32, 32) for i, n in enumerate((1, 2, 4))]
    rects = []
    for i, (marks, c) in enumerate(((1, (240, 240, 240, 255)), (2, (150, 240, 150, 255)), (3, (255, 190, 80, 255)))):
        # marks play triangles side by side, as columns narrowing to a point.
        w = 28 // marks
        for m in range(marks):
            x0 = 32 * i + 2 + m * w
            for col in range(w - 1):
                h = max(2, int(24 * (1 - col / (w - 1))))
                rects.append((x0 + col, 16 - h // 2, 1, h, c, False))
    frames = []
    for q in range(1, 7):
        x, c = 72 * (q - 1), tuple(int(QUALITY[q - 1][i:i + 2], 16) for i in (0, 2, 4)) + (255,)
        frames.append(("uipreparecombat/iconbg%d.png" % q, x, 32, 72, 72))
        # A hollow frame: four edges around the portrait.
        rects += [(x, 32, 72, 5, c, False), (x, 99, 72, 5, c, False), (x, 37, 5, 62, c, False),
                  (x + 67, 37, 5, 62, c, False)]
    folder = os.path.join(RES, "spritesheets")
    png(os.path.join(folder, "uicombathud.png"), 432, 104, rects)
    plist(os.path.join(folder, "uicombathud.plist"), "uicombathud.png", 432, 104, speeds + frames)
    png(os.path.join(RES, "ui", "combat", "round_win.png"), 48, 48, [(0, 0, 48, 48, (250, 210, 60, 255), True)])


if __name__ == "__main__":
    write_json(os.path.join(RES, "ui", "uicombat.json"), uicombat())
    write_json(os.path.join(RES, "ui", "combat", "combat_pause.json"), pause())
    write_json(os.path.join(RES, "ui", "uicombattiny.json"), tiny())
    write_json(os.path.join(RES, "ui", "combat", "hint_skill.json"), hint_skill())
    art()
