#!/usr/bin/env python3
"""Writes the sample world map, map 1, and the rows that go with it:

- res/worldmap/tiledmap/1.json, the description: 4096 x 2048 px, 32-px
  tiles; a river running north to south with a bridge, one building of
  each kind, trees and rocks by streaming area (a big rock across two
  areas, listed once and referred to from the other), 25 treasure boxes and
  the walking grid with the river, the bridge and the buildings' cells;
- res/worldmap/tiledmap/1.tmx and terrain.png, the ground: grass, dark
  grass, water, sand banks and bridge planks;
- res/worldmap/ressheet.json;
- config/worldmap/: the building templates of those buildings, the outpost
  gate, resource points, cooldowns, camp, training ground, kill limit,
  quota, transfer, exploration and treasure-title tables.

Everything is computed from the tile position (no random numbers), so a run
gives the same bytes. The files are committed; this runs again only when the
sample changes."""

import argparse
import json
import math
import re
import os

from luatable import lua
from pngfile import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

MAP_ID = 1
WIDTH, HEIGHT, TILE = 4096, 2048, 32
COLS, ROWS = WIDTH // TILE, HEIGHT // TILE
AREA = 512
BRIDGE_ROWS = (30, 31)  # rows from the top

GRASS, DARK, WATER, SAND, PLANK = 1, 2, 3, 4, 5


def river_col(row):
    """The river's west edge at a row counted from the top."""
    return 62 + round(5 * math.sin(row / 7.0))


def ground(col, row):
    west = river_col(row)
    if west <= col < west + 3:
        return PLANK if row in BRIDGE_ROWS else WATER
    if col in (west - 1, west + 3):
        return PLANK if row in BRIDGE_ROWS else SAND
    return DARK if (col * 7 + row * 13) % 11 == 0 else GRASS


# ---- buildings: id, kind, x, y (map px, y up), outline half width, height ----

BUILDINGS = [
    (1000001, "playerfort", 640, 1024, 96, 160),
    (1051001, "outpost", 1400, 1500, 48, 96),
    (1059001, "outpost", 0, 0, 48, 96),  # the bridge gate, placed below
    (1030001, "respoint", 2600, 1500, 48, 80),
    (1030002, "respoint", 3000, 600, 48, 80),
    (1070001, "bootcamp", 2500, 500, 64, 96),
    (1080001, "brush", 3500, 1200, 64, 96),
    (1090001, "attrschool", 3400, 1700, 64, 112),
    (1060001, "transfer", 900, 400, 48, 64),
    (1040000, "portal", 3800, 300, 40, 80),
    (1020001, "plot", 1200, 800, 40, 72),
    (1020002, "switch", 1700, 300, 32, 48),
    (1010001, "monster", 2900, 1000, 40, 64),
    (1099001, "secretdoor", 3900, 1900, 32, 64),
]


# The priced gate: an id outside the guard rule (map, "051", number), whose
# records tools/worldmapdata/outposts.py owns.
GATE = 1059001


def bridge_gate():
    row = BRIDGE_ROWS[1]
    col = river_col(row) + 4
    return col * TILE + TILE // 2, HEIGHT - (row + 1) * TILE


def placed_buildings():
    out = []
    for bid, kind, x, y, hw, h in BUILDINGS:
        if bid == GATE:
            x, y = bridge_gate()
        out.append((bid, kind, x, y, hw, h))
    return out


