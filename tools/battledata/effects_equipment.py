"""The equipment skills 90001 to 90605 that a hero's equipment gives: each
entry effect S x 10 reaches its targets through triggers, straight onto
its own side or through a battle-start trigger on the hero onto the other
side, and the chain ends in a payload of 100 x level (1000 x level for the
use chance and cooldown of 90304 and 90309)."""

from effect_form import HERO, NIL, PERMANENT, SOLDIER, Effect, borrow, correction, installer, modify

OWN = SOLDIER | HERO
NO_ANIMA = [("triganima", NIL), ("loopanima", NIL)]
ON_SOLDIERS = [("triganima", NIL), ("loopanima", 214), ("loopanchor", NIL)]


def per_level(step):
    return "function(level) return %d * level end" % step


def reach(tmplid, team, unittype, race=NIL):
    return installer(tmplid, tmplid + 1, OWN, 2, team=team, unittype=unittype, race=race, subtype=NIL)


def on_hero(tmplid):
    """The first step of a chain onto the other side: a trigger on the hero."""
    return installer(tmplid, tmplid + 1, OWN, 0)


def sp(tmplid, name, value, life=PERMANENT, stack=True):
    return Effect(tmplid, "SP_PARAMS", [("ownertype", OWN), ("lifebase", life)] + ([("stack", 1)] if stack else [])
                  + NO_ANIMA + [("name", name), ("value", value)])


def pursuit(tmplid, prob, value, life=PERMANENT):
    return Effect(tmplid, "PURSUIT", [("ownertype", OWN), ("lifebase", life), ("stack", 1), ("prob", prob),
                                      ("probFunc", value), ("times", 0)])


def streak(tmplid, value):
    return Effect(tmplid, "STREAK", [("ownertype", OWN), ("stack", 1), ("lifebase", PERMANENT), ("prob", value),
                                     ("times", 0)])


def raise_attr(tmplid, attrtype, operate, value):
    return modify(tmplid, attrtype, value, operate, ownertype=OWN, extra=[("stack", 1)] + NO_ANIMA)


def damage_add(tmplid, dmgtype, value):
    e = correction(tmplid, "add", 1, dmgtype, value, extra=ON_SOLDIERS)
    e.params.insert(1, ("stack", 1))
    return e


def rows():
    level = per_level(1)
    out = [on_hero(900010), reach(900012, 2, 1), reach(900014, 2, 1),
           raise_attr(900016, "attack", "absolute", level),
           reach(901010, 1, 1), reach(901012, 1, 1), raise_attr(901014, "defence", "absolute", level),
           reach(902010, 1, 2), sp(902012, "SKILL_CRITICALPROB", per_level(100)),
           reach(902020, 1, 1), sp(902022, "BASE_SKILL_CRITICALPROB", per_level(100)),
           reach(902030, 1, 1), sp(902032, "SKILL_CRITICALPROB", per_level(100))]
    # The other side's hero or soldiers lose what the first three give.
    for s, unittype, name in ((90204, 2, "SKILL_CRITICALPROB"), (90205, 1, "BASE_SKILL_CRITICALPROB"),
                              (90206, 1, "SKILL_CRITICALPROB")):
        out += [on_hero(s * 10), reach(s * 10 + 2, 2, unittype), sp(s * 10 + 4, name, per_level(-100))]
    out += [reach(903010, 1, 2), sp(903012, "SKILL_PROB", per_level(100)),
            reach(903020, 1, 1), pursuit(903022, 100, per_level(100)),
            reach(903030, 1, 1), streak(903032, per_level(100)),
            reach(903040, 1, 2), sp(903042, "SKILL_PROB", per_level(1000), life=1000),
            reach(903050, 1, 1), pursuit(903052, 100, "function(level) return 10000 end", life=1000),
            on_hero(903060), reach(903062, 2, 2), sp(903064, "SKILL_PROB", per_level(-100), stack=False),
            on_hero(903070), reach(903072, 2, 1), pursuit(903074, -100, per_level(-100)),
            on_hero(903080), reach(903082, 2, 1), streak(903084, per_level(-100)),
            on_hero(903090), reach(903092, 2, 1), sp(903094, "SKILL_COLDTIME", per_level(1000), stack=False)]
    for k in range(1, 6):
        out += [reach(904000 + 10 * k, 1, 1, race=k), damage_add(904002 + 10 * k, 30, per_level(100))]
    for k, dmgtype in zip(range(1, 5), (3, 5, 9, 17)):
        out += [reach(905000 + 10 * k, 1, 2), damage_add(905002 + 10 * k, dmgtype, per_level(100))]
    for k in range(1, 6):
        out += [reach(906000 + 10 * k, 1, 1, race=k), raise_attr(906002 + 10 * k, "hp", "percent", per_level(100))]
    return borrow(out, 903064, 903042)


NAMES = {90001: "嗜血", 90101: "坚守"}
NAMES.update({90200 + k: n for k, n in enumerate(("英雄暴击", "普攻暴击", "技能暴击", "暴击压制", "普攻压制",
                                                  "技能压制"), 1)})
NAMES.update({90300 + k: n for k, n in enumerate(("施法", "追击", "连击", "先机", "奇袭", "封魔", "迟滞",
                                                  "断击", "冷却"), 1)})
NAMES.update({90400 + k: n + "之力" for k, n in enumerate(("人类", "亡灵", "精灵", "兽人", "稀有"), 1)})
NAMES.update({90500 + k: n for k, n in enumerate(("火焰精通", "雷电精通", "大地精通", "暗影精通"), 1)})
NAMES.update({90600 + k: n + "之躯" for k, n in enumerate(("人类", "亡灵", "精灵", "兽人", "稀有"), 1)})


def skills():
    """Skill id -> name."""
    return dict(NAMES)
