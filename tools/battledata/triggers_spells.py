"""Triggers of the skills 625xx to 659xx: the five-family block of tiers 2
to 5 and the four-family block of tiers 3 to 5. Chances and lives are
constants; the level reaches only the fired effects."""

from trigger_form import (AFTER_ACCURACY, AFTER_DAMAGE_DEF, COMBAT_START, IMMEDIATE, UPDATE,
                          trigger)

CONFUSE_CHANCE = {3: 4000, 4: 6000, 5: 8000}


def five_family_tier(x):
    b = 600000 + 10000 * x
    out = [trigger(b + f * 1000 + 11, COMBAT_START) for f in (5, 6, 7, 8)]
    out += [
        trigger(b + 9011, UPDATE, life=60000, interval=4000, maxtimes=15),
        trigger(b + 9014, COMBAT_START),
        trigger(b + 9021, AFTER_ACCURACY),
        trigger(b + 9023, IMMEDIATE),
        trigger(b + 9031, COMBAT_START),
    ]
    if x == 4:
        out.append(trigger(649041, COMBAT_START, [649042, 649043]))
    return out


def four_family_tier(x):
    b = 600000 + 10000 * x
    return [
        trigger(b + 1031, UPDATE, life=10000, interval=2000, maxtimes=5),
        trigger(b + 2031, UPDATE, life=10000, interval=2000, maxtimes=5),
        trigger(b + 3012, AFTER_DAMAGE_DEF),
        trigger(b + 4012, IMMEDIATE, chance=CONFUSE_CHANCE[x]),
        trigger(b + 4023, UPDATE, delay=3000, maxtimes=1),
    ]


def rows():
    out = []
    for x in (2, 3, 4, 5):
        out += five_family_tier(x)
    for x in (3, 4, 5):
        out += four_family_tier(x)
    return out
