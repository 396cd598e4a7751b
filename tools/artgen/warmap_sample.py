#!/usr/bin/env python3
"""Writes the sample season map, map 1, and the war tables that go with it:

- config/war/map1.json: 4096 x 4096 px; three countries, each with a
  capital that is a big city with fief sites (a fief site listed under the
  empty key belongs to the middle city 1500, which is no big city), a lost
  city (1400) between countries 1 and 2, personal raid sites (the castles of
  each country, 10000000 + its capital, and a plain one), two roadblocks
  (1103-1500 a barrier, 1203-1500 not) and clouds by region and over the
  barrier's road;
- config/war/: the season, war-city and roadblock templates, the war-city
  constants, drops, declarations, chariots, transfers, the tutorial's army
  record and war play, and in sub-folders the city buildings, building
  levels, city levels, garrisons, titles, country levels and ore bonuses;
- config/place/pkplace (each country's name and capital city), config/raid/investigatecost,
  config/hero/herotips;
- the ranking, reward and goal tables and the attack guides;
- the war map's ground, res/campaignmap/: the tile map map1.tmx with its
  tile set ground.png, the decoration file map1.json (one obstacle shared
  by reference between two areas) and the road file map1_road.json.

This generator owns the config/war files it writes: later rows for those
files are added here. Everything is fixed data, so a run gives the same
bytes. The files are committed; this runs again only when the sample changes."""

import argparse
import json
import math
import os

from luatable import Raw, lua
from pngfile import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GROUND_TILE = 128
GROUND_CROP = 512

# id: (name, x, y, country, level, big)
CITIES = {
    101: ("青龙城", 600, 600, 1, 3, True),
    1102: ("东关", 1100, 700, 1, 1, False),
    1103: ("东林", 1500, 1100, 1, 2, False),
    1104: ("东湖", 800, 1200, 1, 1, False),
    201: ("白虎城", 3500, 600, 2, 3, True),
    1202: ("西关", 3000, 700, 2, 1, False),
    1203: ("西林", 2600, 1100, 2, 2, False),
    1204: ("西湖", 3300, 1200, 2, 1, False),
    301: ("朱雀城", 2048, 3600, 3, 3, True),
    1302: ("南关", 1700, 3100, 3, 1, False),
    1303: ("南林", 2048, 2700, 3, 2, False),
    1304: ("南湖", 2400, 3100, 3, 1, False),
    1400: ("失落之城", 2048, 800, 0, 2, False),
    1500: ("中原", 2048, 2048, 0, 4, False),
}
LOST = {1400}
PATHS = [
    "101,1102,1103,1500",
    "101,1104,1500",
    "201,1202,1203,1500",
    "201,1204,1500",
    "301,1302,1303,1500",
    "301,1304,1500",
    "1103,1400,1203",
]
ROADBLOCKS = [(1103, 1500, "黑暗要塞", True), (1500, 1203, "黑暗关隘", False)]
# Each roadblock's garrison: monster, description, rewards (type, param, amount).
ROADBLOCK_GARRISONS = [(19001, "盘踞在要道上的黑暗军团，击败后道路畅通", [[1, 1, 5000], [4, 701, 2], [1, 2, 300]]),
                       (11003, "守在关隘的黑暗军团", [[1, 1, 2000]])]
AREAS = {1: [101, 1102, 1103, 1104], 2: [201, 1202, 1203, 1204], 3: [301, 1302, 1303, 1304], 4: [1400, 1500]}


def path_key(a, b):
    return ((a << 12) & 0xFFF000) + (b & 0xFFF)


def template_key(a, b):
    return path_key(min(a, b), max(a, b))


def point(x, y):
    return {"x": x, "y": y}


def city(cid):
    name, x, y, country, level, big = CITIES[cid]
    # The icon centred a little above the city's point; the name plate
    # above it, the option ring's anchor below.
    out = {
        "tmplid": cid,
        "type": 0,
        "pos": point(x, y),
        "anchorB": point(0, -60 if big else -48),
        "anchorT": point(0, 70 if big else 52),
        "imgoffset": point(-48, -40) if big else point(-32, -28),
        "icon": "campaign/%d.png" % (500 if big else 300 + level),
    }
    if big:
        out["flagpos"] = point(-60, 30)
    if cid in LOST:
        out["isLost"] = True
    return out


