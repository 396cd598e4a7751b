"""The racial skill chains (1R01 to 1R21, R the race 1 to 4) and the seven
penalty chains (100011 to 100074): short chains that run once, as soon as
their first effect is created, each trigger certain and immediate."""

from trigger_form import IMMEDIATE, trigger


def racial(race):
    b = 1000 + 100 * race
    return [
        trigger(b + 1, IMMEDIATE, [b + 2]),
        trigger(b + 4, IMMEDIATE, [b + 5, b + 6]),
        # Rare soldiers. Race 4's attaching effect 1407 names 1308 rather
        # than 1408; the server does the same, so 1408 ships unattached.
        trigger(b + 8, IMMEDIATE, [b + 9, b + 10]),
        trigger(b + 12, IMMEDIATE, [b + 13]),
        # The chain's head lists the family's four TRIGGER effects.
        trigger(b + 21, IMMEDIATE, [b, b + 3, b + 7, b + 11]),
    ]


def penalty(chain):
    b = 100000 + 10 * chain
    if chain == 3:
        return [trigger(b + 1, IMMEDIATE, [b + 2])]
    second = [b + 5, b + 6, b + 7] if chain == 1 else [b + 5]
    return [
        trigger(b + 1, IMMEDIATE, [b + 2, b + 3]),
        trigger(b + 4, IMMEDIATE, second),
    ]


def rows():
    out = []
    for race in range(1, 5):
        out += racial(race)
    for chain in range(1, 8):
        out += penalty(chain)
    return out
