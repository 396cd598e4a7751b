"""Hero talent records 300X10 to 300X12 (one per skill school but 128) and
the race-count records 321010 to 324022: a start-of-battle trigger on the
hero's side gives each unit a permanent bonus."""

from effect_form import (HERO, NIL, PERMANENT, SOLDIER, Effect, correction, modify, per_stack, race_bonus,
                         side_installer)

OWN = SOLDIER | HERO
A = "function(level) return 100 + (level-1)*200 end"
B = "function(level) return 100 + (level-1)*100 end"
NO_ANIMA = [("triganima", NIL), ("loopanima", NIL)]


def special(tmplid, name, value):
    return Effect(tmplid, "SP_PARAMS", [("ownertype", OWN), ("lifebase", PERMANENT)] + NO_ANIMA +
                  [("name", name), ("value", value)])


def damage(tmplid, dmgtype):
    return correction(tmplid, "add", 1, dmgtype, A, OWN, extra=NO_ANIMA + [("loopanchor", NIL)])


def talents():
    out = [side_installer(300110, 1), damage(300112, 30),
           side_installer(300210, 1), modify(300212, "hp", A, extra=NO_ANIMA),
           side_installer(300410, 1), special(300412, "BASE_SKILL_CRITICALPROB", B),
           side_installer(300510, 2), damage(300512, 31)]
    for school, x in ((1, 6), (2, 7), (4, 8), (8, 9)):
        m = 300010 + 100 * x
        out += [side_installer(m, 2), special(m + 2, "SKILL_PROB_SCHOOL%d" % school, A)]
    return out


def race_counts():
    out = []
    for race in (1, 2, 3, 4):
        soldiers, hero = 320000 + 1000 * race + 10, 320000 + 1000 * race + 20
        out.append(side_installer(soldiers, 1))
        if race == 1:
            out.append(race_bonus(soldiers + 2, "hp", [("hp", per_stack(400, "level"))], (race, 5)))
        elif race in (2, 3):
            out.append(race_bonus(soldiers + 2, "hp", [("hp", per_stack(200, "level"))], (race, 5)))
            out.append(race_bonus(soldiers + 3, "hp", [(a, per_stack(100, "level")) for a in ("dmgMin", "dmgMax")],
                                  (race, 5)))
        else:
            out.append(race_bonus(soldiers + 2, "hp", [(a, per_stack(200, "level")) for a in ("dmgMin", "dmgMax")],
                                  (race, 5)))
        # Kept as filed: a record for stacks, refused by the hero it reaches.
        out += [side_installer(hero, 2), race_bonus(hero + 2, "magic", [("magic", per_stack(400, "level"))], (race, 5))]
    return out


def rows():
    return talents() + race_counts()
