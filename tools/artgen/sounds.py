#!/usr/bin/env python3
"""Writes stand-in sounds for the effect files the built code names (the
doors of a scene change, the toasts, the chat page's currency sounds, the
button click, the tavern's draws, the world map's mist clearing):
short soft tones. The game's own
sounds are not shipped. The data is WAV whatever the file's extension; the
mixer tells formats by their content. The files are committed; this runs
again only when the list changes."""

import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
RATE = 22050

# path below res/ (a search path of the game): (frequency in Hz, length in seconds)
SOUNDS = {
    "audio/sound/switch/door_close.mp3": (180, 0.12),
    "audio/sound/switch/door_open.mp3": (240, 0.12),
    "audio/sound/base/float_suc.mp3": (880, 0.08),
    "audio/sound/base/float_err.mp3": (330, 0.10),
    "audio/sound/world/critblast.mp3": (110, 0.30),
    "audio/sound/world/blast.mp3": (140, 0.20),
    "audio/sound/base/occupy.mp3": (520, 0.20),
    "audio/sound/base/underattackwarning.mp3": (660, 0.40),
    "audio/sound/base/plot_talk.mp3": (760, 0.06),
    "audio/sound/base/click_button.mp3": (1000, 0.03),
    "audio/sound/tavern/hero.mp3": (990, 0.30),
    "audio/sound/tavern/normal.mp3": (660, 0.20),
    "audio/sound/outside/mist_explore.mp3": (300, 0.25),
}
# The currency sounds of the chat page's sound command: a collect and a
# ding for each currency and for experience.
for _k, _name in enumerate(["gold", "coin", "wood", "stone", "iron", "crystal", "xp"]):
    SOUNDS["audio/sound/base/currency_%s_collect.mp3" % _name] = (400 + 60 * _k, 0.06)
    SOUNDS["audio/sound/base/currency_%s_ding.mp3" % _name] = (900 + 60 * _k, 0.05)


def tone(freq, seconds):
    n = int(RATE * seconds)
    frames = bytearray()
    for i in range(n):
        fade = min(1.0, (n - i) / (0.3 * n))
        frames += struct.pack("<h", int(6000 * fade * math.sin(2 * math.pi * freq * i / RATE)))
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(frames))
    return header + bytes(frames)


def main():
    for path, (freq, seconds) in SOUNDS.items():
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(tone(freq, seconds))


if __name__ == "__main__":
    main()
