"""Elf soldier records, template and shared slots (soldier 130N owns the
skills 230Nk; slot 0 the base attack, 2 the counter passive, 3 a flat +30,
4 the attribute passive)."""

from effect_form import fn, modify
from effects_slots import NO_ANIMA, attribute, base_attack, counter

SOLDIERS = range(1, 8)
RANGED = (3, 5, 7)
COUNTER_TYPE = {1: 2, 2: 3, 3: 1, 4: 2, 5: 1, 6: 3, 7: 1}
FLAT = {1: "defence", 2: "attack", 3: "attack", 4: "defence", 5: "attack", 6: "attack", 7: "attack"}
ATTRIBUTES = {230140: ("life", 3000), 230240: ("damage", 600), 230241: ("life", 1500),
              230340: ("damage", 1200), 230440: ("life", 3000), 230540: ("damage", 1600),
              230640: ("damage", 800), 230641: ("life", 2000), 230740: ("damage", 1600)}


def rows():
    out = []
    for n in SOLDIERS:
        b = 230000 + 100 * n
        out.append(base_attack(b, n in RANGED))
        out += counter(b + 20, [("type", COUNTER_TYPE[n]), ("race", 4)])
        out.append(modify(b + 30, FLAT[n], fn(30), "absolute", extra=NO_ANIMA))
        out += [attribute(t, *ATTRIBUTES[t]) for t in sorted(ATTRIBUTES) if t // 10 == (b + 40) // 10]
    return out
