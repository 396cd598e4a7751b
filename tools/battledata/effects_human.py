"""Human soldier records, template and passives (soldier 110Y owns the
skills 210YS; slot 0 the base attack, 2 the counter passive, 3 the growth
passive, 4 the attribute passive)."""

from effect_form import SOLDIER, fn, installer, modify
from effects_slots import NO_ANIMA, attribute, base_attack, counter

SOLDIERS = range(1, 8)
RANGED = (2, 5)
# Enemy soldier type the counter passive answers.
COUNTER_TYPE = {1: 3, 2: 1, 3: 2, 4: 3, 5: 1, 6: 3, 7: 2}
# Attribute the growth passive raises.
GROWTH = {1: "defence", 2: "attack", 3: "defence", 4: "attack", 5: "attack", 6: "attack", 7: "defence"}
# Attribute passive: record -> ("life" or "damage", V).
ATTRIBUTES = {210140: ("life", 3000), 210240: ("damage", 1200), 210340: ("life", 3000),
              210440: ("damage", 600), 210441: ("life", 1500), 210540: ("damage", 1600),
              210640: ("damage", 800), 210641: ("life", 2000), 210740: ("life", 4000)}


def skill(y, slot):
    return (21000 + 10 * y + slot) * 10


def growth(y):
    m = skill(y, 3)
    a = GROWTH[y]
    return [installer(m, m + 1, SOLDIER, 0),
            modify(m + 2, a, fn(4), "absolute", life=60000, extra=[("stack", 1)] + NO_ANIMA),
            modify(m + 3, a, fn(10), "absolute", extra=[("stack", 1)] + NO_ANIMA)]


def rows():
    out = []
    for y in SOLDIERS:
        out.append(base_attack(skill(y, 0), y in RANGED))
        out += counter(skill(y, 2), [("type", COUNTER_TYPE[y]), ("race", 2)])
        out += growth(y)
        out += [attribute(t, *ATTRIBUTES[t]) for t in sorted(ATTRIBUTES) if t // 100 == skill(y, 4) // 100]
    return out
