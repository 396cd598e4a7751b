"""Triggers of the hero skills 90001 to 90605, the soldier skill tiers 911xx
to 913xx and the skills 92001 to 92004: certain but for 903051, never
pausing, waiting or running out."""

from trigger_form import AFTER_DAMAGE_DEF, COMBAT_START, DEAD, IMMEDIATE, trigger


def steps(first, last):
    return list(range(first, last + 1, 10))


def tier_places(t, places):
    return [900000 + 1000 * t + 10 * p + 1 for p in places]


COMBAT_START_IDS = ([900011] + steps(902011, 902061) + steps(903041, 903091)
                    + steps(904011, 904051) + steps(905011, 905041) + steps(906011, 906051)
                    + [i for t in (11, 12, 13) for i in tier_places(t, [1, 2, 3, 4, 5, 6, 8, 9, 10, 11])]
                    + steps(920011, 920041))
IMMEDIATE_IDS = ([900015, 901013, 902043, 902053, 902063, 903011, 903021, 903031,
                  903063, 903073, 903083, 903093]
                 + [i + 2 for t in (11, 12, 13) for i in tier_places(t, [9, 10])])
AFTER_DAMAGE_DEF_IDS = tier_places(11, [7]) + tier_places(12, [7]) + tier_places(13, [7])
DEAD_IDS = [900013, 901011]


def one(tmplid):
    if tmplid in DEAD_IDS:
        return trigger(tmplid, DEAD)
    if tmplid in AFTER_DAMAGE_DEF_IDS:
        return trigger(tmplid, AFTER_DAMAGE_DEF)
    if tmplid in IMMEDIATE_IDS:
        return trigger(tmplid, IMMEDIATE)
    if tmplid == 903051:
        return trigger(tmplid, COMBAT_START, chance=(1000, 1000))
    if tmplid == 920041:
        return trigger(tmplid, COMBAT_START, [920042, 920043])
    return trigger(tmplid, COMBAT_START)


def rows():
    ids = sorted(COMBAT_START_IDS + IMMEDIATE_IDS + AFTER_DAMAGE_DEF_IDS + DEAD_IDS)
    return [one(i) for i in ids]
