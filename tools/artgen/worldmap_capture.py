#!/usr/bin/env python3
"""Writes the placeholders of the world map's capture effect and of the
gather chest (res/skeleton/ui/mapbox: a chest that bobs, its one animation
"animation", looping where it is shown). The capture effect is
res/skeleton/ui/capture: a banner that rises and grows over a taken
building, with the bones "anchorl" and "anchorr" the sparks start from and
a "play" event when the banner stands. Its one animation is "animation".

Everything is computed; the files are committed and this runs again only
when the art changes."""

import os

from worldmap_art import RES, clear, sheet, skeleton_json


def banner(x, y):
    # A pole 4 wide on the left, the whole height; a 40 x 26 red flag with a gold
    # rim at its top.
    if 2 <= x <= 6:
        return (120, 90, 60, 255)
    if 6 < x <= 46 and 2 <= y <= 28:
        rim = x > 43 or y < 5 or y > 25
        return (240, 196, 90, 255) if rim else (200, 40, 40, 255)
    return clear()


def capture():
    folder = os.path.join(RES, "skeleton", "ui", "capture")
    sheet(folder, 48, 112, [("banner", 0, 0, 48, 112)], banner)
    bones = [{"name": "root"}, {"name": "banner", "parent": "root", "y": 56},
             {"name": "anchorl", "parent": "root", "x": -40, "y": 10},
             {"name": "anchorr", "parent": "root", "x": 40, "y": 10}]
    grow = [{"time": 0, "x": 0.2, "y": 0.2}, {"time": 0.4, "x": 1.1, "y": 1.1}, {"time": 0.6, "x": 1, "y": 1},
            {"time": 1.4, "x": 1, "y": 1}]
    rise = [{"time": 0, "x": 0, "y": -30}, {"time": 0.4, "x": 0, "y": 0}, {"time": 1.4, "x": 0, "y": 0}]
    fade = [{"time": 0, "color": "ffffffff"}, {"time": 1.1, "color": "ffffffff"}, {"time": 1.4, "color": "ffffff00"}]
    skeleton_json(folder, "uicapture", bones, [{"name": "banner", "bone": "banner", "attachment": "banner"}],
                  {"banner": {"banner": {"width": 48, "height": 112}}},
                  {"animation": {"bones": {"banner": {"scale": grow, "translate": rise}},
                                 "slots": {"banner": {"color": fade}},
                                 "events": [{"time": 0.4, "name": "play"}]}},
                  {"play": {}})


def chest_pixel(x, y):
    # A 36 x 28 brown chest with a gold band and lock.
    band = 12 <= y <= 15
    lock = 15 <= x <= 20 and 9 <= y <= 18
    rim = x < 2 or x > 33 or y < 2 or y > 25
    if lock:
        return (250, 220, 110, 255)
    if band or rim:
        return (220, 170, 60, 255)
    return (130, 80, 40, 255)


def chest():
    folder = os.path.join(RES, "skeleton", "ui", "mapbox")
    sheet(folder, 36, 28, [("chest", 0, 0, 36, 28)], chest_pixel)
    bones = [{"name": "root"}, {"name": "chest", "parent": "root", "y": 14}]
    bob = [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 6}, {"time": 1, "x": 0, "y": 0}]
    skeleton_json(folder, "uimapbox", bones, [{"name": "chest", "bone": "chest", "attachment": "chest"}],
                  {"chest": {"chest": {"width": 36, "height": 28}}},
                  {"animation": {"bones": {"chest": {"translate": bob}}}}, {})


if __name__ == "__main__":
    capture()
    chest()
