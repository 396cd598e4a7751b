"""Elf soldier records of the active slots 1 and 5 and the special slot 6:
heals, delayed first use, holds, guards, critical chains with knock-back
and daze, dodge, summons and side-wide battle-start bonuses."""

from effect_form import (HERO, NIL, PERMANENT, SOLDIER, Effect, Literal, correction, fn, installer, modify,
                         side_installer)
from effects_slots import skill_damage

OWN = SOLDIER | HERO
EMPTY_ANIMA = [("triganima", NIL), ("loopanima", NIL)]


def heal(tmplid):
    return Effect(tmplid, "HOT", [("ownertype", OWN), ("type", 1),
                                  ("value", "function(level, damage,count,owner) return -2.5*damage*count end"),
                                  ("triganima", 107), ("lifebase", NIL), ("lifegrowth", NIL), ("loopanima", NIL)])


def first_use_delay(tmplid):
    return Effect(tmplid, "CHANGECOLD", [("ownertype", SOLDIER), ("type", 1), ("coldtime", 3000),
                                         ("skilltmplid", 23011), ("triganima", NIL)])


def critical(tmplid, prob, times, life=PERMANENT):
    params = [("ownertype", SOLDIER)] + ([("lifebase", life)] if life is not None else [("lifebase", NIL)])
    return Effect(tmplid, "CRITICAL", params + [("stack", 1), ("prob", prob), ("times", times)])


def hold(tmplid, kind, life, anima, anchor):
    return Effect(tmplid, kind, [("ownertype", SOLDIER), ("lifebase", life), ("loopanima", anima),
                                 ("loopanchor", anchor), ("triganima", NIL)], group=206)


def at_enemy(tmplid, triggerid):
    return installer(tmplid, triggerid, SOLDIER, 1)


def summon(tmplid):
    return Effect(tmplid, "SUMMON", [
        ("ownertype", OWN), ("templatelist", [1003]),
        ("countFunc", Literal("function(level, owner) return math.floor(0.6 * owner.initCount) end")),
        ("starFunc", Literal("function(level, owner) return 0 end")),
        ("levelFunc", Literal("function(level, owner) return owner.info.level end")),
        ("initPos", 1), ("triganima", NIL)])


def soldier1():
    return [heal(230110), installer(230111, 230112, SOLDIER, 0), first_use_delay(230113),
            heal(230150), installer(230151, 230152, SOLDIER, 0), first_use_delay(230153),
            side_installer(230160, 2),
            Effect(230162, "SP_PARAMS", [("ownertype", OWN), ("lifebase", PERMANENT), ("name", "SKILL_PROB"),
                                         ("value", 500)] + EMPTY_ANIMA)]


def soldier2():
    guard = [("lifebase", NIL)]
    return [skill_damage(230210, 4, 8000), hold(230211, "STOP", 4000, 309, 1),
            skill_damage(230250, 4, 14000), hold(230251, "STOP", 4000, 309, 1),
            installer(230260, 230261, SOLDIER, 0),
            correction(230262, "multiply", 2, 30, fn(-2000), OWN, life=None, extra=guard + EMPTY_ANIMA),
            correction(230263, "multiply", 2, 31, fn(-2000), OWN, life=None, extra=guard + EMPTY_ANIMA),
            Effect(230264, "DMG_REFLECTION", [("ownertype", OWN), ("lifebase", 0), ("reflectType", 1), ("range", 1),
                                              ("number", 1), ("percent", 2000), ("animaid", 102),
                                              ("animaanchor", 1), ("lifegrowth", NIL), ("triganima", NIL),
                                              ("triganchor", NIL)])]


def soldier3():
    out = []
    for m, times in ((230310, 20000), (230350, 32000)):
        out += [critical(m, 2000, times), installer(m + 1, m + 2, SOLDIER, 0), at_enemy(m + 3, m + 4),
                Effect(m + 5, "COLLIDE", [("ownertype", SOLDIER), ("power", 3), ("lifebase", NIL)] + EMPTY_ANIMA)]
    out += [installer(230360, 230361, SOLDIER, 0),
            modify(230362, "attack", "function(level, attacker, defencer) local atk = attacker.attributes.attack "
                                     "local def = defencer.attributes.defence if atk < def then "
                                     "return 30 + (def - atk) * 0.5 else return 30 end end",
                   "absolute", extra=[("stack", 1)])]
    return out


def soldier4():
    dodge = [("triganima", NIL), ("triganchor", NIL)]
    return [modify(230410, "dodge", fn(3000), "absolute", extra=dodge),
            installer(230450, 230451, SOLDIER, 0), critical(230452, 3000, 5000, life=2000),
            modify(230453, "dodge", fn(1000), "absolute", extra=dodge),
            installer(230460, 230461, SOLDIER, 0), critical(230462, 10000, 10000, life=None)]


def weaken(tmplid):
    return correction(tmplid, "add", 2, 31, fn(2500), OWN, life=6000, extra=EMPTY_ANIMA)


def soldier5():
    return [skill_damage(230510, 8, 7500), weaken(230511), skill_damage(230550, 8, 13500), weaken(230551),
            installer(230560, 230561, SOLDIER, 0), summon(230562), summon(230563)]


def soldier6():
    return [critical(230610, 2000, 15000), installer(230611, 230612, SOLDIER, 0), at_enemy(230613, 230614),
            hold(230615, "DAZE", 2000, 308, 2),
            critical(230650, 2000, 15000), installer(230651, 230652, SOLDIER, 0),
            Effect(230653, "DAZE", [("ownertype", SOLDIER), ("lifebase", 4000), ("loopanima", 308),
                                    ("loopanchor", 2)], group=206),
            side_installer(230660, 1),
            correction(230662, "multiply", 2, 31, fn(-700), OWN, extra=[("loopanima", 105)])]


def soldier7():
    out = []
    for m, rate in ((230710, 7000), (230750, 12000)):
        lower = [("ownertype", SOLDIER), ("lifebase", PERMANENT), ("prob", -2000), ("times", 0)]
        out += [skill_damage(m, 8, rate), Effect(m + 1, "STREAK", lower), Effect(m + 2, "PURSUIT", lower)]
    return out + [side_installer(230760, 1), critical(230762, 1000, 15000, life=None)]


def rows():
    out = []
    for soldier in (soldier1, soldier2, soldier3, soldier4, soldier5, soldier6, soldier7):
        out += soldier()
    return out
