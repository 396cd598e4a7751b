"""Hero command records 356010 to 356342: start-of-battle attribute
bonuses for the troops a hero leads (or its own magic), some counting the
side's stacks of a race, some comparing the two heroes."""

from effect_form import HERO, NIL, PERMANENT, SOLDIER, Effect, Literal, Table, installer, per_stack

COMPARE = ("function(selfhero,enermyhero,amount,level) local selfatk = selfhero.attributes.%s "
           "local enermyatk = enermyhero.attributes.%s if selfatk > enermyatk then return %d "
           "else return 0 end end")
ZERO = "function(level) return 0 end"

UNITLV_BY_LEVEL = Literal("function(lv,level) if 1 == level then return lv < 15 elseif 2 == level then "
                          "return lv < 29 elseif 3 == level then return lv < 58 end end")
UNITLV_HIGH = Literal("function(lv) return lv > 33 end")


def compare(attribute, amount):
    return COMPARE % (attribute, attribute, amount)


def element(attrtype, value, extravalue=None, racelist=None):
    pairs = [("attrtype", attrtype), ("operate", "percent"), ("value", value)]
    if racelist is not None:
        pairs.append(("racelist", racelist))
    if extravalue is not None:
        pairs.append(("extravalue", extravalue))
    return Table(pairs)


def damage(value, extravalue=None, racelist=None):
    return [element(a, value, extravalue, racelist) for a in ("dmgMin", "dmgMax")]


def head(tmplid, unittype, triggerid=None, unitlv=None):
    filters = dict(team=1, unittype=unittype, subtype=NIL, race=NIL)
    if unitlv is not None:
        filters["unitlv"] = unitlv
    return installer(tmplid, tmplid + 1 if triggerid is None else triggerid, SOLDIER | HERO, 2, **filters)


def bonus(tmplid, elements, attrtype="hp"):
    return Effect(tmplid, "MODIFY_ATTR", [
        ("ownertype", SOLDIER), ("lifebase", PERMANENT), ("triganima", NIL), ("loopanima", NIL),
        ("attrtype", attrtype), ("operate", "percent"), ("value", ZERO),
        ("addattrtype", 1), ("addattrlist", elements)])


def rows():
    out = [
        head(356010, 1),
        bonus(356012, damage("function(level) return 1200 end", compare("attack", 800))),
        # Names the trigger of 356010, so it gives what 35601 gives.
        head(356020, 1, triggerid=356011),
        bonus(356022, [element("hp", "function(level) return 2400 end", compare("defence", 1600))]),
        # Kept as filed: the hero receives nothing from a record for stacks.
        head(356030, 2),
        bonus(356032, [element("magic", "function(level) return 2400 end", compare("magic", 1600))], "magic"),
        head(356040, 1, unitlv=UNITLV_BY_LEVEL),
        bonus(356042, [element("hp", "function(level) return 1200 + (level-1)*400 end")]),
        bonus(356043, damage("function(level) return 600 + (level-1)*200 end")),
        head(356044, 1, unitlv=UNITLV_HIGH),
        bonus(356046, [element("hp", "function(level) return 600 + (level-1)*200 end")]),
        bonus(356047, damage("function(level) return 300 + (level-1)*100 end")),
    ]
    for race in (1, 2, 3, 4):
        b = 356100 + 10 * race
        out += [head(b, 1),
                bonus(b + 2, damage(ZERO, per_stack(600, "level+1"), [race, 5]) + damage(ZERO, compare("attack", 600)))]
    for race in (1, 2, 3, 4):
        b = 356200 + 10 * race
        out += [head(b, 1),
                bonus(b + 2, [element("hp", ZERO, per_stack(1200, "level+1"), [race, 5]),
                              element("hp", ZERO, compare("defence", 1200))])]
    for race in (1, 2, 3, 4):
        b = 356300 + 10 * race
        out += [head(b, 2),
                bonus(b + 2, [element("magic", ZERO, per_stack(1200, "level+1"), [race, 5]),
                              element("magic", ZERO, compare("magic", 1200))], "magic")]
    return out