def raid_site(sid, x, y):
    return {"tmplid": sid, "type": 1, "pos": point(x, y), "anchorB": point(0, -40), "anchorT": point(0, 40),
            "imgoffset": point(-32, -24), "icon": "campaign/raid.png"}


def site(sid, x, y):
    return {"tmplid": sid, "pos": point(x, y), "func": "farm", "icon": "campaign/farm.png", "upPos": point(0, 30)}


def description():
    cities = [city(c) for c in CITIES]
    for capital in (101, 201, 301):
        _, x, y, _, _, _ = CITIES[capital]
        cities.append(raid_site(10000000 + capital, x - 150, y - 150))
    cities.append(raid_site(9001, 1000, 2000))
    farms = {
        # The capitals' silver mines and shrines stand at sites too.
        "101": [site(10101, 450, 700), site(10102, 750, 450), site(10140, 300, 620), site(10150, 620, 320)],
        "201": [site(20101, 3650, 700), site(20140, 3800, 560), site(20150, 3450, 330)],
        "301": [site(30101, 2200, 3750), site(30140, 1850, 3800), site(30150, 2300, 3450)],
        "": [site(150003, 2150, 1900)],
    }
    clouds = {}
    for area, ids in AREAS.items():
        xs = [CITIES[c][1] for c in ids]
        ys = [CITIES[c][2] for c in ids]
        clouds[str(area)] = [{"x": min(xs) - 200, "y": min(ys) - 200, "width": max(xs) - min(xs) + 400,
                              "height": max(ys) - min(ys) + 400, "icon": "campaign/cloud.png"}]
    barrier_road = template_key(1103, 1500)
    clouds[str(barrier_road)] = [{"x": 1700, "y": 1500, "width": 256, "height": 256, "icon": "campaign/cloud.png"}]
    return {
        "width": 4096,
        "height": 4096,
        "cities": cities,
        "cityFarms": farms,
        "paths": PATHS,
        "area": {str(k): v for k, v in AREAS.items()},
        "cloud": clouds,
        "barrier": [template_key(a, b) for a, b, _, barrier in ROADBLOCKS if barrier],
    }


def table_file(value):
    if isinstance(value, dict):
        body = ",\n".join("  %s = %s" % ("[%d]" % k if isinstance(k, int) else k, lua(value[k]))
                          for k in sorted(value, key=lambda k: (isinstance(k, str), k)))
    else:
        body = ",\n".join("  " + lua(x) for x in value)
    return "{\n" + body + ",\n}\n"


