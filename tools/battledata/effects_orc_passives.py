"""Orc soldier records of the passive slots 2, 3, 4 and 6 and the pursuit
slots 8 and 9 (soldier 140N, skills 240Ns)."""

from effect_form import (HERO, PERMANENT, SOLDIER, Effect, correction, fn, installer, modify)
from effects_slots import attribute, counter

OWN = SOLDIER | HERO
COUNTER_TYPE = {1: 1, 2: 2, 3: 3, 4: 3, 5: 2, 6: 1, 7: 3}
FLAT = {1: "attack", 2: "defence", 3: "attack", 4: "attack", 5: "defence", 6: "attack", 7: "attack"}
ATTRIBUTES = {240140: ("damage", 1200), 240240: ("life", 3000), 240340: ("damage", 600),
              240341: ("life", 1500), 240440: ("damage", 600), 240441: ("life", 1500),
              240540: ("life", 4000), 240640: ("damage", 1600), 240740: ("damage", 800),
              240741: ("life", 2000)}
ON_PURSUIT = ("function(level, attacker, defencer)    local atk = attacker.attributes['attack']    "
              "local def = defencer.attributes['defence']    if atk < def then return 30+(def - atk)*0.5    "
              "else return 30    end    end")


def block(n, slot):
    return 240000 + 100 * n + 10 * slot


def flat(n):
    m, a = block(n, 3), FLAT[n]
    return [installer(m, m + 1, SOLDIER, 0),
            modify(m + 2, a, fn(-4), "absolute", extra=[("stack", 1)]),
            modify(m + 3, a, fn(50), "absolute", extra=[("stack", 1)])]


def specials():
    return [
        installer(240160, 240161, SOLDIER, 0),
        modify(240162, "drain", fn(2000), "absolute", life=None, extra=[("triganima", 109), ("triganchor", 3)]),
        installer(240260, 240261, SOLDIER, 0),
        modify(240262, "dodge", fn(4000), "absolute", life=20000, extra=[("triganima", 109), ("triganchor", 3)]),
        installer(240360, 240361, SOLDIER, 0),
        modify(240362, "attack", ON_PURSUIT, "absolute", extra=[("stack", 1)]),
        installer(240460, 240461, OWN, 2, team=1, unittype=1),
        correction(240462, "multiply", 2, 30, fn(-700), OWN),
        installer(240560, 240561, SOLDIER, 0),
        installer(240562, 240563, OWN, 2, team=1, unittype=1),
        correction(240564, "add", 1, 30, fn(1500), OWN),
        installer(240660, 240661, SOLDIER, 0),
        installer(240662, 240663, SOLDIER, 1),
        Effect(240664, "DAZE", [("ownertype", SOLDIER), ("lifebase", 4000), ("loopanima", 308), ("loopanchor", 2)],
               group=206),
        installer(240760, 240761, SOLDIER, 0),
        Effect(240762, "STREAK", [("ownertype", SOLDIER), ("lifebase", 10000), ("prob", 5000), ("times", 10000)]),
    ]


def pursuit(n):
    return [Effect(block(n, slot), "PURSUIT", [("ownertype", SOLDIER), ("lifebase", PERMANENT), ("prob", 2000),
                                                ("times", 10000), ("skillid", 24000 + 10 * n + skill)])
            for slot, skill in ((8, 5), (9, 1))]


def rows():
    out = []
    for n in range(1, 8):
        out += counter(block(n, 2), [("type", COUNTER_TYPE[n]), ("race", 1)])
        out += flat(n)
        out += [attribute(t, *ATTRIBUTES[t], extra=()) for t in sorted(ATTRIBUTES) if t // 10 == block(n, 4) // 10]
    out += specials()
    for n in range(1, 8):
        out += pursuit(n)
    return out
