#!/usr/bin/env python3
"""Writes the floating reward row res/ui/base/drop_node.json: the reward's
icon, its name, a times mark and the amount, side by side on one line
through the row's origin. The screen lays the parts out itself (centred on
the origin), so the positions here are only a first guess. The file is
committed; this runs again only when the layout changes."""

import json
import os

from citybattle_result import node, text

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "base", "drop_node.json")


def main():
    doc = {"version": 1, "size": [0, 0], "root": node("Node", "drop_node", children=[
        node("Node", "#ndIcon", (-60, 0), scale=0.4375),
        text("#lbName", (-10, 0), "", 22, (255, 236, 160)),
        text("#lbOpt", (20, 0), "x", 22, (255, 255, 255)),
        text("#lbValue", (50, 0), "0", 22, (120, 255, 120)),
    ])}
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
