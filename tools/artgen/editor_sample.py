#!/usr/bin/env python3
"""Writes the placeholder art that the editor's sample work folder
(tools/editor/sample/) names beyond the game's own: the soldiers' head icons
and skeletons, the skills' icons (and the talent skills' "b" icons) and the
buff effect's animation. Skeletons are our placeholder skeleton with its
one animation under the names the battle plays. Run from anywhere; the
files are committed."""

import json
import os
import shutil

from pngfile import write_rects_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "tools", "editor", "sample", "res")
PLACEHOLDER = os.path.join(ROOT, "res", "skeleton", "placeholder")

SOLDIERS = [1003, 1101, 1102]
SKILL_ICONS = ["31001", "31002", "31003", "31011", "34202b", "34302b", "30011b", "30021b", "30041b", "30051b"]
EFFECTS = [323]
# A skeleton without an animation the battle plays on it is an error: a
# soldier stands, walks, dies and strikes (the sample skills' hit animation
# is "attack"); a buff's effect plays "Effect".
SOLDIER_ANIMATIONS = ["idle", "walk", "attack", "dead"]
EFFECT_ANIMATIONS = ["Effect"]


def icon(path, colour):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_rects_png(path, 64, 64, [(0, 0, 64, 64, colour, True), (16, 16, 32, 32, (240, 240, 240, 255), True)])


def skeleton(folder, animations):
    os.makedirs(folder, exist_ok=True)
    for name in ("skeleton.atlas", "skeleton.png"):
        shutil.copyfile(os.path.join(PLACEHOLDER, name), os.path.join(folder, name))
    with open(os.path.join(PLACEHOLDER, "skeleton.json"), encoding="utf-8") as f:
        data = json.load(f)
    track = next(iter(data["animations"].values()))
    data["animations"] = {name: track for name in animations}
    with open(os.path.join(folder, "skeleton.json"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    for s in SOLDIERS:
        icon(os.path.join(OUT, "icon", "head", "%d.png" % s), (90, 120, 200, 255))
        skeleton(os.path.join(OUT, "skeleton", "soldier", str(s)), SOLDIER_ANIMATIONS)
    for name in SKILL_ICONS:
        icon(os.path.join(OUT, "icon", "skill", name + ".png"), (200, 120, 60, 255))
    for e in EFFECTS:
        skeleton(os.path.join(OUT, "skeleton", "effect", str(e)), EFFECT_ANIMATIONS)
