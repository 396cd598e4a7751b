#!/usr/bin/env python3
"""Writes the limited-hero event's tables: config/activity/limitedhero/
limitedhero (eight events, each a first hero of the 400s earned at 20 and
a featured second hero of the 500s earned at 60, no hero twice) and the
reward tiers config/activity/limiteddrop/1 to 8 (four tiers each, the same
currencies in every group), with sample hero templates config/heros/<id>
for the event heroes no hero table names yet. The files are committed;
this runs again only when the tables change."""

import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "battledata"))
from team_heroes import text as team_hero_text  # noqa: E402

# (first hero, second hero) by event id.
EVENTS = [(431, 511), (411, 512), (412, 513), (421, 514), (422, 515), (441, 516), (432, 517), (442, 519)]
FIRST_TIMES, SECOND_TIMES, MIN_TIMES = 20, 60, 6
# (fromrank, torank, Crystal, Soldierium) by tier position.
TIERS = [(1, 1, 20000, 3000), (2, 3, 10000, 1500), (4, 20, 5000, 750), (21, 1000000, 2000, 300)]
CRYSTAL, SOLDIERIUM = 6, 10


def write(rel, body):
    path = os.path.join(ROOT, "config", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(body)


def events():
    rows = ["  {id = %d, gropId = %d, firsthero = %d, firsttimes = %d, secondhero = %d, secondtimes = %d, "
            "mintimes = %d}," % (i, i, a, FIRST_TIMES, b, SECOND_TIMES, MIN_TIMES)
            for i, (a, b) in enumerate(EVENTS, start=1)]
    write("activity/limitedhero/limitedhero", "{\n" + "\n".join(rows) + "\n}\n")


def tiers():
    for group in range(1, len(EVENTS) + 1):
        rows = []
        for pos, (lo, hi, crystal, soldierium) in enumerate(TIERS, start=1):
            drops = ("{type = 1, param = %d, amount = %d, const = true}, {type = 1, param = %d, amount = %d, "
                     "const = true}" % (CRYSTAL, crystal, SOLDIERIUM, soldierium))
            rows.append("  {id = %d, gid = %d, dropId = %d, fromrank = %d, torank = %d, dropList = {%s}},"
                        % ((group - 1) * len(TIERS) + pos, group, 5300000 + 100 * group + pos, lo, hi, drops))
        write("activity/limiteddrop/%d" % group, "{\n" + "\n".join(rows) + "\n}\n")


def heroes():
    for pair in EVENTS:
        for tmplid in pair:
            path = os.path.join(ROOT, "config", "heros", str(tmplid))
            if os.path.exists(path):
                continue
            body = team_hero_text(tmplid).replace(
                "an enemy team hero until the hero tables name it", "a limited-hero event hero until the hero "
                "tables name it").replace("守将", "名将").replace("敌方队伍", "限时英雄")
            write("heros/%d" % tmplid, body)


def main():
    events()
    tiers()
    heroes()


if __name__ == "__main__":
    main()
