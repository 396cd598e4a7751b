#!/usr/bin/env python3
"""Writes the stand-in music (loading, the city battle field, the home city,
a battle's result): a stream of
silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz), which every MP3
decoder plays as silence. The game's own music is not shipped. The files are
committed; this runs again only when the list changes. `frames(n)` is also
what the update demo uses for the longer music of its newer version."""

import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
# MPEG-1 Layer III, no CRC, 128 kbit/s, 44.1 kHz, no padding, mono.
HEADER = bytes([0xFF, 0xFB, 0x90, 0xC4])
FRAME_BYTES = 144 * 128000 // 44100  # 417
MUSIC = {
    "audio/music/loading.mp3": 120,
    "audio/music/worldcity.mp3": 120,
    "audio/music/worldcitygate.mp3": 120,
    "audio/music/world.mp3": 120,
    "audio/music/worldmove.mp3": 120,
    "audio/music/city.mp3": 120,
    "audio/music/combat/resultwin.mp3": 60,
    "audio/music/combat/resultlose.mp3": 60,
}  # frames; 1152 samples each


def frames(n):
    return (HEADER + bytes(FRAME_BYTES - len(HEADER))) * n


def main():
    if len(sys.argv) == 3:
        with open(sys.argv[1], "wb") as f:
            f.write(frames(int(sys.argv[2])))
        return
    for path, n in MUSIC.items():
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(frames(n))


if __name__ == "__main__":
    main()
