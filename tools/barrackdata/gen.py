#!/usr/bin/env python3
"""Writes the soldier academy's tables: the academy item list
(config/barrack/barrackitem, keys 1 to 112 without a gap), the tier table
and the single-row tier files (config/barrack/barracklv/), the show list
(config/barrack/barrackshow) and the item templates of every academy item
and of the academy shop's chest (config/item/). Run once and commit the
output; run again after changing a table.

    gen.py            write into config/
    gen.py --out DIR  write into DIR/<folder> instead
    gen.py --check    write into a temporary folder and compare with config/

Item 151 (the skill book at key 1) keeps its own hand-written template.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pylib"))
sys.path.insert(0, os.path.join(HERE, "..", "artgen"))

import shipped  # noqa: E402
from luatable import lua  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# key: (id, decompose) of the rows the academy is known by; page 0, price 1,
# building level 1.
FIXED = {1: (151, 1), 10: (53203, 3), 11: (53204, 3), 100: (1104, 3), 101: (1105, 18), 102: (1106, 18),
         103: (1107, 18), 104: (1201, 3), 105: (1202, 3), 106: (1203, 3), 107: (1204, 3), 108: (1205, 18),
         109: (1206, 18), 110: (1207, 18), 111: (1301, 3), 112: (1302, 3)}
LAST_KEY = 112
HAND_WRITTEN_ITEMS = {151}

SHOW_IDS = [1501, 1502, 1503, 1505, 1506] + list(range(1101, 1108)) + list(range(1201, 1208)) + \
    list(range(1301, 1308)) + list(range(1401, 1408))

# The academy shop's chest: its icon picks the silver chest opening.
CHEST = {"id": 5401, "type": 3, "sortid": 3001, "name": "神秘精要箱", "pag": 1, "quality": 3, "icon": 163,
         "desc": "打开后随机获得学院道具",
         "dropList": [{"type": 4, "param": 1105, "amount": 1}, {"type": 4, "param": 1205, "amount": 1}]}

TIER_NAMES = ["1阶士兵学院", "2阶士兵学院", "3阶士兵学院", "4阶士兵学院", "5阶士兵学院", "6阶士兵学院"]
TIER_DESCS = ["可获得%d级以下兵种升级、升星道具" % n for n in range(2, 8)]
TIER_LEVELS = [0, 3, 7, 12, 15, 20]
# file level: (tier, goldgroup, crystalgroup, firstgroup)
TIER_FILES = {0: (1, 2, 1, 101), 1: (1, 2, 1, 101), 2: (2, 4, 3, 3), 3: (2, 4, 3, 101), 4: (4, 8, 7, 7),
              5: (5, 10, 9, 9), 6: (3, 6, 5, 101), 7: (3, 6, 5, 101), 9: (4, 8, 7, 101), 10: (5, 10, 9, 101),
              12: (4, 8, 7, 101), 15: (5, 10, 9, 101), 20: (6, 12, 11, 101), 100: (6, 12, 11, 101)}

# Families of our own items: (name, quality, icon, filter page).
FAMILIES = {11: ("步兵训练手册", 2, 5301, 1), 12: ("骑兵训练手册", 3, 5302, 2), 13: ("弓兵训练手册", 2, 5303, 3),
            14: ("法师训练手册", 3, 5304, 4), 15: ("学院精要", 3, 5305, 5), 532: ("升星徽章", 2, 5320, 6)}


def family(item):
    return item // 100


def our_ids():
    """The ids of the rows between the fixed ones, in key order."""
    fixed = {i for i, _ in FIXED.values()}
    pool = [1101, 1102, 1103] + list(range(1303, 1308)) + list(range(1401, 1408)) + \
        [1501, 1502, 1503, 1505, 1506] + list(range(53205, 53300))
    return [i for i in pool if i not in fixed]


def item_rows():
    rows, ours = {}, iter(our_ids())
    for key in range(1, LAST_KEY + 1):
        if key in FIXED:
            item, decompose = FIXED[key]
            rows[key] = {"id": item, "page": 0, "decompose": decompose, "price": 1, "buildinglv": 1}
            continue
        item = next(ours)
        _, quality, _, page = FAMILIES[family(item)]
        rows[key] = {"id": item, "page": page, "decompose": 3 if quality == 2 else 18,
                     "price": 5 if quality == 2 else 30, "buildinglv": 1 + key % 5}
    return rows


def item_template(item, sortid):
    name, quality, icon, _ = FAMILIES[family(item)]
    return {"id": item, "type": 1, "sortid": sortid, "name": "%s·%d" % (name, item % 100), "pag": 2,
            "quality": quality, "icon": icon, "desc": "士兵升级、升星所用的学院道具"}


def tier(level, index, shared):
    row = {"level": level, "name": TIER_NAMES[index], "desc": TIER_DESCS[index]}
    row.update(shared)
    return row


def records():
    """(folder, name) -> text of every file written."""
    out = {}
    rows = item_rows()
    out[("barrack", "barrackitem")] = "{\n" + "".join("  %s,\n" % lua(rows[k]) for k in sorted(rows))[:-2] + "\n}\n"
    shared = {"crystalprice": 300, "crystaltenprice": 2888, "goldprice": 258, "goldtenprice": 2400,
              "freecold": 169200, "halftime": 1800, "crystalgroup": 1, "goldgroup": 2, "firstgroup": 101}
    tiers = [tier(lv, i, shared) for i, lv in enumerate(TIER_LEVELS)]
    out[("barrack/barracklv", "barracklevel")] = "{\n" + ",\n".join("  " + lua(t) for t in tiers) + "\n}\n"
    for level, (k, gold, crystal, first) in TIER_FILES.items():
        row = tier(level, k - 1, {"crystalprice": 150, "crystaltenprice": 1388, "goldprice": 88, "goldtenprice": 800,
                                  "freecold": 86400, "halftime": 1800, "crystalgroup": crystal, "goldgroup": gold,
                                  "firstgroup": first})
        out[("barrack/barracklv", str(level))] = lua(row) + "\n"
    show = ",\n".join("    " + lua({"tmplId": i, "power": 1, "sort": 1}) for i in SHOW_IDS)
    out[("barrack", "barrackshow")] = "{\n  [0] = {\n" + show + "\n  }\n}\n"
    items = {rows[k]["id"]: 2000 + k for k in rows}
    for i in SHOW_IDS:
        items.setdefault(i, 2000 + len(items) + 1)
    for item, sortid in items.items():
        if item not in HAND_WRITTEN_ITEMS:
            out[("item", str(item))] = lua(item_template(item, sortid)) + "\n"
    out[("item", str(CHEST["id"]))] = lua(CHEST) + "\n"
    return out


def write(root):
    written = []
    for (folder, name), text in sorted(records().items()):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        with open(os.path.join(root, folder, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
        written.append((folder, name))
    return written


def check(config):
    """Prints each difference between fresh output and config; returns their count."""
    return shipped.check_written(config, write)


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the soldier academy's tables.")
    parser.add_argument("--check", action="store_true", help="compare with config/, write nothing")
    parser.add_argument("--out", help="write under this folder instead of config/")
    args = parser.parse_args(argv)
    if args.check and args.out:
        parser.error("--check writes nothing; --out is not for it")
    if args.check:
        return 1 if check(os.path.join(ROOT, "config")) else 0
    print("%d files written" % len(write(args.out or os.path.join(ROOT, "config"))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
