"""The soldier skill tiers 911kk, 912kk and 913kk (eleven skills at three
strengths: the value of place kk is c x u x level, u the tier unit) and the
own-side skills 92001 to 92004. Every chain starts on the skill's owner:
a trigger on it at battle start (after each hit it takes for the
reflection), and for places 09 and 10 a second one on the own hero."""

from effect_form import HERO, NIL, PERMANENT, SOLDIER, Effect, correction, installer, modify

OWN = SOLDIER | HERO
NO_ANIMA = [("triganima", NIL), ("loopanima", NIL)]
ON_SOLDIERS = [("triganima", NIL), ("loopanima", 214), ("loopanchor", NIL)]
UNIT = {11: 80, 12: 100, 13: 150}
# Place -> c.
FACTOR = {1: 5, 2: -3, 3: 5, 4: 2, 5: 5, 6: 3, 7: 2, 8: 3, 9: 2, 10: 3, 11: 3}


def per_level(step):
    return "function(level) return %d * level end" % step


def damage(tmplid, optype, role, dmgtype, value):
    e = correction(tmplid, optype, role, dmgtype, value, extra=ON_SOLDIERS)
    e.params.insert(1, ("stack", 1))
    return e


def more_hp(tmplid, value):
    return modify(tmplid, "hp", value, ownertype=OWN, extra=[("stack", 1)] + NO_ANIMA)


def own_side(tmplid, unittype):
    return installer(tmplid, tmplid + 1, OWN, 2, team=1, unittype=unittype, subtype=NIL, race=NIL)


def payload(place, tmplid, v):
    value = per_level(v)
    if place in (1, 2):
        return damage(tmplid, "add" if place == 1 else "multiply", place, 30, value)
    if place == 3:
        return more_hp(tmplid, value)
    if place in (4, 10):
        return Effect(tmplid, "SP_PARAMS", [("ownertype", OWN), ("lifebase", PERMANENT)] + NO_ANIMA + [
            ("name", "BASE_SKILL_CRITICALPROB" if place == 4 else "SKILL_PROB"), ("value", value)])
    if place == 5:
        return Effect(tmplid, "CRITICAL", [("ownertype", SOLDIER), ("lifebase", PERMANENT), ("stack", 1),
                                           ("prob", 0), ("times", value)])
    if place == 6:
        return modify(tmplid, "dodge", value, "absolute", extra=[("triganima", NIL), ("triganchor", NIL)])
    if place == 7:
        return Effect(tmplid, "DMG_REFLECTION", [
            ("ownertype", OWN), ("lifebase", 0), ("lifegrowth", NIL), ("triganima", 101), ("triganchor", NIL),
            ("reflectType", 2), ("range", 1), ("number", 1),
            ("percent", "function(level, owner, source) return %d * level end" % v), ("animaid", 102),
            ("animaanchor", 1)])
    if place == 8:
        # No life: the drain leaves at the first pass of the logic timers.
        return modify(tmplid, "drain", value, "absolute", life=None, extra=[("triganima", 109), ("triganchor", 3)])
    if place == 9:
        return damage(tmplid, "add", 1, 31, value)
    return Effect(tmplid, "PURSUIT", [("ownertype", SOLDIER), ("lifebase", PERMANENT), ("prob", 500),
                                      ("probFunc", value), ("times", 10000)])


def tier(t):
    out = []
    for place, c in FACTOR.items():
        m = (90000 + 100 * t + place) * 10
        out.append(installer(m, m + 1, OWN, 0))
        if place in (9, 10):
            out.append(own_side(m + 2, 2))
            m += 2
        out.append(payload(place, m + 2, c * UNIT[t]))
    return out


def rows():
    out = []
    for t in UNIT:
        out += tier(t)
    out += [own_side(920010, 1), damage(920012, "add", 1, 30, per_level(100)),
            own_side(920020, 1), more_hp(920022, per_level(100)),
            own_side(920030, 2), damage(920032, "add", 1, 31, per_level(100)),
            own_side(920040, 1), damage(920042, "multiply", 2, 30, per_level(-100)),
            damage(920043, "multiply", 2, 31, per_level(-100))]
    return out


PLACE_NAMES = ("勇猛", "坚韧", "强健", "精准", "致命", "灵巧", "荆棘", "吸血", "魔力共鸣", "法术共鸣", "追猎")
TIER_NAMES = {11: "初级", 12: "中级", 13: "高级"}


def skills():
    """Skill id -> name."""
    out = {90000 + 100 * t + p: TIER_NAMES[t] + n for t in UNIT for p, n in enumerate(PLACE_NAMES, 1)}
    out.update({92001: "全军奋勇", 92002: "全军强健", 92003: "统帅魔力", 92004: "全军坚守"})
    return out
