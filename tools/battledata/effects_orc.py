"""Orc soldier records of the attack and active slots 0, 1 and 5 (soldier
140N owns the skills 240Ns): every hit shows 240100; burns, heal cuts,
speed, vulnerability, blinding, knock-back and the enemy hero's chance."""

from effect_form import HERO, PERMANENT, SOLDIER, Effect, correction, fn, installer, modify
from effects_slots import base_attack, skill_damage

OWN = SOLDIER | HERO
HIT = 240100
RANGED = (1, 6)
# Soldier -> (skill hit kind, extra rate of slot 1, of slot 5).
SKILL_DAMAGE = {1: (4, 7000, 14000), 2: (4, 15000, 25000), 3: (4, 10000, 19000), 4: (4, 10000, 20000),
                5: (4, 12000, 24000), 6: (8, 18000, 36000), 7: (4, 18000, 36000)}
SPEED = ("function(level, attacker, defencer) local speed = defencer.attributes['speed']  "
         "return speed -speed +1    end")


def block(n, slot):
    return 240000 + 100 * n + 10 * slot


def burn(m):
    """Heal cut m + 1, then the burn installer m + 2 whose trigger's source
    is the attacker and its burn record m + 4."""
    head = installer(m + 2, m + 3, SOLDIER, 0, sourceType=1)
    return [modify(m + 1, "healamplify", fn(-5000), "absolute"), head,
            Effect(m + 4, "DOT", [("ownertype", SOLDIER), ("lifebase", 1000), ("triganima", 302), ("triganchor", 3),
                                  ("type", 1001),
                                  ("value", "function(level,damage,count) return damage*count*0.2 end")],
                   group=210)]


def riders():
    out = burn(block(1, 1)) + burn(block(1, 5))
    out += [installer(240251, 240252, SOLDIER, 0),
            installer(240253, 240254, OWN, 2, team=2, unittype=2),
            Effect(240255, "SP_PARAMS", [("ownertype", OWN), ("lifebase", PERMANENT), ("stack", 2),
                                         ("name", "SKILL_PROB"), ("value", -500)])]
    out += [modify(m, "speed", SPEED, "absolute", extra=[("stack", 1)]) for m in (240311, 240351)]
    for m, life in ((240410, 6000), (240450, PERMANENT)):
        out += [correction(m + 1, "add", 2, 30, fn(3000), OWN, life=life),
                correction(m + 2, "add", 2, 31, fn(3000), OWN, life=life)]
    for m, life in ((240511, 2000), (240551, 4000)):
        e = modify(m, "accuracy", fn(-3000), "absolute", life=life, extra=[("loopanima", 306), ("loopanchor", 1)])
        e.group = 205
        out.append(e)
    out += [Effect(m, "COLLIDE", [("ownertype", SOLDIER), ("power", 2)]) for m in (240611, 240651)]
    return out


def rows():
    out = [base_attack(block(n, 0), n in RANGED, HIT) for n in range(1, 8)]
    for n, (sub, slot1, slot5) in SKILL_DAMAGE.items():
        out += [skill_damage(block(n, 1), sub, slot1, HIT), skill_damage(block(n, 5), sub, slot5, HIT)]
    return out + riders()