def war_tables():
    t = {}
    t["warcampaign"] = [{"id": 1, "mapId": 1, "warLevel": 1}]
    t["warmap"] = {cid: {"name": n, "level": lv, "force": 100 * lv, "durable": 1000 * lv, "army": lv, "buffType": 1,
                         "achieve": 10 * lv, "honor": 5 * lv} for cid, (n, _, _, _, lv, _) in CITIES.items()}
    # The keep is drawn from its foot: the tap box reaches 40 either side of
    # it and 8 below.
    t["warpathbreak"] = [{"cityA": a, "cityB": b, "name": n, "icon": "pathbreak", "iconWidth": 80, "iconHeight": 84,
                          "iconOffsetX": 40, "iconOffsetY": 8, "monsterId": m, "desc": d, "dropList": drops}
                         for (a, b, n, _), (m, d, drops) in zip(ROADBLOCKS, ROADBLOCK_GARRISONS)]
    t["warcitycofig"] = [{"assasintimes": 3, "reducedurable": 100, "tired": 100, "screennum": 5}]
    t["warnpcdrop"] = {1: {"worldlvgroup": [{"droplist": [{"keyId": 11, "type": 1, "param": 1, "value": 100},
                                                           {"keyId": 12, "type": 2, "param": 701, "value": 1}]}]}}
    t["wardeclare"] = {1: {"level": 0, "amount": 0}, 2: {"level": 1, "amount": 1}, 3: {"level": 2, "amount": 1},
                       4: {"level": 3, "amount": 2}}
    t["warchariotlevel"] = {k: {"levelcost": [{"costVal": 100 * k, "desc": ["攻城+5%"]},
                                              {"costVal": 200 * k, "desc": ["攻城+10%", "城防-5%"]},
                                              {"costVal": 400 * k, "desc": ["攻城+15%", "城防-10%"]}],
                                "hint": "战车提升攻城能力"} for k in (1, 2)}
    t["transarmy"] = {1: {"cost": 0}, 2: {"cost": 50}}
    t["warguide_army"] = {"plot": 9001, "guide1": {"rect": [0, 0, 100, 60], "direction": 1},
                          "guide2": {"rect": [0, 0, 120, 60], "direction": 2}}
    t["warplay"] = {"afterPlay": [{"type": 1, "param": ["city.uicity"]}]}
    # Attack guides by 100 for a big city plus the city's level.
    t["warattackcityguide"] = {2: {"check": [{"type": 1, "param": [2]}], "opt": [{"type": 6, "param": [9001]}]}}
    t["warcountryrank"] = {1: {"rewardAddition": 20}, 2: {"rewardAddition": 10}, 3: {"rewardAddition": 0}}
    t["wartargetpreoverrank"] = {1: {"rank": 1}, 2: {"rank": 2}}
    t["warlostcityreward"] = [{"oreLevel": 1, "isWin": 1, "rank": r, "desc": d, "dropList": [[1, 1, a]]}
                              for r, d, a in ((1, "第一名", 3000), (2, "第二名", 2000), (3, "第三名", 1000),
                                              (0, "参与奖", 500))] + \
        [{"oreLevel": 1, "isWin": 0, "rank": 0, "desc": "参与奖", "dropList": [[1, 1, 200]]}]
    t["warcountryfight"] = {1: {"succDrop": [{"toRank": 1, "dropList": [[1, 1, 500]]},
                                             {"toRank": 3, "dropList": [[1, 1, 1000]]},
                                             {"toRank": 1001, "dropList": [[1, 1, 2000]]}]}}
    t["warreward"] = [{"cityLv": lv, "rank": 1, "isWin": w, "dropList": [[1, 1, 100 * lv * (2 if w else 1)]]}
                      for lv in (1, 2, 3, 4) for w in (0, 1)]
    return t


