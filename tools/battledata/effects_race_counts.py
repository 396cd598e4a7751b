"""Hero race-count records 331010 to 334022: skill 33R01 raises its side's
stacks per led stack of race R or 5, up to level + 1 of them; 33R02 does
the same for the hero's magic, in records the hero refuses."""

from effect_form import per_stack, race_bonus, side_installer

# Race -> the soldier records' entries: [[(attrtype, step)] per record].
SOLDIER_RECORDS = {1: [[("hp", 600)]],
                   2: [[("hp", 300)], [("dmgMin", 150), ("dmgMax", 150)]],
                   3: [[("hp", 300)], [("dmgMin", 150), ("dmgMax", 150)]],
                   4: [[("dmgMin", 300), ("dmgMax", 300)]]}


def rows():
    out = []
    for race, records in SOLDIER_RECORDS.items():
        soldiers, hero = 330000 + 1000 * race + 10, 330000 + 1000 * race + 20
        out.append(side_installer(soldiers, 1))
        out += [race_bonus(soldiers + 2 + i, "hp", [(a, per_stack(k, "level+1")) for a, k in entries], (race, 5))
                for i, entries in enumerate(records)]
        out += [side_installer(hero, 2),
                race_bonus(hero + 2, "magic", [("magic", per_stack(600, "level+1"))], (race, 5))]
    return out
