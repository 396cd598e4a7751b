"""Short-id effect records: the count attack 10, the weapon streak 11, the
flat defence records 101 to 110, the plain hits 1001 and 1002 and the four
race monuments 1100 to 1420."""

from effect_form import (HERO, PERMANENT, SOLDIER, WEAPON, Effect, correction, fn, installer,
                         modify)

MONUMENT_RACES = (1, 2, 3, 4)


def singles():
    out = [
        Effect(10, "SOLDIERCOUNT", [
            ("ownertype", SOLDIER | HERO), ("triganima", 323),
            ("value", "function(level, soldiers, survive, randomFunc) return soldiers*randomFunc("
                      "0.025+(level-1)*0.005,0.05+(level-1)*0.01)/survive + level*3 end")]),
        Effect(11, "STREAK", [
            ("ownertype", WEAPON), ("lifebase", PERMANENT),
            ("prob", "function(level) return 500 * level  end"), ("times", 10000)]),
    ]
    for tmplid in range(101, 111):
        out.append(modify(tmplid, "defence", fn(tmplid - 100), operate="absolute", ownertype=SOLDIER | HERO))
    out.append(Effect(1001, "NORMAL_DAMAGE", [("ownertype", SOLDIER), ("type", 1), ("triganima", 100110)]))
    out.append(Effect(1002, "NORMAL_DAMAGE", [
        ("ownertype", SOLDIER), ("type", 1),
        ("extrafactor", "function(level) return math.max(level - 1, 0) * 10 end"),
        ("extraabs", fn(0)), ("triganima", 102)], order=("tmplid", "type", "group", "params")))
    return out


def monument(race):
    b = 1000 + 100 * race
    own = SOLDIER | HERO
    stacking = [("stack", 1)]
    # Rare stacks of the orc block go through the elf block's trigger.
    rare_trigger = 1308 if race == 4 else b + 8
    return [
        installer(b, b + 1, own, 2, team=1, unittype=2, subtype=race),
        correction(b + 2, "add", 1, 31, "function(level) return 200*level end", own, extra=stacking),
        installer(b + 3, b + 4, own, 2, team=1, unittype=1, race=race),
        correction(b + 5, "add", 1, 30, "function(level) return 200*level end", own, extra=stacking),
        modify(b + 6, "hp", "function(level) return 200*level end", extra=stacking),
        installer(b + 7, rare_trigger, own, 2, team=1, unittype=1, race=5),
        correction(b + 9, "add", 1, 30, "function(level) return 100*level end", own, extra=stacking),
        modify(b + 10, "hp", "function(level) return 100*level end", extra=stacking),
        installer(b + 11, b + 12, own, 2, team=1, unittype=2, subtype=5),
        correction(b + 13, "add", 1, 31, "function(level) return 100*level end", own, extra=stacking),
        installer(b + 20, b + 21, own, 2, team=1, unittype=2),
    ]


def rows():
    out = singles()
    for race in MONUMENT_RACES:
        out += monument(race)
    return out
