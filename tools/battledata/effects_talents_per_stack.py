"""Hero talent records 341010 to 345033: each talent 34ab gives its side's
stacks (or its hero) a share per led stack of the talent's races, up to a
count that grows with the level."""

from effect_form import per_stack, race_bonus, side_installer

DAMAGE = ("dmgMin", "dmgMax")
# Talent -> (unittype, cap, races, records: [(top attrtype, [(attrtype, step)])]).
TALENTS = {
    34101: (1, "level+1", (1, 5), [("hp", [("hp", 800)])]),
    34102: (2, "level+1", (1, 5), [("magic", [("magic", 800)])]),
    34201: (1, "level+1", (2, 5), [("hp", [("hp", 400)]), ("hp", [(a, 200) for a in DAMAGE])]),
    34202: (2, "level+1", (2, 5), [("magic", [("magic", 800)])]),
    34301: (1, "level+1", (3, 5), [("hp", [("hp", 400)]), ("hp", [(a, 200) for a in DAMAGE])]),
    34302: (2, "level+1", (3, 5), [("magic", [("magic", 800)])]),
    34401: (1, "level+1", (4, 5), [("hp", [(a, 400) for a in DAMAGE])]),
    34402: (2, "level+1", (4, 5), [("magic", [("magic", 800)])]),
    # Kept as filed: the soldier-type talents count races {4, 5} in battle.
    34501: (1, "level", (4, 5), [("hp", [("hp", 400)]), ("hp", [(a, 200) for a in DAMAGE])]),
    34502: (1, "level", (4, 5), [("hp", [(a, 400) for a in DAMAGE])]),
    34503: (1, "level", (4, 5), [("hp", [("hp", 400)]), ("hp", [(a, 200) for a in DAMAGE])]),
}


def rows():
    out = []
    for talent, (unittype, cap, races, records) in TALENTS.items():
        head = talent * 10
        out.append(side_installer(head, unittype))
        for i, (top, entries) in enumerate(records):
            out.append(race_bonus(head + 2 + i, top, [(a, per_stack(step, cap)) for a, step in entries], races))
    return out
