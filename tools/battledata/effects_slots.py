"""Slot shapes that the soldier families share: the base attack, the
counter passive, the attribute passive and the skill damage records."""

from effect_form import NIL, SOLDIER, Effect, by_template, damage_range, fn, installer, modify

NO_ANIMA = [("triganima", NIL), ("loopanima", NIL)]


def base_attack(tmplid, ranged, anima=None):
    """A base attack: ranged ones hit as sub-kind 2 and cut 30 % at distance 1."""
    params = [("ownertype", SOLDIER), ("triganima", tmplid if anima is None else anima), ("type", 2 if ranged else 1)]
    if ranged:
        params.append(("reducepercent", 30))
    return Effect(tmplid, "NORMAL_DAMAGE", params)


def skill_damage(tmplid, sub, rate, anima=None):
    """A skill hit; it shows the soldier's base attack unless told otherwise."""
    return Effect(tmplid, "NORMAL_DAMAGE", [("ownertype", SOLDIER),
                                            ("triganima", tmplid // 100 * 100 if anima is None else anima),
                                            ("type", sub), ("extrafactor", fn(rate))])


def counter(m, filters, value=2000):
    """Installer m, then one by-template correction per filter at m + 2 on."""
    return [installer(m, m + 1, SOLDIER, 0)] + [by_template(m + 2 + i, fn(value), [f]) for i, f in enumerate(filters)]


def attribute(tmplid, form, v, extra=NO_ANIMA):
    """A permanent life change, or a damage range change by list."""
    if form == "life":
        return modify(tmplid, "hp", fn(v), extra=extra)
    return damage_range(tmplid, fn(v), extra=extra)