def sub_tables():
    s = {}
    for cid, (_, _, _, _, lv, big) in CITIES.items():
        rows = [
            {"tmplid": cid * 10000 + 1, "buildtype": 1, "paramtype": 1, "ispublic": 1, "name": "兵营", "desc": "增加守军"},
            {"tmplid": cid * 10000 + 2, "buildtype": 2, "paramtype": 1, "ispublic": 1, "name": "城墙", "desc": "增加城防"},
        ]
        if big:
            rows.append({"tmplid": cid * 10000 + 5, "buildtype": 5, "paramtype": 1, "ispublic": 1, "name": "城主府",
                         "desc": "增加封地"})
        farms = {101: [10101, 10102], 1103: [110301], 201: [20101], 301: [30101], 1500: [150003]}.get(cid, [])
        for f in farms:
            # The field pays coin (currency 2), as its effect line names it.
            rows.append({"tmplid": f, "buildtype": 3, "paramtype": 1, "ispublic": 0, "name": "农田", "desc": "产出铜钱"})
        # A silver mine and a race shrine in the capitals and one small city.
        if cid in (101, 201, 301, 1103):
            rows.append({"tmplid": cid * 100 + 40, "buildtype": 3, "paramtype": 2, "ispublic": 0, "name": "银矿",
                         "desc": "产出银币"})
            rows.append({"tmplid": cid * 100 + 50, "buildtype": 4, "paramtype": 1, "ispublic": 0, "name": "神殿",
                         "desc": "种族加成"})
        s["citybuild/%d" % cid] = rows
    s["warbuild/1_1"] = [{"icon": "build/camp%d" % i, "exp": 100 * i, "costVal": 0, "armyAmt": i} for i in (1, 2, 3)]
    s["warbuild/2_1"] = [{"icon": "build/wall%d" % i, "exp": 100 * i, "costVal": 0, "durablePercent": 10 * i}
                         for i in (1, 2, 3)]
    s["warbuild/3_1"] = [{"icon": "build/farm%d" % i, "exp": 0, "costVal": 500 * i, "cyType": 2, "buildAmt": 10 * i,
                          "buildTime": 600} for i in (1, 2, 3)]
    s["warbuild/3_2"] = [{"icon": "build/mine%d" % i, "exp": 0, "costVal": 800 * i, "cyType": 13,
                          "buildAmt": 5 * i, "buildTime": 900} for i in (1, 2, 3)]
    # Level 1 names one race and index; higher levels list several.
    # desc: the effect lines' placeholder values of each level.
    s["warbuild/4_1"] = [{"icon": "build/shrine1", "exp": 0, "costVal": 600, "race": 1, "showIdx": 1,
                          "showVal": 5, "desc": {"race": "人族", "atk": 5}},
                         {"icon": "build/shrine2", "exp": 0, "costVal": 1200,
                          "show": {1: {1: 8, 2: 4}, 2: {3: 3}}, "desc": {"race": "人族", "atk": 8}},
                         {"icon": "build/shrine3", "exp": 0, "costVal": 1800,
                          "show": {1: {1: 12, 2: 6}, 2: {3: 5}, 4: {2: 4}}, "desc": {"race": "人族", "atk": 12}}]
    s["warbuild/5_1"] = [{"icon": "build/lord%d" % i, "exp": 100 * i, "costVal": 0, "amount": i} for i in (1, 2, 3)]
    s["citylevel/1"] = {lv: {"countrydevote": 100 * lv, "privatedevote": 50 * lv, "allpowernum": lv + 1,
                             "citySafeTime": 600, "hitgatecountrydevote": 200 * lv, "shadowSilver": 1000 * lv,
                             "rewardCountryDevote": 10 * lv} for lv in (1, 2, 3, 4)}
    s["warcityarmy/1"] = [{"teamId": 120011, "amount": 2}]
    s["warcityarmy/2"] = [{"teamId": 120011, "amount": 2}, {"teamId": 120011, "amount": 1}]
    s["warcityarmy/3"] = [{"teamId": 120011, "amount": 4}]
    s["warcityarmy/4"] = [{"teamId": 120011, "amount": 5}]
    s["wartitle/1"] = {lv: {"name": n, "icon": lv, "countrylevel": lv, "countrydevote": 500 * lv,
                            "privatebuildlvlimit": 2 + lv, "chariotlvlimit": lv, "citypowernum": lv,
                            "shadowamount": lv, "heroshadowamount": 1, "dropList": [[1, 1, 100 * lv]]}
                       for lv, n in ((1, "士兵"), (2, "校尉"), (3, "将军"))}
    # The fields' coin gains with the world level.
    s["warbuildore/2"] = {1: {"addPercent": 10}, 2: {"addPercent": 20}}
    s["wartargetconfig/1"] = [{"middleCityId": 1500, "secdropList": [[1, 1, 5000]]}]
    s["wartotaldevoterank/1"] = [{"dropList": [[1, 1, a]]} for a in (3000, 2000, 1000, 500)]
    s["wardaydevoterank/1"] = {k: {"dropList": [[1, 1, a]], "secdropList": [[1, 1, 2 * a]]}
                               for k, a in ((1, 1000), (2, 800), (3, 600), (10, 400), (50, 200), (100, 100))}
    for lv in (1, 2, 3, 4):
        s["warbattledevotereward/%d" % lv] = [{"dropList": [[1, 1, 100 * lv * p]]} for p in (3, 2, 1)]
    s["wartask/1"] = {"id": 1, "name": "攻占中原", "desc": "攻占中原城", "parama": 1, "workerlimit": 1,
                      "dropList": [[1, 1, 1000]], "firstDropList": [[1, 1, 2000]]}
    s["wartask/2"] = {"id": 2, "name": "驻守城池", "desc": "派遣部队驻守己方城池3次", "parama": 3, "workerlimit": 1,
                      "dropList": [[1, 1, 500]], "firstDropList": [[1, 6, 800]]}
    s["wartask/3"] = {"id": 3, "name": "开疆拓土", "desc": "国家占领5座城池", "parama": 5, "workerlimit": 2,
                      "dropList": [[1, 6, 1000], [1, 10, 200]], "firstDropList": [[1, 1, 3000]]}
    s["wartask/4"] = {"id": 4, "name": "功勋卓著", "desc": "赛季贡献达到1000", "parama": 1000, "workerlimit": 3,
                      "dropList": [[1, 1, 2000]]}
    # Five boxes: the big box opens from the fifth take on.
    s["wartreasure/wartreasureconfig"] = [{"maxgetbox": 5, "refreshgold": 50}]
    return s


