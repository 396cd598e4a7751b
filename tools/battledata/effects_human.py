"""Human soldier records, template and passives (soldier 110Y owns the
skills 210YS; slot 0 the base attack, 2 the counter passive, 3 the growth
passive, 4 the attribute passive)."""

from effect_form import NIL, PERMANENT, SOLDIER, Effect, by_template, damage_range, fn, installer, modify

SOLDIERS = range(1, 8)
RANGED = (2, 5)
# Enemy soldier type the counter passive answers.
COUNTER_TYPE = {1: 3, 2: 1, 3: 2, 4: 3, 5: 1, 6: 3, 7: 2}
# Attribute the growth passive raises.
GROWTH = {1: "defence", 2: "attack", 3: "defence", 4: "attack", 5: "attack", 6: "attack", 7: "defence"}
NO_ANIMA = [("triganima", NIL), ("loopanima", NIL)]
# Attribute passive: record -> ("life" or "damage", V).
ATTRIBUTES = {210140: ("life", 3000), 210240: ("damage", 1200), 210340: ("life", 3000),
              210440: ("damage", 600), 210441: ("life", 1500), 210540: ("damage", 1600),
              210640: ("damage", 800), 210641: ("life", 2000), 210740: ("life", 4000)}


def skill(y, slot):
    return (21000 + 10 * y + slot) * 10


def base_attack(y):
    m = skill(y, 0)
    params = [("ownertype", SOLDIER), ("triganima", m), ("type", 2 if y in RANGED else 1)]
    if y in RANGED:
        params.append(("reducepercent", 30))
    return Effect(m, "NORMAL_DAMAGE", params)


def counter(y):
    m = skill(y, 2)
    return [installer(m, m + 1, SOLDIER, 0),
            by_template(m + 2, fn(2000), [("type", COUNTER_TYPE[y])]),
            by_template(m + 3, fn(2000), [("race", 2)])]


def growth(y):
    m = skill(y, 3)
    a = GROWTH[y]
    return [installer(m, m + 1, SOLDIER, 0),
            modify(m + 2, a, fn(4), "absolute", life=60000, extra=[("stack", 1)] + NO_ANIMA),
            modify(m + 3, a, fn(10), "absolute", extra=[("stack", 1)] + NO_ANIMA)]


def attribute(tmplid):
    form, v = ATTRIBUTES[tmplid]
    if form == "life":
        return modify(tmplid, "hp", fn(v), extra=NO_ANIMA)
    return damage_range(tmplid, fn(v), extra=NO_ANIMA)


def rows():
    out = []
    for y in SOLDIERS:
        out.append(base_attack(y))
        out += counter(y)
        out += growth(y)
        out += [attribute(t) for t in sorted(ATTRIBUTES) if t // 100 == skill(y, 4) // 100]
    return out
