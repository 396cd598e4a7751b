#!/usr/bin/env python3
"""Writes the holy-city minimap's layout and placeholder art:

- res/ui/campaign_battle/nation/holycity_minimap: a panel of 760 x 540
  centred on its origin: the background holder nodeBG, the map field
  lyField (500 x 500, the sample map's 4096 x 4096 units) with the view
  frame selected, the touch area ndTouch over the field, btnClose, the
  country legend ndCountry_1 to ndCountry_6 (ndDot, nationName) and the
  activity legend lyActivity_1 (holy city) and lyActivity_2 (monsters);
- res/ui/campaign_battle/nation/minimap_frame.png, the view frame;
- spritesheets/campaignmini: the minimap's frames of the "campaign" names:
  nationtips, nationattack, nationdots_home, nationdots_blessed,
  nationdots_monster, dacheng8 and dacheng9 (the country's marked city,
  another's and its own), xiaocheng (a small city) and the big cities'
  icons dacheng1 to dacheng5 by level;
- res/icon/nation/minimapbg1.jpg: map 1 seen from above, 500 x 500, the
  roads of the sample drawn in, in 8-pixel blocks.

Everything is fixed data; the files are committed and this runs again only
when they change."""

import math
import os

from citybattle_result import button, node, panel, text
from jpegfile import write_jpeg
from pngfile import write_rects_png
from warmap_art import disc, sheet
from warmap_sample import CITIES, PATHS
from warmap_scene import write as scene_write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "res")
GOLD = (255, 214, 60)
FIELD = 500
MAP = 4096
WHITE = (255, 255, 255, 255)


def layout():
    fx, fy = -360, -262
    countries = [dict(node("Node", "#ndCountry_%d" % k, (190, 200 - 36 * (k - 1))), children=[
        node("Node", "#ndDot", (10, 0)),
        text("#nationName", (28, 0), "", 16, anchor=(0, 0.5)),
    ]) for k in range(1, 7)]
    activities = [dict(node("Node", "#lyActivity_%d" % k, (190, -60 - 36 * (k - 1))), children=[
        node("ImageView", "dot", (10, 0), anchor=[0.5, 0.5], image="icon/nation/%s.png" % frame, size=[18, 18],
             ignoreContentSize=False),
        text("label", (28, 0), title, 16, anchor=(0, 0.5)),
    ]) for k, (frame, title) in enumerate([("nationdots_blessed", "圣城活动"), ("nationdots_monster", "怪物攻城")], 1)]
    scene_write("nation/holycity_minimap", (760, 540), [
        panel("bg", (-380, -270), (760, 540), (20, 24, 34), 245),
        text("title", (-110, 254), "战 区 地 图", 16, GOLD),
        node("Node", "#nodeBG", (fx, fy)),
        dict(panel("#lyField", (fx, fy), (FIELD, FIELD), (0, 0, 0), 0), children=[
            node("ImageView", "#selected", (0, 0), anchor=[0.5, 0.5], image="ui/campaign_battle/nation/minimap_frame.png",
                 size=[100, 60], scale9=True, capInsets=[3, 3, 2, 2], ignoreContentSize=False, zOrder=10),
        ]),
        panel("#ndTouch", (fx, fy), (FIELD, FIELD), (0, 0, 0), 0),
        button("#btnClose", (340, 232), "关闭", (70, 40), (90, 96, 110)),
        text("legend", (190, 236), "国家", 16, GOLD, anchor=(0, 0.5)),
        *countries,
        *activities,
    ])


def frame_png():
    path = os.path.join(RES, "ui", "campaign_battle", "nation", "minimap_frame.png")
    write_rects_png(path, 8, 8, [(0, 0, 8, 8, (255, 230, 90, 255), False), (3, 3, 2, 2, (0, 0, 0, 0), False)])


def diamond(colour):
    return lambda u, v: colour if abs(u - 0.5) + abs(v - 0.5) < 0.5 else None


def house(colour):
    def at(u, v):
        if v > 0.45 and 0.2 < u < 0.8:
            return colour
        if v <= 0.45 and abs(u - 0.5) < v * 1.1:
            return colour
        return None
    return at


def star(colour):
    def at(u, v):
        a = math.atan2(v - 0.5, u - 0.5)
        r = math.hypot(u - 0.5, v - 0.5)
        return colour if r < 0.22 + 0.26 * abs(math.cos(2.5 * a)) else None
    return at


def ring(colour, inner):
    def at(u, v):
        d = math.hypot(u - 0.5, v - 0.5) * 2
        if d > 1:
            return None
        return colour if d > inner else (40, 30, 20, 255)
    return at


def sprites():
    frames = [
        ("campaign/nationtips.png", 0, 0, 16, 16, disc(WHITE, WHITE)),
        ("campaign/nationattack.png", 16, 0, 24, 24, diamond(WHITE)),
        ("campaign/nationdots_home.png", 40, 0, 22, 22, house(WHITE)),
        ("campaign/nationdots_blessed.png", 62, 0, 20, 20, star((255, 236, 120, 255))),
        ("campaign/nationdots_monster.png", 82, 0, 20, 20, disc((190, 60, 200, 255), (90, 20, 90, 255))),
        ("campaign/dacheng8.png", 102, 0, 24, 24, ring((230, 80, 60, 255), 0.5)),
        ("campaign/dacheng9.png", 126, 0, 24, 24, ring((90, 200, 110, 255), 0.5)),
        ("campaign/xiaocheng.png", 150, 0, 12, 12, disc(WHITE, (120, 120, 120, 255))),
    ]
    for level in range(1, 6):
        size = 14 + 2 * level
        frames.append(("campaign/dacheng%d.png" % level, 162 + 24 * (level - 1), 0, size, size, ring(WHITE, 0.55)))
    sheet("campaignmini", 288, 24, frames)


def background():
    unit = MAP / FIELD
    roads = []
    for path in PATHS:
        ids = [int(x) for x in path.split(",")]
        for a, b in zip(ids, ids[1:]):
            roads.append(((CITIES[a][1], CITIES[a][2]), (CITIES[b][1], CITIES[b][2])))

    def near_road(x, y):
        for (ax, ay), (bx, by) in roads:
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
            if math.hypot(ax + t * dx - x, ay + t * dy - y) < 40:
                return True
        return False

    def colour(bx, by):
        x = (bx * 8 + 4) * unit
        y = MAP - (by * 8 + 4) * unit
        if near_road(x, y):
            return (150, 118, 80)
        shade = int(12 * math.sin(x / 300.0) * math.cos(y / 260.0))
        return (74 + shade, 110 + shade, 62 + shade)

    folder = os.path.join(RES, "icon", "nation")
    os.makedirs(folder, exist_ok=True)
    write_jpeg(os.path.join(folder, "minimapbg1.jpg"), FIELD, FIELD, colour)


def main():
    layout()
    frame_png()
    sprites()
    background()


if __name__ == "__main__":
    main()
