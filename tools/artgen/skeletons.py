#!/usr/bin/env python3
"""Writes our small skeletons (placeholder/, walker/ and ui/underattack/, the
red warning that pulses at the screen's middle while the player is
attacked, ui/maintask_rect/, the pulsing frame round the city HUD's task
strip, and war/warplay/, the war's intro with one animation per
country): skeleton.json, skeleton.atlas and a tiny skeleton.png each; and
the figures of the editor's first soldiers, soldier/2/ and soldier/3/ (the
walker's bones with a bar anchor, in their own colours) with head icons
icon/head/2.png and 3.png. Run from anywhere; the files are committed, so
this only runs again when the art changes."""

import json
import os

from pngfile import write_rects_png

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "skeleton")


def png(path, width, height, rects):
    """rects: (x, y, w, h, (r, g, b, a)) from the top-left, later ones on top, each with a rim."""
    write_rects_png(path, width, height, [r + (True,) for r in rects])


def atlas(path, width, height, regions):
    lines = ["", "skeleton.png", "size: %d,%d" % (width, height), "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for name, x, y, w, h in regions:
        lines += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def walk_bones():
    """A one-second step: the hip bobs twice, the legs swing 20 degrees."""
    return {
        "hip": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.25, "x": 0, "y": 2},
                              {"time": 0.5, "x": 0, "y": 0}, {"time": 0.75, "x": 0, "y": 2},
                              {"time": 1, "x": 0, "y": 0}]},
        "leg_l": {"rotate": [{"time": 0, "angle": 20}, {"time": 0.5, "angle": -20}, {"time": 1, "angle": 20}]},
        "leg_r": {"rotate": [{"time": 0, "angle": -20}, {"time": 0.5, "angle": 20}, {"time": 1, "angle": -20}]},
    }


def placeholder():
    out = os.path.join(HERE, "placeholder")
    os.makedirs(out, exist_ok=True)
    # The texts are the same as the built-in placeholder's (a test compares).
    png(os.path.join(out, "skeleton.png"), 64, 64, [(0, 0, 64, 64, (200, 60, 200, 255))])


def figure(out, name, coat, face, anchor):
    """A small standing figure (torso, head, two legs) in out/: the picture,
    the atlas and the bones with one extra anchor bone; gives the skeleton
    table for the caller's animations, written by write_skeleton."""
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "skeleton.png"), 64, 32,
        [(0, 0, 16, 24, coat), (16, 0, 16, 16, face), (32, 0, 8, 16, (70, 70, 80, 255))])
    atlas(os.path.join(out, "skeleton.atlas"), 64, 32,
          [("torso", 0, 0, 16, 24), ("head", 16, 0, 16, 16), ("leg", 32, 0, 8, 16)])
    return {
        "skeleton": {"hash": name, "width": 32, "height": 56},
        "bones": [
            {"name": "root"},
            {"name": "hip", "parent": "root", "y": 16},
            {"name": "torso", "parent": "hip", "length": 24, "rotation": 90},
            {"name": "head", "parent": "torso", "length": 16, "x": 24},
            {"name": "leg_l", "parent": "hip", "length": 16, "x": -3, "rotation": -90},
            {"name": "leg_r", "parent": "hip", "length": 16, "x": 3, "rotation": -90},
            anchor,
        ],
        "slots": [
            {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
            {"name": "torso", "bone": "torso", "attachment": "torso"},
            {"name": "head", "bone": "head", "attachment": "head"},
            {"name": "leg_r", "bone": "leg_r", "color": "d0d0d0ff", "attachment": "leg"},
        ],
        "skins": {"default": {
            "leg_l": {"leg": {"x": 8, "rotation": 90, "width": 8, "height": 16}},
            "leg_r": {"leg": {"x": 8, "rotation": 90, "width": 8, "height": 16}},
            "torso": {"torso": {"x": 12, "rotation": -90, "width": 16, "height": 24}},
            "head": {"head": {"x": 8, "rotation": -90, "width": 16, "height": 16}},
        }},
    }


def write_skeleton(out, skeleton):
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(skeleton, f, indent="\t")
        f.write("\n")


def walker():
    out = os.path.join(HERE, "walker")
    skeleton = figure(out, "walker", (60, 110, 220, 255), (240, 200, 160, 255),
                      {"name": "anchor_top", "parent": "head", "x": 16})
    skeleton["events"] = {"sound": {"string": "step"}}
    skeleton["animations"] = {
        "idle": {"bones": {"torso": {"rotate": [
            {"time": 0, "angle": 0}, {"time": 1, "angle": 4, "curve": [0.25, 0, 0.75, 1]}, {"time": 2, "angle": 0}]}}},
        "walk": {
            "bones": walk_bones(),
            "events": [{"time": 0.25, "name": "sound"}, {"time": 0.75, "name": "sound", "string": "step2"}],
        },
        "attack": {
            "bones": {"torso": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": -30, "curve": "stepped"},
                                           {"time": 0.5, "angle": 0}]}},
            "slots": {"head": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.25, "color": "ff8080ff"},
                                         {"time": 0.5, "color": "ffffffff"}]}},
        },
    }
    write_skeleton(out, skeleton)


EDITOR_SOLDIERS = {2: ((60, 150, 70, 255), (230, 190, 150, 255)), 3: ((90, 90, 200, 255), (200, 170, 140, 255))}


