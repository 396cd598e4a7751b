#!/usr/bin/env python3
"""Writes the team row of the army dispatch dialog,
res/ui/campaign_battle/campaign_expedition_team: a row of 190 x 320 centred
on its origin, so rows placed one width apart form a line centred on the
list node. The tap area lyBg, the hero head holder ndHero, the soldier
stack holders ndSoldier_1 to ndSoldier_3, the chosen mark ndSel, the reason
plate ndNotSel holding lbGrayDesc (sized by the row to the reason), and the
march time plate lbTimeBg holding lbTime.

The roadblock and assassination cards keep their own layout
(campaign_expedition_node): their ndSel is the part of the card that
rises, where this row's is only the chosen mark.

Everything is fixed data; the file is committed and this runs again only
when it changes."""

import json

from citybattle_result import node, panel, text
from warmap_scene import RES, write

GOLD = (255, 214, 60)
W, H = 190, 320
STACK_SCALE = 0.4


def row():
    stacks = [node("Node", "#ndSoldier_%d" % k, (-84 + 58 * (k - 1), -62), scale=STACK_SCALE) for k in (1, 2, 3)]
    write("campaign_expedition_team", (W, H), [
        panel("#lyBg", (-W / 2 + 5, -H / 2), (W - 10, H), (40, 48, 68), 255, touchEnabled=True),
        node("Node", "#ndHero", (0, 82), scale=0.5),
        *stacks,
        dict(panel("#ndSel", (-W / 2 + 5, H / 2 - 6), (W - 10, 6), GOLD, 255), children=[
            dict(panel("selTag", (W - 60, -26), (50, 26), GOLD, 255), children=[
                text("selText", (25, 13), "已选", 15, (40, 30, 10)),
            ]),
        ]),
        dict(panel("#ndNotSel", (-80, -132), (160, 34), (120, 44, 40), 235), visible=False, children=[
            text("#lbGrayDesc", (80, 17), "", 15),
        ]),
        panel("#lbTimeBg", (-80, -132), (160, 34), (30, 70, 96), 235, children=[
            text("#lbTime", (80, 17), "行军 {1}", 15),
        ]),
    ])


def size_root(name):
    # The root carries the row's size: the dialog spaces its rows by it.
    path = RES + "/" + name + ".json"
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    doc["root"]["size"] = [W, H]
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    row()
    size_root("campaign_expedition_team")
