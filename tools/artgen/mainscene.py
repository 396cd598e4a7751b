#!/usr/bin/env python3
"""Writes the login scene's stand-in art: the sprite sheets
res/spritesheets/common (account box, buttons, the input marks, a hero's
talent slots and stars) and res/spritesheets/update
(loading bar frame, fill and highlight), each a .plist with its .png, and
the background skeleton res/skeleton/loading with its animation "Effect".
PNG writing: pngfile.py. The files are committed; this runs
again only when the art changes."""

import json
import os
import struct

from pngfile import write_png, write_rects_png as png

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")


def glow(path, size, outer, inner):
    """A soft round glow: inner at the centre fading to outer at the corners,
    with no edge that could read as a panel."""
    px = []
    half = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = min(1.0, (((x - half) / half) ** 2 + ((y - half) / half) ** 2) ** 0.5 / 1.4142)
            t = d * d * (3 - 2 * d)
            row.append(struct.pack("4B", *(tuple(round(i + (o - i) * t) for i, o in zip(inner, outer)) + (255,))))
        px.append(b"".join(row))
    write_png(path, size, size, px)


def plist(path, texture, width, height, frames):
    """frames: (name, x, y, w, h)."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "  <key>frames</key>", "  <dict>"]
    for name, x, y, w, h in frames:
        out += ["    <key>%s</key>" % name, "    <dict>",
                "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                "      <key>offset</key><string>{0,0}</string>",
                "      <key>rotated</key><false/>",
                "      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>" % (w, h),
                "      <key>sourceSize</key><string>{%d,%d}</string>" % (w, h), "    </dict>"]
    out += ["  </dict>", "  <key>metadata</key>", "  <dict>", "    <key>format</key><integer>2</integer>",
            "    <key>textureFileName</key><string>%s</string>" % texture,
            "    <key>size</key><string>{%d,%d}</string>" % (width, height), "  </dict>", "</dict>", "</plist>"]
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def sheet(name, width, height, parts):
    """parts: (frame name, x, y, w, h, colour, border)."""
    folder = os.path.join(RES, "spritesheets")
    png(os.path.join(folder, name + ".png"), width, height, [p[1:] for p in parts])
    plist(os.path.join(folder, name + ".plist"), name + ".png", width, height, [p[:5] for p in parts])


def common():
    sheet("common", 256, 192, [
        ("mainscene_input.png", 0, 0, 24, 24, (20, 24, 34, 220), True),
        ("mainscene_button.png", 24, 0, 32, 24, (196, 136, 40, 255), True),
        ("mainscene_panel.png", 0, 24, 8, 8, (38, 44, 58, 240), False),
        # The valid and invalid marks beside an input.
        ("common/gou.png", 0, 36, 24, 24, (70, 200, 90, 255), True),
        ("common/cha.png", 28, 36, 24, 24, (220, 60, 60, 255), True),
        # A hero's stars, lit and dim.
        ("common/star2.png", 56, 36, 24, 24, (250, 200, 50, 255), True),
        ("common/star3.png", 84, 36, 24, 24, (90, 90, 100, 255), True),
        # A hero's talent slot, open and locked (the slot's 100 x 112).
        ("common/talentbg.png", 0, 64, 100, 112, (96, 76, 44, 255), True),
        ("common/talentbg_lock.png", 104, 64, 100, 112, (52, 52, 58, 255), True),
    ])


def update():
    sheet("update", 32, 32, [
        ("loading_frame.png", 0, 0, 16, 12, (30, 30, 40, 255), True),
        ("loading_bar.png", 16, 0, 12, 8, (80, 200, 255, 255), False),
        ("loading_blink.png", 0, 16, 8, 16, (255, 255, 220, 200), False),
    ])


def loading_skeleton():
    out = os.path.join(RES, "skeleton", "loading")
    os.makedirs(out, exist_ok=True)
    glow(os.path.join(out, "skeleton.png"), 64, (18, 28, 52), (46, 78, 132))
    lines = ["", "skeleton.png", "size: 64,64", "format: RGBA8888", "filter: Linear,Linear", "repeat: none",
             "glow", "  rotate: false", "  xy: 0, 0", "  size: 64, 64", "  orig: 64, 64", "  offset: 0, 0",
             "  index: -1"]
    with open(os.path.join(out, "skeleton.atlas"), "w") as f:
        f.write("\n".join(lines) + "\n")
    skeleton = {
        "skeleton": {"hash": "loading", "width": 1136, "height": 640},
        "bones": [{"name": "root"}, {"name": "glow", "parent": "root", "scaleX": 17.75, "scaleY": 10}],
        "slots": [{"name": "glow", "bone": "glow", "attachment": "glow"}],
        "skins": {"default": {"glow": {"glow": {"width": 64, "height": 64}}}},
        "animations": {
            "Effect": {
                "slots": {"glow": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "c0d0ffff"},
                                             {"time": 2, "color": "ffffffff"}]}},
            },
        },
    }
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(skeleton, f, indent="\t")
        f.write("\n")


if __name__ == "__main__":
    common()
    update()
    loading_skeleton()
