"""Undead soldier records, template and passives (soldier 120Y owns the
skills 220YS; slot 0 the base attack, 2 the counter passive, 3 the passive
answering a group-210 enemy, 4 the attribute passive)."""

from effect_form import SOLDIER, fn, installer, modify
from effects_slots import NO_ANIMA, attribute, base_attack, counter

SOLDIERS = range(1, 8)
RANGED = (1, 4)
COUNTER_TYPE = {1: 1, 2: 2, 3: 3, 4: 1, 5: 3, 6: 2, 7: 2}
CONDITIONAL = {1: "attack", 2: "defence", 3: "attack", 4: "attack", 5: "attack", 6: "defence", 7: "defence"}
ATTRIBUTES = {220140: ("damage", 1200), 220240: ("life", 3000), 220340: ("damage", 600),
              220341: ("life", 1500), 220440: ("damage", 1200), 220540: ("damage", 800),
              220541: ("life", 2000), 220640: ("life", 4000), 220740: ("life", 4000)}


def block(y, slot):
    return 220000 + 100 * y + 10 * slot


def rows():
    out = []
    for y in SOLDIERS:
        c, p = block(y, 2), block(y, 3)
        out += [base_attack(block(y, 0), y in RANGED)]
        out += counter(c, [("type", COUNTER_TYPE[y]), ("race", 3)])
        out += [installer(p, p + 1, SOLDIER, 0),
                modify(p + 2, CONDITIONAL[y], fn(35), "absolute", life=1000, extra=[("stack", 1)] + NO_ANIMA)]
        out += [attribute(t, *ATTRIBUTES[t]) for t in sorted(ATTRIBUTES) if t // 10 == block(y, 4) // 10]
    return out
