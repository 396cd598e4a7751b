#!/usr/bin/env python3
"""Writes the layout of the war's intro, res/ui/warplay.json: the frame the
intro's skeleton plays in (#bg, the whole design screen, centred on the
popup's origin) under a button as large as the screen (#btClose) that
takes the tap which dismisses it. The file is committed; this runs again
only when the layout changes."""

import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "warplay.json")
W, H = 1136, 640


def main():
    root = {"type": "Node", "name": "warplay", "position": [0, 0], "children": [
        {"type": "Layout", "name": "#bg", "position": [-W // 2, -H // 2], "size": [W, H],
         "backgroundColourType": "solid", "backgroundColour": [12, 12, 20], "backgroundOpacity": 255},
        {"type": "Button", "name": "#btClose", "position": [0, 0], "anchor": [0.5, 0.5], "size": [W, H],
         "ignoreContentSize": False, "title": ""},
    ]}
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"version": 1, "size": [W, H], "root": root}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
