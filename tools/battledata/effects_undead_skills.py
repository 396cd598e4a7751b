"""Undead soldier records of the active slots 1 and 5 and the special
slot 6: skill damage with its riders (damage over time, weakened or
exposed damage, criticals, drain) and each soldier's special."""

from effects_slots import skill_damage
from effect_form import (HERO, NIL, PERMANENT, SOLDIER, Effect, Literal, correction, fn, installer, modify)

OWN = SOLDIER | HERO
ALL_GROUPS = list(range(201, 210))
# Skill damage: record -> (sub-kind, extra rate); the hit shows the base attack.
SKILL_DAMAGE = {220110: (8, 13000), 220150: (8, 20500), 220210: (8, 6000), 220250: (8, 11000),
                220310: (4, 8000), 220350: (4, 14000), 220410: (8, 8000), 220450: (8, 12000),
                220460: (8, 16000), 220510: (4, 28000), 220550: (4, 36000), 220610: (4, 22000),
                220650: (4, 35000), 220660: (4, 35000), 220710: (4, 9000), 220750: (4, 18000)}
# Damage over time: installer -> group of the installer and its record.
DOT_RIDERS = {220111: 204, 220151: 204, 220411: None, 220451: None, 220461: None}
NO_ANIMA = [("triganima", NIL), ("loopanima", NIL), ("loopanchor", NIL)]
# Soldiers per summoned soldier by the carrier's level: (level below, D).
SUMMON_DIVISORS = ((4, 450), (7, 855), (11, 1215), (15, 1665), (19, 2250), (24, 3015), (29, 4005),
                   (34, 5175), (40, 7065), (46, 9315), (52, 12195), (58, 16065), (64, 21465), (70, 28800))


def summon_count():
    """No count from level 70 on: no branch returns there."""
    tests = " ".join("%s owner.info.level < %d then return math.max(1, math.floor(owner.damageDealt / %d))"
                     % ("if" if i == 0 else "elseif", below, d) for i, (below, d) in enumerate(SUMMON_DIVISORS))
    return Literal("function(level, owner) %s end end" % tests)


def skill_hit(tmplid):
    return skill_damage(tmplid, *SKILL_DAMAGE[tmplid])


def dot_rider(m, group):
    head = installer(m, m + 1, SOLDIER, 0, sourceType=1)
    head.group = group
    dot = Effect(m + 2, "DOT", [("ownertype", SOLDIER), ("lifebase", 1000), ("triganima", 301), ("triganchor", 3),
                                ("loopanima", NIL), ("loopanchor", NIL), ("type", 1001),
                                ("value", "function(level,damage,count) return damage*count*0.25 end")],
                 group=group)
    return [head, dot]


def riders():
    out = []
    for m, group in DOT_RIDERS.items():
        out += dot_rider(m, group)
    out += [correction(m, "multiply", 1, 30, fn(-2000), OWN, life=life, extra=[("stack", 1)] + NO_ANIMA)
            for m, life in ((220211, 30000), (220251, 40000))]
    for m, life, dmgtype in ((220311, 30000, 30), (220312, 30000, 31), (220351, 40000, 30), (220352, 40000, 31)):
        anima = [("triganima", NIL), ("loopanima", 302), ("loopanchor", 3)] if m == 220311 else NO_ANIMA
        out.append(correction(m, "add", 2, dmgtype, fn(1000), OWN, life=life, extra=[("stack", 1)] + anima))
    out += [Effect(m, "CRITICAL", [("ownertype", SOLDIER), ("lifebase", PERMANENT), ("stack", 1), ("prob", prob),
                                   ("times", times)])
            for m, prob, times in ((220551, 2000, 5000), (220711, -3000, 0), (220751, -4000, 0))]
    out += [modify(m, "drain", fn(3000), "absolute", life=None, extra=[("triganima", 109), ("triganchor", 3)])
            for m in (220611, 220651, 220661)]
    return out


def heroes_of(tmplid, team, triggerid):
    return installer(tmplid, triggerid, OWN, 2, team=team, unittype=2, subtype=NIL, race=NIL)


def specials():
    return [
        installer(220160, 220161, SOLDIER, 0),
        correction(220162, "add", 1, 30, "function(level, range) return range * 750 end", OWN,
                   kind="DMG_BY_RANGE", extra=NO_ANIMA),

        installer(220260, 220261, OWN, 0),
        heroes_of(220262, 2, 220263),
        modify(220264, "magic", fn(-1000), ownertype=HERO, extra=[("stack", 1), ("triganima", NIL), ("loopanima", NIL)]),
        heroes_of(220265, 1, 220266),
        modify(220267, "magic", fn(1000), ownertype=OWN, extra=[("stack", 1), ("triganima", NIL), ("loopanima", NIL)]),

        installer(220360, 220361, SOLDIER, 0),
        Effect(220362, "PLAGUE_DIFFUSE", [("ownertype", OWN), ("lifebase", PERMANENT)] + NO_ANIMA),

        Effect(220464, "DECAY", [("ownertype", OWN), ("lifebase", PERMANENT), ("triganima", NIL), ("loopanima", 305),
                                 ("loopanchor", 1)]),

        installer(220560, 220561, SOLDIER, 0),
        Effect(220562, "CRITICAL", [("ownertype", SOLDIER), ("lifebase", PERMANENT), ("stack", 1), ("prob", 0),
                                    ("times", 1000)]),

        installer(220662, 220663, SOLDIER, 0),
        Effect(220664, "SUMMON", [("ownertype", OWN), ("triganima", NIL), ("templatelist", [1206]),
                                  ("countFunc", summon_count()),
                                  ("starFunc", Literal("function(level, owner) return 0 end")),
                                  ("levelFunc", Literal("function(level, owner) return owner.info.level end")),
                                  ("initPos", 1)]),

        installer(220760, 220761, OWN, 2, team=1, unittype=1, subtype=NIL, race=NIL),
        Effect(220762, "BUFF_GROUP_TIME", [("ownertype", OWN), ("lifebase", 60000), ("triganima", NIL),
                                           ("loopanima", 319), ("loopanchor", 1), ("operate", "percent"),
                                           ("grouplist", ALL_GROUPS),
                                           ("time", Literal("function(level) return 5000 end"))]),
    ]


def rows():
    return [skill_hit(m) for m in sorted(SKILL_DAMAGE)] + riders() + specials()
