"""Triggers of the skills 5XYZZ (tier X = 3, 4, 5; family Y = 1 to 5): 22 a
tier, certain and lasting but for the tier-dependent chances and life of the
x3043 and x4043 rows."""

from trigger_form import (AFTER_ACCURACY, AFTER_ACCURACY_DEF, BEFORE_HIT, COMBAT_START,
                          IMMEDIATE, hero_compare, trigger)

# Per tier: the chance line (base, step) of 5X3043 and of 5X4043.
BEFORE_HIT_CHANCE = {3: (200, 20), 4: (400, 40), 5: (600, 60)}
AFTER_ACCURACY_CHANCE = {3: (500, 50), 4: (1000, 100), 5: (1500, 150)}


def tier(x):
    b = 500000 + 10000 * x
    return [
        trigger(b + 1011, IMMEDIATE),
        trigger(b + 1021, IMMEDIATE),
        trigger(b + 1031, AFTER_ACCURACY, **hero_compare("attack")),
        trigger(b + 1041, AFTER_ACCURACY),
        trigger(b + 2011, AFTER_ACCURACY_DEF),
        trigger(b + 2021, AFTER_ACCURACY_DEF),
        # Every tier fires 542033 as the second effect (not its own x2033),
        # as the server does.
        trigger(b + 2031, AFTER_ACCURACY_DEF, [b + 2032, 542033], **hero_compare("defence")),
        trigger(b + 2041, AFTER_ACCURACY_DEF),
        trigger(b + 3011, IMMEDIATE),
        trigger(b + 3021, IMMEDIATE),
        trigger(b + 3031, IMMEDIATE),
        trigger(b + 3041, COMBAT_START),
        trigger(b + 3043, BEFORE_HIT, chance=BEFORE_HIT_CHANCE[x], life=30000),
        trigger(b + 4011, IMMEDIATE),
        trigger(b + 4021, IMMEDIATE),
        trigger(b + 4031, IMMEDIATE),
        trigger(b + 4041, COMBAT_START),
        trigger(b + 4043, AFTER_ACCURACY, chance=AFTER_ACCURACY_CHANCE[x]),
        trigger(b + 5011, IMMEDIATE),
        trigger(b + 5021, IMMEDIATE),
        trigger(b + 5031, AFTER_ACCURACY, **hero_compare("magic")),
        trigger(b + 5034, IMMEDIATE),
    ]


def rows():
    out = []
    for x in (3, 4, 5):
        out += tier(x)
    return out