# The country levels of every war map: level, name, force, big-city level.
COUNTRY_LEVELS = [
    (1, "城邦(1级)", 0, 0),
    (2, "公国(2级)", 90, 2),
    (3, "大公国(3级)", 180, 3),
    (4, "王国(4级)", 280, 4),
    (5, "联合王国(5级)", 400, 5),
    (6, "帝国(6级)", 600, 6),
    (7, "神圣帝国(7级)", 800, 7),
    (8, "天国(8级)", 1100, 7),
    (9, "永恒天国(9级)", 1600, 7),
    (10, "神国(10级)", 2200, 7),
    (11, "至尊神国(11级)", 3000, 7),
]
COUNTRY_MAPS = (1, 2)


def country_level(lv, name, force, city_lv, map_id):
    return {"id": lv, "mapid": map_id, "name": name, "force": force, "cityLv": city_lv, "work": lv}


def text_ordered_table_file(value):
    """A keyed table with its entries in the text order of their keys (1, 10, 11, 2, ...), as the game's
    table writer sorts them."""
    body = ",\n".join("  [%d] = %s" % (k, lua(value[k])) for k in sorted(value, key=str))
    return "{\n" + body + ",\n}\n"


def country_work_files():
    # One file per map. The rows of all maps under running keys would be a file
    # named like this folder, which a file tree cannot hold beside it; nothing
    # reads such a file, so there is none.
    return {"countrywork/%d" % m: {lv: country_level(lv, n, f, c, m) for lv, n, f, c in COUNTRY_LEVELS}
            for m in COUNTRY_MAPS}


# Sample rows of our own, marked as such in the files: the offices, the quick
# assembly prices per war status, and the holy-city reward groups.
OWN_ROWS_MARK = "-- Sample rows of our own, not the game's.\n"

# WarServant_Authority_ChangeDesc: the right to edit the country's announcement.
AUTHORITY_CHANGE_DESC = 1


def nation_tables():
    t = {}
    t["warservant"] = {
        1: {"name": "国王", "icon": 1, "authority": AUTHORITY_CHANGE_DESC | 2},
        2: {"name": "丞相", "icon": 2, "authority": AUTHORITY_CHANGE_DESC},
        3: {"name": "大将军", "icon": 3, "authority": 0},
        4: {"name": "御史", "icon": 4, "authority": 0},
    }
    t["warservantassemblecost/0"] = [
        {"count": 1, "costtype": 1, "costparam": 1, "costvalue": 0},
        {"count": 2, "costtype": 1, "costparam": 1, "costvalue": 100},
        {"count": 4, "costtype": 1, "costparam": 1, "costvalue": 300},
    ]
    t["warservantassemblecost/2"] = [
        {"count": 1, "costtype": 1, "costparam": 1, "costvalue": 50},
        {"count": 3, "costtype": 1, "costparam": 1, "costvalue": 200},
    ]
    # map id -> war level -> number of cities -> reward group
    t["warholyconfig"] = {1: {1: {1: 1, 3: 2}}}
    t["warholyrank/1"] = [
        {"fromrank": 1, "torank": 1, "dropList": [[1, 1, 3000]]},
        {"fromrank": 2, "torank": 10, "dropList": [[1, 1, 1000]]},
        {"fromrank": 11, "torank": 50, "dropList": [[1, 1, 300]]},
    ]
    t["warholyrank/2"] = [
        {"fromrank": 1, "torank": 3, "dropList": [[1, 1, 5000]]},
        {"fromrank": 4, "torank": 20, "dropList": [[1, 1, 1500]]},
    ]
    return t


HERO_TIPS = {
    1: {"showDesc": Raw('function(entry, hero) if entry.army ~= nil and entry.army.moveEndTime > 0 then '
                        'return {"行军中，请稍候"} end end'), "showTime": 3, "hideTime": 5, "hideTimeRand": 2},
    2: {"showDesc": Raw('function(entry, hero) if hero ~= nil and hero.level < 10 then return {"我还需要历练"} end end'),
        "showTime": 3, "hideTime": 8},
}


