#!/usr/bin/env python3
"""Writes the stand-in currency icons res/icon/currency/<field>.png, the
pictures every price, reward and balance of a currency asks for by its
field name: 64 by 64, a disc of the currency's colour (the bar's small
icons of city.py for the currencies it shows) with a darker rim and a
light spot. PNG writing: pngfile.py. The files are committed; this runs
again only when the art changes."""

import os

from city import CURRENCIES, RES, currency_icon, shade
from pngfile import write_png

SIZE = 64
# Every field of the currency table; those the bar shows keep its colours.
COLOURS = dict(CURRENCIES)
COLOURS.update({"actionpt": CURRENCIES["actpoint"], "skillExp": (90, 170, 250), "token": (245, 120, 30),
                "soldierium": (200, 60, 60), "honor": (230, 150, 200), "achieve": (120, 210, 200)})
FIELDS = ["gold", "coin", "wood", "stone", "iron", "crystal", "skillExp", "actionpt", "token", "soldierium",
          "honor", "achieve", "silver"]


def main():
    for field in FIELDS:
        colour = COLOURS[field] + (255,)
        c = currency_icon(field, SIZE, colour)
        if field != "gold":
            c.disc(SIZE * 0.38, SIZE * 0.36, SIZE * 0.12, shade(colour, 1.35))
        write_png(os.path.join(RES, "icon", "currency", field + ".png"), c.w, c.h, c.rows())


if __name__ == "__main__":
    main()