def editor_soldiers():
    """Soldiers 2 and 3 as the editor's start-position preview and the battle draw them."""
    for resid, (coat, face) in EDITOR_SOLDIERS.items():
        out = os.path.join(HERE, "soldier", str(resid))
        skeleton = figure(out, "soldier%d" % resid, coat, face, {"name": "anchor_hpbar", "parent": "root", "y": 60})
        skeleton["animations"] = {
            "idle": {"bones": {"torso": {"rotate": [
                {"time": 0, "angle": 0}, {"time": 1, "angle": 4}, {"time": 2, "angle": 0}]}}},
            "walk": {"bones": walk_bones()}}
        write_skeleton(out, skeleton)
        heads = os.path.join(HERE, "..", "icon", "head")
        png(os.path.join(heads, "%d.png" % resid), 96, 96, [(0, 0, 96, 96, coat), (24, 16, 48, 48, face)])


def pulsing_frame(name, width, height, bars, colours, period):
    """A frame of bars ({bone: (x, y, w, h, attachment)}) whose colour goes
    from colours[0] to colours[1] and back over period seconds, on
    "animation"."""
    low, high = colours
    return {
        "skeleton": {"hash": name, "width": width, "height": height},
        "bones": [{"name": "root"}] + [{"name": n, "parent": "root", "x": x, "y": y} for n, (x, y, _, _, _) in
                                       bars.items()],
        "slots": [{"name": n, "bone": n, "attachment": a} for n, (_, _, _, _, a) in bars.items()],
        "skins": {"default": {n: {a: {"width": w, "height": h}} for n, (_, _, w, h, a) in bars.items()}},
        "animations": {"animation": {"slots": {n: {"color": [
            {"time": 0, "color": low}, {"time": period / 2, "color": high}, {"time": period, "color": low}]}
            for n in bars}}},
    }


def underattack():
    out = os.path.join(HERE, "ui", "underattack")
    os.makedirs(out, exist_ok=True)
    # A red frame round the screen's middle: four bars in one picture.
    png(os.path.join(out, "skeleton.png"), 64, 16, [(0, 0, 64, 8, (220, 30, 30, 255)), (0, 8, 8, 8, (220, 30, 30, 255))])
    atlas(os.path.join(out, "skeleton.atlas"), 64, 16, [("bar", 0, 0, 64, 8), ("side", 0, 8, 8, 8)])
    bars = {"top": (0, 300, 1136, 16, "bar"), "bottom": (0, -300, 1136, 16, "bar"),
            "left": (-560, 0, 16, 600, "side"), "right": (560, 0, 16, 600, "side")}
    write_skeleton(out, pulsing_frame("underattack", 1136, 640, bars, ("ffffff00", "ffffffc0"), 1))


def maintask_rect():
    """The task strip's quick light: a gold frame hugging the strip that
    pulses. The HUD scales it by strip width / 160 across and 1.6 up from
    the strip's left middle, so it spans x 0..160 and 24 high."""
    out = os.path.join(HERE, "ui", "maintask_rect")
    os.makedirs(out, exist_ok=True)
    # No rim: stretched, a rim would darken the thin bars.
    gold = (255, 220, 90, 255)
    write_rects_png(os.path.join(out, "skeleton.png"), 32, 8, [(0, 0, 32, 4, gold, False), (0, 4, 4, 4, gold, False)])
    atlas(os.path.join(out, "skeleton.atlas"), 32, 8, [("bar", 0, 0, 32, 4), ("side", 0, 4, 4, 4)])
    bars = {"top": (80, 11, 164, 2, "bar"), "bottom": (80, -11, 164, 2, "bar"),
            "left": (-1, 0, 2, 24, "side"), "right": (161, 0, 2, 24, "side")}
    write_skeleton(out, pulsing_frame("maintask_rect", 164, 24, bars, ("ffffff60", "ffffffff"), 1.2))


# The intro's countries, by animation: the banner's colour.
WARPLAY = {"ASD": "d04040ff", "KDY": "4070d0ff", "LWL": "40a050ff", "GRM": "d0a030ff", "FLL": "9050c0ff",
           "STT": "40b0b0ff"}


def warplay():
    """The war's intro: a banner that rises, grows and glows in its country's colour for 3 s, once."""
    out = os.path.join(HERE, "war", "warplay")
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "skeleton.png"), 32, 32, [(0, 0, 32, 32, (255, 255, 255, 255))])
    atlas(os.path.join(out, "skeleton.atlas"), 32, 32, [("banner", 0, 0, 32, 32)])
    animations = {}
    for name, colour in WARPLAY.items():
        animations[name] = {
            "bones": {"banner": {
                "scale": [{"time": 0, "x": 0.2, "y": 0.2}, {"time": 1, "x": 1, "y": 1}, {"time": 3, "x": 1.1, "y": 1.1}],
                "translate": [{"time": 0, "x": 0, "y": -80}, {"time": 1, "x": 0, "y": 0}, {"time": 3, "x": 0, "y": 0}]}},
            "slots": {"banner": {"color": [{"time": 0, "color": colour[:6] + "00"}, {"time": 1, "color": colour},
                                           {"time": 3, "color": colour}]}},
        }
    write_skeleton(out, {
        "skeleton": {"hash": "warplay", "width": 640, "height": 320},
        "bones": [{"name": "root"}, {"name": "banner", "parent": "root"}],
        "slots": [{"name": "banner", "bone": "banner", "attachment": "banner"}],
        "skins": {"default": {"banner": {"banner": {"width": 640, "height": 320}}}},
        "animations": animations,
    })


if __name__ == "__main__":
    placeholder()
    warplay()
    walker()
    underattack()
    maintask_rect()
    editor_soldiers()