SCHEMA = {
    "family": "war",
    "format": "table",
    "record": {"kind": "any"},
    "files": {
        "map1.json": {"kind": "WarMap"},
        "warcampaign": {"kind": "list", "of": "Campaign"},
        "warcampaignlevel": {"kind": "list", "of": "CampaignLevel"},
        "warmap": {"kind": "map", "of": "WarCity"},
        "warpathbreak": {"kind": "list", "of": "PathBreak"},
        "warcitycofig": {"kind": "list", "of": "CityConfig"},
        "wardeclare": {"kind": "map", "of": "Declare"},
        "warservant": {"kind": "map", "of": "Servant"},
        "warholyconfig": {"kind": "map", "of": "HolyLevels"},
        "forcebonusdrop": {"kind": "list", "of": "ForceBonus"},
        "forcebonustime": {"kind": "list", "of": "ForceBonusHour"},
        "warguide": {"kind": "list", "of": "GuideBattle"},
    },
    "folders": {
        "countrywork": {"kind": "map", "of": "CountryWork"},
        "warservantassemblecost": {"kind": "list", "of": "AssembleCost"},
        "warholyrank": {"kind": "list", "of": "HolyTier"},
        "warshopspecial": {"kind": "list", "of": "ShopSpecial"},
        "citywork": {"kind": "map", "of": "CityWork"},
    },
    "shapes": {
        "WarMap": {"fields": [
            {"name": "width", "kind": "number", "required": True},
            {"name": "height", "kind": "number", "required": True},
            {"name": "cities", "kind": "list", "of": "any", "required": True},
            {"name": "cityFarms", "kind": "map", "of": "any", "required": True},
            {"name": "paths", "kind": "list", "of": "text", "required": True},
            {"name": "area", "kind": "map", "of": "any", "required": True},
            {"name": "cloud", "kind": "map", "of": "any", "required": True},
            {"name": "barrier", "kind": "list", "of": "integer", "required": True},
        ]},
        "Campaign": {"fields": [
            {"name": "id", "kind": "integer", "required": True},
            {"name": "mapId", "kind": "integer", "required": True},
            {"name": "warLevel", "kind": "integer", "required": True},
        ]},
        "CampaignLevel": {"fields": [
            {"name": "id", "kind": "integer", "required": True},
            {"name": "playerLv", "kind": "integer", "required": True},
            {"name": "lastTime", "kind": "integer", "required": True},
            {"name": "name", "kind": "text", "required": True},
        ]},
        "WarCity": {"fields": [
            {"name": "name", "kind": "text", "required": True},
            {"name": "level", "kind": "integer", "required": True},
            {"name": "force", "kind": "number"},
            {"name": "durable", "kind": "number"},
            {"name": "army", "kind": "integer", "required": True},
            {"name": "buffType", "kind": "integer"},
            {"name": "achieve", "kind": "number"},
            {"name": "honor", "kind": "number"},
        ]},
        "PathBreak": {"fields": [
            {"name": "cityA", "kind": "integer", "required": True},
            {"name": "cityB", "kind": "integer", "required": True},
            {"name": "name", "kind": "text", "required": True},
            {"name": "icon", "kind": "text"},
            {"name": "iconWidth", "kind": "number"},
            {"name": "iconHeight", "kind": "number"},
            {"name": "iconOffsetX", "kind": "number"},
            {"name": "iconOffsetY", "kind": "number"},
            {"name": "monsterId", "kind": "integer"},
            {"name": "desc", "kind": "text"},
            {"name": "dropList", "kind": "list", "of": "any"},
        ]},
        "CityConfig": {"fields": [
            {"name": "assasintimes", "kind": "integer", "required": True},
            {"name": "reducedurable", "kind": "number", "required": True},
            {"name": "tired", "kind": "number", "required": True},
            {"name": "screennum", "kind": "integer", "required": True},
        ]},
        "Declare": {"fields": [
            {"name": "level", "kind": "integer", "required": True},
            {"name": "amount", "kind": "integer", "required": True},
        ]},
        "CountryWork": {"fields": [
            {"name": "id", "kind": "integer", "required": True},
            {"name": "mapid", "kind": "integer", "required": True, "equalsFileName": True},
            {"name": "name", "kind": "text", "required": True},
            {"name": "force", "kind": "number", "required": True},
            {"name": "cityLv", "kind": "integer", "required": True},
            {"name": "work", "kind": "integer", "required": True},
        ]},
        "Servant": {"fields": [
            {"name": "name", "kind": "text", "required": True},
            {"name": "icon", "kind": "integer", "required": True},
            {"name": "authority", "kind": "integer", "required": True},
        ]},
        "AssembleCost": {"fields": [
            {"name": "count", "kind": "integer", "required": True},
            {"name": "costtype", "kind": "integer", "required": True},
            {"name": "costparam", "kind": "number", "required": True},
            {"name": "costvalue", "kind": "number", "required": True},
        ]},
        "HolyLevels": {"entries": "HolyCities"},
        "HolyCities": {"entries": "integer"},
        "HolyTier": {"fields": [
            {"name": "fromrank", "kind": "integer", "required": True},
            {"name": "torank", "kind": "integer", "required": True},
            {"name": "dropList", "kind": "list", "of": "any", "required": True},
        ]},
        "ForceBonus": {"fields": [
            {"name": "force", "kind": "number", "required": True},
            {"name": "dropList", "kind": "list", "of": "any", "required": True},
        ]},
        "ForceBonusHour": {"fields": [
            {"name": "hour", "kind": "integer", "required": True},
        ]},
        "ShopSpecial": {"fields": [
            {"name": "shopItemId", "kind": "integer", "required": True},
            {"name": "cityAmt", "kind": "integer", "required": True},
            {"name": "cityLv", "kind": "integer", "required": True},
        ]},
        "CityWork": {"fields": [
            {"name": "work", "kind": "list", "of": "CityWorkEntry", "required": True},
        ]},
        "CityWorkEntry": {"fields": [
            {"name": "name", "kind": "text", "required": True},
            {"name": "income", "kind": "number", "required": True},
        ]},
        "GuideBattle": {"fields": [
            {"name": "atkArmy", "kind": "list", "of": "GuideArmy", "required": True},
            {"name": "defArmy", "kind": "list", "of": "GuideArmy", "required": True},
            {"name": "enterOpt", "kind": "list", "of": "any"},
            {"name": "dispatchOpt", "kind": "list", "of": "any"},
            {"name": "leaveOpt", "kind": "list", "of": "any"},
        ]},
        "GuideArmy": {"fields": [
            {"name": "teamId", "kind": "integer", "required": True},
            {"name": "amount", "kind": "integer", "required": True},
        ]},
    },
}


