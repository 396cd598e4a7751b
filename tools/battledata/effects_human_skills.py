"""Human soldier records of the active, special and pursuit slots (1, 5, 6
and, for soldier 4, 8 and 9)."""

from effects_slots import skill_damage
from effect_form import (HERO, NIL, PERMANENT, SOLDIER, Effect, correction, fn, installer, modify)

OWN = SOLDIER | HERO
# Skill damage: record -> (sub-kind, extra rate); the hit shows the base attack.
SKILL_DAMAGE = {210110: (4, 8000), 210150: (4, 13000), 210210: (8, 7500), 210250: (8, 12000),
                210260: (8, 12000), 210410: (4, 7000), 210450: (4, 10000), 210510: (8, 8000),
                210550: (8, 16000), 210610: (8, 18000), 210650: (8, 34000), 210660: (8, 29000)}
DESPERATION = ("function(level, soldier) if soldier.count > soldier.initCount * 9 / 10 then return 0 "
               + " ".join("elseif soldier.count > soldier.initCount * %d / 10 then return %d" % (tenths, k)
                          for tenths, k in zip(range(8, 0, -1), range(1500, 13500, 1500)))
               + " elseif soldier.count > 0 then return 13500 end end")


def skill_hit(tmplid):
    return skill_damage(tmplid, *SKILL_DAMAGE[tmplid])


def own_team(tmplid, triggerid):
    return installer(tmplid, triggerid, OWN, 2, team=1, unittype=1, subtype=NIL, race=NIL)


def soldier1():
    out = []
    for m, mark_life in ((210110, 4000), (210150, 6000)):
        out.append(modify(m + 1, "attack", fn(-3), "absolute", life=4000))
        out.append(Effect(m + 2, "MARK", [("ownertype", OWN), ("lifebase", mark_life), ("loopanima", 201),
                                          ("loopanchor", 2), ("soldierType", [1, 2, 3]), ("markRange", 3)],
                          group=105))
    out += [installer(210160, 210161, SOLDIER, 0),
            Effect(210162, "HOT", [("ownertype", OWN), ("triganima", 107), ("type", 1),
                                   ("value", "function(level, damage,count,owner) local hp = owner.attributes.hp "
                                             "return - count* 0.05 * hp end")])]
    return out


def soldier2():
    return [Effect(m, "CRITICAL", [("ownertype", SOLDIER), ("stack", 1), ("prob", 2000), ("times", 5000)])
            for m in (210251, 210261)]


def soldier3():
    out = []
    for m, cut, share in ((210310, -1500, 1500), (210350, -2000, 2000)):
        reflect = [("ownertype", OWN), ("lifebase", 0)]
        if m == 210310:
            reflect.append(("triganima", 101))
        reflect += [("reflectType", 2), ("range", 1), ("number", 1), ("percent", share), ("animaid", 102),
                    ("animaanchor", 1)]
        out += [installer(m, m + 1, SOLDIER, 0),
                correction(m + 2, "multiply", 2, 30, fn(cut), OWN),
                Effect(m + 3, "DMG_REFLECTION", reflect)]
    out += [installer(210360, 210361, SOLDIER, 0),
            Effect(210362, "DEFENCESHIELD", [("ownertype", SOLDIER), ("triganima", 320), ("triganchor", 1),
                                             ("stack", 3), ("projectile", 21050), ("damagebuffid", 210363)]),
            Effect(210363, "HOT", [("ownertype", SOLDIER), ("type", 1),
                                   ("value", "function(level, damage,count,owner) return count* 0.02 * "
                                             "owner.attributes['hp'] end")])]
    return out


def soldier4():
    out = [Effect(m, "CHANGECOLD", [("ownertype", SOLDIER), ("type", 0), ("coldtime", cold), ("skilltmplid", 0)])
           for m, cold in ((210411, 1000), (210451, 2000))]
    out += [installer(210460, 210461, SOLDIER, 0),
            correction(210462, "add", 1, 30, DESPERATION, OWN, extra=[("loopanima", 214)])]
    out += [Effect(m, "PURSUIT", [("ownertype", SOLDIER), ("lifebase", PERMANENT), ("prob", 2000),
                                  ("times", 10000), ("skillid", skill)])
            for m, skill in ((210480, 21045), (210490, 21041))]
    return out


def soldier5():
    out = [modify(m, "accuracy", fn(k), "absolute", life=life, extra=[("triganima", 306), ("triganchor", 1)])
           for m, life, k in ((210511, 2000, -3000), (210551, 4000, -1000))]
    for e in out:
        e.group = 205
    out += [own_team(210560, 210561), modify(210562, "healamplify", fn(3000), "absolute")]
    return out


def soldier6():
    out = []
    for m, step in ((210611, 1500), (210651, 3000), (210661, 4000)):
        out += [installer(m, m + 1, SOLDIER, 0),
                correction(m + 2, "add", 1, 30, "function(level, range) return range * %d end" % step, OWN,
                           kind="DMG_BY_RANGE")]
    out += [installer(210664, 210665, SOLDIER, 0),
            Effect(210666, "SP_PARAMS_REF", [("ownertype", OWN), ("lifebase", 10000), ("loopanima", 310),
                                             ("loopanchor", 2), ("refKey", "NO_SKILL")], group=208)]
    return out


def soldier7():
    return [
        Effect(210710, "DISPEL", [("ownertype", SOLDIER), ("lifebase", PERMANENT),
                                  ("grouplist", list(range(201, 210))), ("buffnum", 10)]),
        correction(210711, "multiply", 2, 30, fn(-3000), OWN, life=20000,
                   extra=[("loopanima", 312), ("loopanchor", 3), ("stack", 1)]),
        correction(210712, "multiply", 2, 31, fn(-3000), OWN, life=20000, extra=[("stack", 1)]),
        installer(210750, 210751, SOLDIER, 0),
        own_team(210752, 210753),
        correction(210754, "multiply", 1, 31, fn(200), OWN, life=10000, extra=[("stack", 1)]),
        installer(210760, 210761, SOLDIER, 0),
        Effect(210762, "REVIVE", [("ownertype", OWN), ("triganima", 107), ("type", 1),
                                  ("value", "function(level, count,initcount) return initcount*0.66 end")]),
    ]


def rows():
    out = [skill_hit(m) for m in sorted(SKILL_DAMAGE)]
    for soldier in (soldier1, soldier2, soldier3, soldier4, soldier5, soldier6, soldier7):
        out += soldier()
    return out
