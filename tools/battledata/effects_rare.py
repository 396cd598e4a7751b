"""Rare soldier records (soldier 150Y, Y in 1, 2, 3, 5, 6, owns the skills
250YS): the human slot template with one shared hit animation, a third
counter record by grade, a flat hardening and battle-start specials."""

from effect_form import HERO, PERMANENT, SOLDIER, Effect, correction, fn, installer, modify
from effects_slots import attribute, base_attack, counter, skill_damage

OWN = SOLDIER | HERO
SOLDIERS = (1, 2, 3, 5, 6)
RANGED = (2, 6)
HIT = 250100
COUNTER_TYPE = {1: 2, 2: 1, 3: 2, 5: 3, 6: 1}
HARDENING = {1: "defence", 2: "attack", 3: "defence", 5: "attack", 6: "attack"}
SKILL_DAMAGE = {250110: (4, 7500), 250150: (4, 15000), 250210: (8, 15000), 250250: (8, 25000),
                250610: (8, 20000), 250650: (8, 35000)}
ATTRIBUTES = {250140: ("life", 5000), 250240: ("damage", 2000), 250340: ("life", 5000),
              250540: ("damage", 1000), 250541: ("life", 2500), 250640: ("damage", 2000)}
ALL_GROUPS = list(range(201, 210))


def other_side(tmplid, triggerid, unittype, team=2):
    return installer(tmplid, triggerid, OWN, 2, team=team, unittype=unittype)


def slots_one_and_five():
    out = []
    for m, share in ((250310, "0.15"), (250350, "0.35")):
        out.append(Effect(m, "HOT", [
            ("ownertype", OWN), ("triganima", 106), ("type", 1),
            ("value", "function(level, damage,count,owner) local initcount = owner.initCount local hp = "
                      "owner.attributes.hp return -initcount* %s * hp end" % share)]))
    out += [Effect(m, "CRITICAL", [("ownertype", SOLDIER), ("stack", 1), ("prob", 2000), ("times", times)])
            for m, times in ((250510, 20000), (250550, 35000))]
    out += [Effect(m, "STOP", [("ownertype", SOLDIER), ("lifebase", 4000), ("loopanima", 309), ("loopanchor", 1)],
                   group=206) for m in (250611, 250651)]
    return out


def specials():
    return [
        correction(250160, "multiply", 2, 31, fn(-2500), OWN, life=12000),
        installer(250161, 250162, SOLDIER, 0),
        other_side(250163, 250164, 2),
        Effect(250165, "DISABLE", [("ownertype", OWN), ("lifebase", 10000), ("loopanima", 309), ("loopanchor", 1)]),

        installer(250260, 250261, OWN, 0),
        other_side(250262, 250263, 1),
        Effect(250264, "SP_PARAMS_REF", [("ownertype", OWN), ("lifebase", 10000), ("loopanima", 318),
                                         ("loopanchor", 1), ("refKey", "NO_PURSUIT")], group=208),

        other_side(250360, 250361, 1, team=1),
        Effect(250362, "BUFF_IMMUNE", [("ownertype", OWN), ("lifebase", 10000), ("prob", 10000),
                                       ("grouplist", ALL_GROUPS)]),
        installer(250363, 250364, SOLDIER, 0),
        modify(250365, "attack", fn(0), "absolute", life=10000, extra=[("triganima", 321)]),

        installer(250560, 250561, SOLDIER, 0),
        Effect(250562, "TRANS", [("ownertype", OWN)]),
        # 250564 is itself an effect, so this installer names 250567.
        installer(250563, 250567, SOLDIER, 0),
        installer(250564, 250565, SOLDIER, 0),
        Effect(250566, "TRANS", [("ownertype", OWN)]),
        installer(250568, 250569, SOLDIER, 1),
        Effect(250570, "HOT", [("ownertype", OWN), ("type", 1),
                               ("value", "function(level, damage,count,owner) return count* 0.2 * "
                                         "owner.attributes['hp'] end")]),

        installer(250660, 250661, SOLDIER, 0),
        other_side(250662, 250663, 1),
        Effect(250664, "SP_PARAMS_REF", [("ownertype", OWN), ("lifebase", 10000), ("loopanima", 324),
                                         ("loopanchor", 1), ("refKey", "NO_SKILL")], group=208),
    ]


def pursuit():
    return [Effect(m, "PURSUIT", [("ownertype", SOLDIER), ("lifebase", PERMANENT), ("prob", 2000),
                                  ("times", 10000), ("skillid", skill)])
            for m, skill in ((250680, 25065), (250690, 25061))]


def rows():
    out = []
    for y in SOLDIERS:
        out.append(base_attack(250000 + 100 * y, y in RANGED, HIT))
        out += counter(250000 + 100 * y + 20, [("type", COUNTER_TYPE[y]), ("grade", 1), ("grade", 2)])
        out.append(modify(250000 + 100 * y + 30, HARDENING[y], fn(40), "absolute"))
    out += [skill_damage(m, sub, k, HIT) for m, (sub, k) in sorted(SKILL_DAMAGE.items())]
    out += [attribute(m, *ATTRIBUTES[m], extra=()) for m in sorted(ATTRIBUTES)]
    return out + slots_one_and_five() + specials() + pursuit()
