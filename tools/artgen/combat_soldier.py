#!/usr/bin/env python3
"""Writes the battle's sample skeletons: the soldier res/skeleton/soldier/1/
(bones "anchor_hpbar" over the head and "anchor_effect_1" at the chest;
animations idle, walk, dead, attack and skill; "sound" events on walk and
attack) and the effect res/skeleton/effect/combatappear/ (one "Effect"
animation: a ring that grows and fades), which also stands for the other
effect ids until their art exists. Each is skeleton.json, skeleton.atlas
and skeleton.png; the files are committed, so this runs again only when the
art changes."""

import json
import os

from skeletons import atlas, png, walk_bones

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "skeleton")


# A soldier figure's bones: the hp bar's and the first effect's anchors beside
# the body's (the battle reads both).
SOLDIER_BONES = [
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 18},
    {"name": "torso", "parent": "hip", "length": 28, "rotation": 90},
    {"name": "head", "parent": "torso", "length": 18, "x": 28},
    {"name": "arm", "parent": "torso", "x": 22, "rotation": -60},
    {"name": "leg_l", "parent": "hip", "length": 18, "x": -4, "rotation": -90},
    {"name": "leg_r", "parent": "hip", "length": 18, "x": 4, "rotation": -90},
    {"name": "anchor_hpbar", "parent": "root", "y": 74},
    {"name": "anchor_effect_1", "parent": "root", "y": 32},
]


# The body's attachments on those bones.
SOLDIER_BODY_SKINS = {
    "leg_l": {"leg": {"x": 9, "rotation": 90, "width": 8, "height": 18}},
    "leg_r": {"leg": {"x": 9, "rotation": 90, "width": 8, "height": 18}},
    "torso": {"torso": {"x": 14, "rotation": -90, "width": 20, "height": 28}},
    "head": {"head": {"x": 9, "rotation": -90, "width": 18, "height": 18}},
}


def write(out, skeleton):
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(skeleton, f, indent="\t")
        f.write("\n")


def soldier():
    out = os.path.join(HERE, "soldier", "1")
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "skeleton.png"), 64, 64,
        [(0, 0, 20, 28, (150, 40, 40, 255)), (20, 0, 18, 18, (240, 200, 160, 255)),
         (38, 0, 8, 18, (70, 70, 80, 255)), (46, 0, 6, 34, (200, 200, 210, 255))])
    atlas(os.path.join(out, "skeleton.atlas"), 64, 64,
          [("torso", 0, 0, 20, 28), ("head", 20, 0, 18, 18), ("leg", 38, 0, 8, 18), ("spear", 46, 0, 6, 34)])
    bend = lambda a: [{"time": 0, "angle": 0}, {"time": 0.2, "angle": a}, {"time": 0.5, "angle": 0}]
    write(out, {
        "skeleton": {"hash": "soldier1", "width": 40, "height": 70},
        "bones": SOLDIER_BONES,
        "slots": [
            {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
            {"name": "torso", "bone": "torso", "attachment": "torso"},
            {"name": "head", "bone": "head", "attachment": "head"},
            {"name": "spear", "bone": "arm", "attachment": "spear"},
            {"name": "leg_r", "bone": "leg_r", "color": "d0d0d0ff", "attachment": "leg"},
        ],
        "skins": {"default": {
            **SOLDIER_BODY_SKINS,
            "spear": {"spear": {"x": 10, "rotation": -90, "width": 6, "height": 34}},
        }},
        "events": {"sound": {"string": "hit"}},
        "animations": {
            "idle": {"bones": {"torso": {"rotate": [
                {"time": 0, "angle": 0}, {"time": 1, "angle": 3, "curve": [0.25, 0, 0.75, 1]}, {"time": 2, "angle": 0}]}}},
            "walk": {
                "bones": walk_bones(),
                "events": [{"time": 0.25, "name": "sound", "string": "step"}],
            },
            "dead": {"bones": {"hip": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.4, "angle": -90}]},
                               "root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 0, "y": -10}]}}},
            "attack": {"bones": {"arm": {"rotate": bend(-50)}},
                       "events": [{"time": 0.2, "name": "sound"}]},
            "skill": {"bones": {"arm": {"rotate": bend(-80)}, "torso": {"rotate": bend(-15)}},
                      "slots": {"head": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.2, "color": "ffe080ff"},
                                                   {"time": 0.5, "color": "ffffffff"}]}}},
        },
    })


def effect():
    out = os.path.join(HERE, "effect", "combatappear")
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "skeleton.png"), 32, 32, [(0, 0, 32, 32, (255, 230, 120, 200))])
    atlas(os.path.join(out, "skeleton.atlas"), 32, 32, [("ring", 0, 0, 32, 32)])
    write(out, {
        "skeleton": {"hash": "combatappear", "width": 32, "height": 32},
        "bones": [{"name": "root"}, {"name": "ring", "parent": "root"}],
        "slots": [{"name": "ring", "bone": "ring", "attachment": "ring"}],
        "skins": {"default": {"ring": {"ring": {"width": 32, "height": 32}}}},
        "animations": {"Effect": {
            "bones": {"ring": {"scale": [{"time": 0, "x": 0.5, "y": 0.5}, {"time": 0.5, "x": 2, "y": 2}]}},
            "slots": {"ring": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.5, "color": "ffffff00"}]}},
        }},
    })


if __name__ == "__main__":
    soldier()
    effect()
