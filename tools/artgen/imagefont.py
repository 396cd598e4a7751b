#!/usr/bin/env python3
"""Writes the image-font test sheet tests/fixtures/component/spritesheets/
mainmenu.plist and mainmenu.png: frames "mainmenu/fnt47.png" to
"mainmenu/fnt57.png" ("/" and the digits 0 to 9, named by code point), white
5 x 7 glyphs drawn two pixels a dot. Digits are 12 x 16, the slash 10 x 16, so
a row of them shows the widths adding up. PNG writing: pngfile.py. The
files are committed; this runs again only when the glyphs change."""

import os

from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "tests", "fixtures", "component", "spritesheets")
H = 16

# Rows top first; "#" is a dot.
GLYPHS = {
    "/": ["....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
}


def width_of(ch):
    return 10 if ch == "/" else 12


def main():
    chars = sorted(GLYPHS, key=ord)
    total = sum(width_of(c) for c in chars)
    px = [[(0, 0, 0, 0)] * total for _ in range(H)]
    frames = []
    x0 = 0
    for ch in chars:
        w = width_of(ch)
        # The 10 x 14 glyph centred.
        gx = x0 + (w - 10) // 2
        for r, line in enumerate(GLYPHS[ch]):
            for c, dot in enumerate(line):
                if dot != "#":
                    continue
                for dy in range(2):
                    for dx in range(2):
                        x = gx + c * 2 + dx
                        if x0 <= x < x0 + w:
                            px[1 + r * 2 + dy][x] = (255, 255, 255, 255)
        frames.append((ord(ch), x0, w))
        x0 += w
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "mainmenu.png"), total, H,
              [b"".join(bytes(p) for p in row) for row in px])
    entries = "".join(
        f"""    <key>mainmenu/fnt{code}.png</key>
    <dict>
      <key>frame</key><string>{{{{{x},0}},{{{w},{H}}}}}</string>
      <key>offset</key><string>{{0,0}}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{{{0,0}},{{{w},{H}}}}}</string>
      <key>sourceSize</key><string>{{{w},{H}}}</string>
    </dict>
""" for code, x, w in frames)
    plist = f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
{entries}  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>mainmenu.png</string>
    <key>size</key><string>{{{total},{H}}}</string>
  </dict>
</dict>
</plist>
"""
    with open(os.path.join(OUT, "mainmenu.plist"), "w") as f:
        f.write(plist)


if __name__ == "__main__":
    main()