def schema_text(schema):
    return json.dumps(schema, ensure_ascii=False, indent=2) + "\n"


# ---- the war map's ground ----

def ground_tmx():
    n = 4096 // GROUND_TILE
    rows = []
    for row in range(n):
        # Three shades of plain in broad bands, water along the top edge.
        rows.append(",".join(str(3 if row < 2 else 1 + ((col // 4 + row // 4) % 2)) for col in range(n)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="orthogonal" width="%d" height="%d" tilewidth="%d" tileheight="%d">\n'
            ' <tileset firstgid="1" name="ground" tilewidth="%d" tileheight="%d">\n'
            '  <image source="ground.png" width="%d" height="%d"/>\n'
            ' </tileset>\n'
            ' <layer name="ground" width="%d" height="%d">\n'
            '  <data encoding="csv">\n%s\n  </data>\n'
            ' </layer>\n'
            '</map>\n') % (n, n, GROUND_TILE, GROUND_TILE, GROUND_TILE, GROUND_TILE, 3 * GROUND_TILE, GROUND_TILE,
                           n, n, ",\n".join(rows))


def ground_png(path):
    colours = [(118, 140, 84), (104, 128, 76), (60, 96, 140)]
    rows = []
    for y in range(GROUND_TILE):
        row = b""
        for r, g, b in colours:
            for x in range(GROUND_TILE):
                shade = 14 if (x * 7 + y * 3) % 37 == 0 else 0
                row += bytes((min(255, r + shade), min(255, g + shade), min(255, b + shade), 255))
        rows.append(row)
    write_png(path, 3 * GROUND_TILE, GROUND_TILE, rows)


def crop_key(x, y):
    return "%d_%d" % (x // GROUND_CROP, y // GROUND_CROP)


def roads():
    """Each stretch of a chain between two cities, with a point every 160 px."""
    road, area = {}, {}
    for chain in PATHS:
        ids = [int(c) for c in chain.split(",")]
        for a, b in zip(ids, ids[1:]):
            (_, ax, ay, _, _, _), (_, bx, by, _, _, _) = CITIES[a], CITIES[b]
            steps = max(1, int(math.hypot(bx - ax, by - ay) // 160))
            points = [[round(ax + (bx - ax) * k / steps), round(ay + (by - ay) * k / steps)] for k in range(steps + 1)]
            key = str(path_key(a, b))
            road[key] = points
            keys = set()
            for i, (x, y) in enumerate(points):
                keys.add(crop_key(x, y))
                if i:
                    px, py = points[i - 1]
                    keys.add(crop_key((px + x) / 2, (py + y) / 2))
            for k in keys:
                area.setdefault(k, []).append(key)
    return {"area": {k: sorted(v) for k, v in sorted(area.items())}, "road": dict(sorted(road.items()))}


def decorations():
    tmpl = {
        "1": {"image": [{"image": "11.png", "x": 0, "y": 0}, {"image": "12.png", "x": 30, "y": 10}]},
        "2": {"image": [{"image": "21.png", "x": 0, "y": 0}]},
        "3": {"image": [{"image": "31.png", "x": 0, "y": 0}]},
    }
    areas = {}

    def put(x, y, gid, w, h):
        areas.setdefault(crop_key(x, y), []).append({"gid": gid, "x": x, "y": y, "width": w, "height": h})

    for cid, (_, x, y, _, _, _) in CITIES.items():
        put(x + 90, y - 120, 1, 96, 64)
        put(x - 180, y + 60, 2, 64, 64)
    # A ridge across the line x = 1024: listed by the area on its left and
    # shared by reference with the one on its right.
    put(990, 300, 3, 80, 48)
    left = crop_key(990, 300)
    areas.setdefault(crop_key(1030, 300), []).append({"refAreaTag": left, "refAreaIdx": len(areas[left])})
    return {"obsArea": dict(sorted(areas.items())), "obsTmpl": tmpl}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def home_places():
    """The countries' home places, keyed by country: its name, and the capital it names by `city` (the war
    map asks whether a city is a home place by that field; the country choice puts country k's capital in
    slot k)."""
    names = {1: "青龙国", 2: "白虎国", 3: "朱雀国"}
    capitals = {country: cid for cid, (_, _, _, country, _, big) in CITIES.items() if big}
    return {k: {"name": n, "city": capitals[k]} for k, n in names.items()}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    # Another root writes the same files elsewhere (tools/checks/samples_current.py compares them).
    parser.add_argument("--root", default=ROOT, help="the tree to write into (default: this repository)")
    args = parser.parse_args(argv)
    config = os.path.join(args.root, "config")
    ground = os.path.join(args.root, "res", "campaignmap")
    war = os.path.join(config, "war")
    write(os.path.join(war, "map1.json"), json.dumps(description(), ensure_ascii=False, indent=1) + "\n")
    for name, value in war_tables().items():
        write(os.path.join(war, name), table_file(value))
    for name, value in sub_tables().items():
        write(os.path.join(war, name), table_file(value))
    for name, value in country_work_files().items():
        write(os.path.join(war, name), text_ordered_table_file(value))
    for name, value in nation_tables().items():
        write(os.path.join(war, name), OWN_ROWS_MARK + table_file(value))
    write(os.path.join(war, "schema.json"), schema_text(SCHEMA))
    write(os.path.join(config, "place", "pkplace"), table_file(home_places()))
    write(os.path.join(config, "place", "schema.json"),
          schema_text({"family": "place", "format": "table", "record": {"kind": "map", "of": "Place"},
                       "shapes": {"Place": {"fields": [{"name": "name", "kind": "text", "required": True},
                                                       {"name": "city", "kind": "integer"}]}}}))
    write(os.path.join(config, "raid", "investigatecost"),
          table_file([{"playerLv": lv, "cost": [[1, 1, c]]} for lv, c in ((1, 100), (20, 500), (40, 1000))]))
    write(os.path.join(config, "raid", "schema.json"),
          schema_text({"family": "raid", "format": "table", "record": {"kind": "list", "of": "Cost"},
                       "shapes": {"Cost": {"fields": [{"name": "playerLv", "kind": "integer", "required": True},
                                                      {"name": "cost", "kind": "list", "of": "any",
                                                       "required": True}]}}}))
    write(os.path.join(config, "hero", "herotips"), table_file(HERO_TIPS))
    write(os.path.join(ground, "map1.tmx"), ground_tmx())
    ground_png(os.path.join(ground, "ground.png"))
    write(os.path.join(ground, "map1.json"), json.dumps(decorations(), indent=1) + "\n")
    write(os.path.join(ground, "map1_road.json"), json.dumps(roads(), indent=1) + "\n")


if __name__ == "__main__":
    main()
