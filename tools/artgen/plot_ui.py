#!/usr/bin/env python3
"""Writes the story plot's layout res/ui/plot/plot_main (the dialogue band
plotBg along the bottom, the full-screen touch panel plotMask, and under
nodeRoot, the bottom centre, the portrait plotIcon, the speech bubble
plotDlgBg with its rich-text place plotDlg and the end button btGoto with
its title gotoTitle) and the placeholder portrait res/icon/head/b312.png.
The files are committed; this runs again only when the art changes."""

import os

from activity_ui import write_layout
from city_upgrade_ui import node, panel, text
from pngfile import write_rects_png

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
W, H = 1136, 640
PORTRAIT = (378, 390)


def portrait():
    """A standing adviser: robe, shoulders and head, feet at the bottom."""
    w, h = PORTRAIT
    robe, skin, hair = (70, 90, 150, 255), (240, 205, 170, 255), (60, 40, 30, 255)
    write_rects_png(os.path.join(RES, "icon", "head", "b312.png"), w, h, [
        (89, 180, 200, 210, robe, True),
        (69, 200, 240, 60, robe, True),
        (139, 70, 100, 115, skin, True),
        (129, 50, 120, 40, hair, True),
        (164, 110, 12, 12, (40, 40, 40, 255), False),
        (202, 110, 12, 12, (40, 40, 40, 255), False),
    ])


def layout():
    bubble = panel("#plotDlgBg", -W // 2 + 330, 120, 560, 130, [64, 80, 118], 250, anchor=[0, 0.5],
                   children=[node("#plotDlg", 24, 65)])
    goto = {"type": "Button", "name": "#btGoto", "position": [W // 2 - 120, 60], "size": [170, 56],
            "anchor": [0.5, 0.5], "ignoreContentSize": False, "normal": "ui/city/btn_blue.png", "scale9": True,
            "capInsets": [4, 4, 16, 16], "title": "",
            "children": [text("#gotoTitle", 85, 28, "", 22, [255, 255, 255])]}
    portrait_node = {"type": "ImageView", "name": "#plotIcon", "position": [-W // 2, 0], "anchor": [0, 0],
                     "image": "", "ignoreContentSize": False, "size": list(PORTRAIT)}
    children = [
        panel("#plotBg", 0, 0, W, 170, [16, 20, 32], 215, anchor=[0, 0]),
        {"type": "Layout", "name": "#plotMask", "position": [0, 0], "size": [W, H], "anchor": [0, 0],
         "touchEnabled": True, "swallowTouches": True},
        node("#nodeRoot", W // 2, 0, children=[portrait_node, bubble, goto]),
    ]
    write_layout("plot/plot_main", [W, H], {"type": "Layer", "name": "plot_main", "size": [W, H],
                                           "children": children})


def main():
    portrait()
    layout()


if __name__ == "__main__":
    main()
