#!/usr/bin/env python3
"""Writes the outpost guard records of the seventeen world maps, one table
file per outpost under config/worldmap/building/.

    outposts.py            write into config/
    outposts.py --out DIR  write into DIR/worldmap/building instead
    outposts.py --check    compare fresh output with config/, write nothing

Ids: the map number, "051", the record number in three digits. Guard
monster ids: the map number, "1", the record number in three digits. The
check compares only the files written here (other buildings of the folder
are made by hand); status 1 when one differs or is missing.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))

import shipped  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = os.path.join("worldmap", "building")

# map: (record count, guard levels by record ranges, records with an arrival condition)
MAPS = {
    1: (7, "1-2:1 3:2 4-5:3 6-7:4", (1, 2, 3, 4, 5, 6)),
    2: (15, "1-4:4 5-8:5 9-11:6 12:8 13-15:7", (2, 3, 5, 7, 9, 14)),
    3: (26, "1-5:8 6:9 7:8 8-12:9 13-15:10 16:11 17-19:9 20-21:12 22:10 23-25:9 26:10", (13, 15, 16, 17)),
    4: (26, "1-2:11 3:12 4-6:11 7-9:12 10-13:13 14:12 15-16:13 17:12 18:13 19:14 20-21:11 22:13 23-25:11 26:13", (19,)),
    5: (27, "1-6:14 7-11:15 12-19:16 20-26:17 27:16", (26,)),
    6: (33, "1-10:17 11-19:18 20-28:19 29-30:20 31:17 32-33:19", (30,)),
    7: (28, "1-9:20 10-16:21 17-23:22 24-28:23", (28,)),
    8: (31, "1-8:23 9-18:24 19-26:25 27-31:26", (30,)),
    9: (35, "1-8:26 9-12:27 13-15:26 16-22:27 23-27:28 28-32:29 33-34:26 35:29", (35,)),
    10: (35, "1-10:29 11-18:30 19-28:31 29-35:32", (35,)),
    11: (44, "1-14:32 15-25:33 26-35:34 36-44:35", (44,)),
    12: (37, "1-9:35 10-21:36 22-28:37 29-37:38", (37,)),
    13: (37, "1-9:38 10-18:39 19-31:40 32-37:41", (37,)),
    14: (48, "1-12:41 13-24:42 25-41:43 42-48:44", (48,)),
    15: (48, "1-12:44 13-21:45 22-40:46 41-48:47", (48,)),
    16: (52, "1-17:47 18-29:48 30-43:49 44-52:50", (52,)),
    17: (54, "1-14:50 15-28:51 29-49:52 50-54:53", (54,)),
}


def levels(count, bands):
    """The guard level of each record 1..count; every record covered exactly once."""
    out = {}
    for band in bands.split():
        span, level = band.split(":")
        first, _, last = span.partition("-")
        for n in range(int(first), int(last or first) + 1):
            if n in out:
                raise ValueError("record %d has two levels" % n)
            out[n] = int(level)
    if sorted(out) != list(range(1, count + 1)):
        raise ValueError("levels do not cover records 1 to %d" % count)
    return out


def building_id(m, n):
    return int("%d051%03d" % (m, n))


def monster_id(m, n):
    return int("%d1%03d" % (m, n))


def text(fields):
    """One table, sorted keys, one field a line."""
    lines = ["{"]
    for key in sorted(fields):
        v = fields[key]
        lines.append("  %s = %s," % (key, '"%s"' % v if isinstance(v, str) else v))
    lines.append("}")
    return "\n".join(lines) + "\n"


def fields(m, n, level, conditioned):
    bid = building_id(m, n)
    return {
        "action": 10,
        "arrivalCondition": bid if conditioned else 0,
        "buildingtype": "outpost",
        "dropId": 0,
        "dropreward": 0,
        "enemyDesc": "黑暗军团的前哨部队",
        "firstDropId": 0,
        "id": bid,
        "isOpen": 0,
        "monsterId": monster_id(m, n),
        "name": "守卫(%d级)" % level,
        "occupyCondition": 0,
        "param": 0,
        "preBuildId": 0,
        "token": 0,
    }


def records():
    """File name -> text of every outpost record."""
    out = {}
    for m, (count, bands, conditioned) in sorted(MAPS.items()):
        lv = levels(count, bands)
        for n in range(1, count + 1):
            out[str(building_id(m, n))] = text(fields(m, n, lv[n], n in conditioned))
    return out


def write(config):
    folder = os.path.join(config, FOLDER)
    os.makedirs(folder, exist_ok=True)
    written = sorted(records().items())
    for name, body in written:
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
            f.write(body)
    return [name for name, _ in written]


def check(config):
    """Prints each difference from fresh output; returns their count."""
    return shipped.compare([(os.path.join(config, FOLDER, name), "%s/%s" % (FOLDER, name), body)
                            for name, body in sorted(records().items())])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with config/, write nothing")
    parser.add_argument("--out", help="write under this folder instead of config/")
    parser.add_argument("--config", default=os.path.join(ROOT, "config"), help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    if args.check:
        if args.out:
            parser.error("--check writes nothing; --out is not for it")
        return 1 if check(args.config) else 0
    names = write(args.out or args.config)
    print("%d files written" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