def building_entry(bid, kind, x, y, hw, h):
    e = {
        "x": x, "y": y,
        # The picture's lower-left corner, so that it stands centred on (x, y).
        "image": [{"image": "worldmap/building/%s.png" % kind, "x": -hw, "y": 0}],
        "anchorPoint": "0,0",
        # Within the tap radius of the outline's centre: arriving there opens the hint.
        "movetarget": "0,-%d" % (TILE // 2),
        "hintposL": "-%d,0" % hw, "hintposR": "%d,0" % hw,
        "hintposT": "0,%d" % h, "hintposB": "0,0",
        "radius": 160,
    }
    if kind == "playerfort":
        e["hidetitle"] = 1
        e["groundAnima"] = "ui2"
    if kind == "outpost":
        e["skyAnima"] = "ui1"
        e["image"][0]["occupyImage"] = "worldmap/building/outpost_flag.png"
        e["image"][0]["alterimage"] = "worldmap/building/outpost_open.png"
    if kind == "secretdoor":
        e["undiscover"] = 1
    if kind == "transfer":
        e["visitpt"] = "gatept"
        e["gatept"] = "%d,-%d" % (hw - 8, 8)
    return e


def building_cells(placed):
    """Storage cell number -> position in obsid, for the tiles under each outline."""
    cells, obsid = {}, []
    for bid, _kind, x, y, hw, h in placed:
        index = len(obsid)
        obsid.append(bid)
        for col in range((x - hw) // TILE, (x + hw - 1) // TILE + 1):
            # Rows from the bottom, from the first that lies wholly above y: the
            # avatar stops just below, within the tap radius of the outline.
            for r in range((y + TILE - 1) // TILE, (y + h - 1) // TILE + 1):
                if 0 <= col < COLS and 0 <= r < ROWS:
                    cells[(ROWS - 1 - r) * COLS + col] = index
    return cells, obsid


def walk_bits():
    digits = []
    bits = []
    for row in range(ROWS):
        for col in range(COLS):
            bits.append(0 if ground(col, row) in (WATER, SAND) else 1)
    for i in range(0, len(bits), 4):
        v = 0
        for b in bits[i:i + 4]:
            v = v * 2 + b
        digits.append("%x" % v)
    return "".join(digits)


def area_of(x, y):
    return "%d_%d" % (int(x) // AREA, int(y) // AREA)


def open_ground(x, y):
    col, row = int(x) // TILE, ROWS - 1 - int(y) // TILE
    return 0 <= col < COLS and 0 <= row < ROWS and ground(col, row) in (GRASS, DARK)


# How far a tree or rock keeps from a building: one in front of its
# picture would hide the picture's title.
CLEAR_SIDE = 48
CLEAR_BELOW = 48
CLEAR_ABOVE = 64


def clear_of_buildings(x, y, placed):
    return all(not (bx - hw - CLEAR_SIDE <= x <= bx + hw + CLEAR_SIDE and by - CLEAR_BELOW <= y <= by + h + CLEAR_ABOVE)
               for _b, _k, bx, by, hw, h in placed)


def description():
    placed = placed_buildings()
    cells, obsid = building_cells(placed)
    grid = {"data": walk_bits(), "obsid": obsid}
    for cell, index in sorted(cells.items()):
        grid[str(cell)] = index

    areas = {}
    for bid, _kind, x, y, _hw, _h in placed:
        areas.setdefault(area_of(x, y), []).append({"gid": str(bid), "x": x, "y": y})
    taken = {(int(x) // TILE, int(y) // TILE) for _b, _k, x, y, _hw, _h in placed}
    for ax in range(WIDTH // AREA):
        for ay in range(HEIGHT // AREA):
            for k in range(3):
                x = ax * AREA + 60 + (k * 157 + ax * 31 + ay * 17) % 390
                y = ay * AREA + 50 + (k * 211 + ax * 23 + ay * 41) % 400
                if open_ground(x, y) and (x // TILE, y // TILE) not in taken and clear_of_buildings(x, y, placed):
                    areas.setdefault(area_of(x, y), []).append({"gid": "tree" if k != 1 else "rock", "x": x, "y": y})
    # The big rock stands across the border of areas 1_1 and 2_1: listed
    # once, referred to from the other area.
    areas.setdefault("1_1", []).append({"gid": "bigrock", "x": 1000, "y": 700})
    areas.setdefault("2_1", []).append({"refAreaTag": "1_1", "refAreaIdx": len(areas["1_1"])})

    treasure = {}
    n = 0
    k = 0
    while n < 25:
        x = 200 + (k * 733) % (WIDTH - 400)
        y = 150 + (k * 389) % (HEIGHT - 300)
        k += 1
        if not open_ground(x, y) or not open_ground(x + TILE, y):
            continue
        n += 1
        treasure[str(MAP_ID * 1000 + n)] = {"x": x, "y": y, "image": "worldmap/treasure/box%d.png" % (1 + n % 3)}

    return {
        "width": WIDTH, "height": HEIGHT, "tilewidth": TILE, "tileheight": TILE,
        "properties": {"startpos": "22,33", "rebornpos": "22,34", "soundid": 1},
        "build": {str(b[0]): building_entry(*b) for b in placed},
        "obsTmpl": {
            "tree": {"obstype": "base", "image": [{"image": "worldmap/obstacle/tree.png", "x": -24, "y": 0}]},
            "rock": {"image": [{"image": "worldmap/obstacle/rock.png", "x": -16, "y": 0, "anchor": "0,8"}]},
            "bigrock": {"obstype": "base", "image": [{"image": "worldmap/obstacle/bigrock.png", "x": -60, "y": 0}]},
        },
        "obsArea": dict(sorted(areas.items())),
        "treasure": treasure,
        "pathminigrid": grid,
    }


def navgrid():
    """The editor's navigation-mesh obstacles: two overlapping polygons, the
    second drawn counter-clockwise (in the map's y-up frame), and a plain
    rectangle object without points, which the generator passes over."""
    return (' <objectgroup name="navgrid">\n'
            '  <object id="1" x="1000.3" y="800">\n'
            '   <polygon points="0,0 300,0 300,200 0,200"/>\n'
            '  </object>\n'
            '  <object id="2" x="1200" y="900">\n'
            '   <polygon points="0,0 0,150 250,150 250,0"/>\n'
            '  </object>\n'
            '  <object id="3" x="100" y="100" width="50" height="50"/>\n'
            ' </objectgroup>\n')


def tmx():
    rows = []
    for row in range(ROWS):
        rows.append(",".join(str(ground(col, row)) for col in range(COLS)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="orthogonal" width="%d" height="%d" tilewidth="%d" tileheight="%d">\n'
            ' <tileset firstgid="1" name="terrain" tilewidth="%d" tileheight="%d">\n'
            '  <image source="terrain.png" width="%d" height="%d"/>\n'
            ' </tileset>\n'
            ' <layer name="ground" width="%d" height="%d">\n'
            '  <data encoding="csv">\n%s\n  </data>\n'
            ' </layer>\n'
            '%s'
            '</map>\n') % (COLS, ROWS, TILE, TILE, TILE, TILE, 5 * TILE, TILE, COLS, ROWS, ",\n".join(rows), navgrid())


def terrain_png(path):
    colours = {GRASS: (92, 148, 64), DARK: (70, 122, 52), WATER: (52, 104, 170), SAND: (196, 176, 120),
               PLANK: (140, 96, 56)}
    rows = []
    for y in range(TILE):
        row = b""
        for tile in (GRASS, DARK, WATER, SAND, PLANK):
            r, g, b = colours[tile]
            for x in range(TILE):
                shade = 0
                if tile == WATER and (x + 2 * y) % 16 < 2:
                    shade = 24
                if tile == PLANK and y % 8 == 0:
                    shade = -30
                if tile in (GRASS, DARK) and (x * 5 + y * 3) % 29 == 0:
                    shade = 18
                row += bytes((max(0, min(255, r + shade)), max(0, min(255, g + shade)), max(0, min(255, b + shade)), 255))
        rows.append(row)
    write_png(path, 5 * TILE, TILE, rows)


# ---- table files ----

NAMES = {
    "playerfort": "我的城堡", "outpost": "守卫(1级)", "respoint": "金矿", "bootcamp": "新兵营", "brush": "试炼场",
    "attrschool": "武术学院", "transfer": "传送阵", "portal": "传送门", "plot": "古老的石碑", "switch": "机关",
    "monster": "山贼", "secretdoor": "密道",
}


def building_tmpl(bid, kind):
    t = {"id": bid, "buildingtype": kind, "name": NAMES[kind], "enemyDesc": "黑暗军团的前哨部队", "monsterId": 0,
         "action": 0, "param": 0, "dropId": 0, "firstDropId": 0, "isOpen": 0, "occupyCondition": 0,
         "arrivalCondition": 0, "preBuildId": 0, "token": 0, "dropreward": 0}
    params = {GATE: 1, 1030001: 1, 1030002: 2, 1070001: 1, 1080001: 1, 1090001: 1, 1040000: 1, 1020001: 1,
              1020002: 2, 1010001: 300}
    t["param"] = params.get(bid, 0)
    if kind == "outpost":
        t["action"] = 10
        t["monsterId"] = 11001 if bid == 1051001 else 19001
    if kind == "respoint":
        t["name"] = "金矿" if bid == 1030001 else "林场"
    if kind == "plot":
        # Who joins at the first visit; a joiner's level stands above the root type (type = kind + level << 16).
        # Soldiers of two kinds: a row of soldier cells (a hero would show alone, as its card).
        t["dropList"] = [{"type": 3 + (3 << 16), "param": 1101, "amount": 20},
                         {"type": 3 + (2 << 16), "param": 2101, "amount": 10}]
    if kind == "switch":
        t["desc"] = "机关启动了，远处的石门缓缓打开"
    if kind == "monster":
        t["monsterId"] = 11003
        t["firstDropList"] = [{"type": 1, "param": 2, "amount": 1000, "randamount": 0},
                              {"type": 4, "param": 101, "amount": 2, "randamount": 0}]
        t["dropList"] = [{"type": 1, "param": 2, "amount": 300, "randamount": 0},
                         {"type": 4, "param": 101, "amount": 1, "randamount": 2}]
    return t


def generated_outpost(bid, kind):
    """Rule-formed outpost ids belong to the guard generator."""
    return kind == "outpost" and re.fullmatch(r"([1-9]|1[0-7])051\d{3}", str(bid)) is not None


def tables(placed):
    out = {}
    for bid, kind, *_ in placed:
        if not generated_outpost(bid, kind):
            out["building/%d" % bid] = building_tmpl(bid, kind)
    # The guards of the sample's outpost, gate and monster.
    out["monster/11001"] = {"id": 11001, "level": 1, "team1": 1010011, "team2": 0, "team3": 0}
    out["monster/19001"] = {"id": 19001, "level": 1, "team1": 1010011, "team2": 1010021, "team3": 0}
    out["monster/11003"] = {"id": 11003, "level": 2, "team1": 1010021, "team2": 1010031, "team3": 1010041}
    out["outpost/1"] = {"openDesc": "交出买路钱便可通过", "btnDesc": "开启", "cost": [{"type": 1, "param": 2, "value": 500}]}
    out["respoint/1"] = {"id": 1, "yieldType": 2, "yield": 100, "yieldPeriod": 3600, "gatherTime": 1800, "dropId": 0,
                         "level": 1, "monsterId": 0, "action": 5, "token": 0,
                         "dropList": [{"type": 1, "param": 2, "amount": 50, "const": 1}]}
    out["respoint/2"] = {"id": 2, "yieldType": 3, "yield": 120, "yieldPeriod": 3600, "gatherTime": 1800, "dropId": 0,
                         "level": 1, "monsterId": 0, "action": 5, "token": 0,
                         "dropList": [{"type": 1, "param": 3, "amount": 60, "const": 1}]}
    out["respointcd"] = {1: {"cdtime": 60}, 5: {"cdtime": 300}, 10: {"cdtime": 900}}
    # A soldier costs coin and wood; the camp restocks once a day.
    out["bootcamp/1"] = {"id": 1, "soldierTmplId": 1101, "level": 1, "amount": 50, "time": 86400,
                         "price": {1: [{"type": 1, "param": 2, "value": 20}, {"type": 1, "param": 3, "value": 10}]}}
    # The training ground's stages by row: stage, guard (the monster rows above), title, level and the
    # rewards (resource, amount); the second stage gives none.
    stages = [(3, 11003, "第三关", 5, ((2, 3000), (3, 2000), (4, 2000), (5, 2000), (1, 50), (9, 20), (6, 1000))),
              (1, 11001, "第一关", 1, ((2, 1000), (3, 500))),
              (2, 19001, "第二关", 3, ())]
    out["brush/1"] = {row: {"id": sid, "monsterId": m, "enemyDesc": d, "level": lv, "dropId": 0,
                            "dropList": [{"type": 1, "param": p, "amount": a} for p, a in drops]}
                      for row, (sid, m, d, lv, drops) in enumerate(stages, 1)}
    out["mapmonsterlimit/300"] = {"countLimit": 3}
    out["occupyresnum"] = [2, 3, 3, 4, 4, 5, 5, 6, 6, 8]
    out["transfer"] = [{"mapId": 1, "buildId": 1060001, "name": "晨曦平原", "pos": 1},
                       {"mapId": 2, "buildId": 2060001, "name": "幽暗森林", "pos": 1}]
    # Map 2, not reached in the sample: its transfer point and one exploration row (a generated outpost),
    # so the transfer list shows it as the one undiscovered map.
    out["building/2060001"] = dict(building_tmpl(1060001, "transfer"), id=2060001)
    # A mine of map 2, which a player may hold from map 1: with it the quota fills (worldmapfull.json).
    out["building/2030001"] = dict(building_tmpl(1030002, "respoint"), id=2030001)
    out["explore/2"] = [{"buildId": 2051001, "icon": 1, "dropList": [{"type": 1, "param": 2, "amount": 800}]}]
    # The exploration of map 1 (its pictures: tools/artgen/worldmap_explore.py): explore points in the
    # picture node's coordinates (its centre), chests and monsters in the exploration map's.
    out["explorepoint"] = [{"buildId": 1051001, "posx": -120, "posy": 20}, {"buildId": 1030001, "posx": 140, "posy": -30}]
    out["explorebox"] = [{"buildId": 1051001, "posx": -230, "posy": -50,
                          "monster": [{"buildId": 1010001, "headid": 101, "posx": -330, "posy": 120}]},
                         {"buildId": 1030001, "posx": 40, "posy": -100}]
    out["explore/1"] = [{"buildId": 1051001, "icon": 1, "dropList": [{"type": 1, "param": 2, "amount": 500}]},
                        {"buildId": 1030001, "icon": 2, "dropList": [{"type": 1, "param": 3, "amount": 500}]}]
    out["treasuredesc"] = {1: "木质宝箱", 2: "铁质宝箱", 3: "黄金宝箱"}
    return out


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    # Another root writes the same files elsewhere (tools/checks/samples_current.py compares them).
    parser.add_argument("--root", default=ROOT, help="the tree to write into (default: this repository)")
    args = parser.parse_args(argv)
    res = os.path.join(args.root, "res", "worldmap")
    config = os.path.join(args.root, "config", "worldmap")
    desc = description()
    write(os.path.join(res, "tiledmap", "%d.json" % MAP_ID), json.dumps(desc, ensure_ascii=False, separators=(",", ":")) + "\n")
    write(os.path.join(res, "tiledmap", "%d.tmx" % MAP_ID), tmx())
    terrain_png(os.path.join(res, "tiledmap", "terrain.png"))
    write(os.path.join(res, "ressheet.json"), json.dumps({str(MAP_ID): "plain"}) + "\n")
    for name, value in tables(placed_buildings()).items():
        write(os.path.join(config, name), lua(value) + "\n")


if __name__ == "__main__":
    main()
