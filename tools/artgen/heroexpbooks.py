"""Icons of the three hero experience books: a cover of the book's quality
colour with a lighter spine and a page edge."""

import os
import sys

from pngfile import write_rects_png

BOOKS = {2101: (70, 150, 70, 255), 2102: (60, 110, 200, 255), 2103: (150, 70, 190, 255)}


def main(root):
    for item, colour in BOOKS.items():
        spine = tuple(min(255, c + 60) for c in colour[:3]) + (255,)
        write_rects_png(os.path.join(root, "res/icon/item/%d.png" % item), 80, 80,
                        [(14, 8, 52, 64, colour, True), (14, 8, 10, 64, spine, True),
                         (62, 12, 4, 56, (240, 235, 220, 255), False)])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
