"""The skills 6XY0Z of enemy heroes (tier X): the five-family block (Y = 5 to
9, tiers 2 to 5, and 64904) of battle-start passives and single magics, and
the four-family block (Y = 1 to 4, tiers 3 to 5) of magics whose damage is
of kind 2^(Y-1). Every level-dependent number is its level-1 value times
Lf = 1 + (level - 1) / 10; P is magicnum x magicgrow + 2 x magic x herolevel.

The magic shapes keep the handlers' argument order: damage (level, magic,
magicnum, owner, defmagic, herolevel, magicgrow), heal the same without
defmagic. A ratio against a hero without magic gives 0, and a summon count
against a stack without hp gives 0."""

from effect_form import HERO, NIL, PERMANENT, SOLDIER, Effect, Table, borrow, correction, installer, modify

OWN = SOLDIER | HERO
LF = "(1 + (level - 1) / 10)"
P = "(magicnum * magicgrow + 2 * magic * herolevel)"
DAMAGE_ARGS = "level, magic, magicnum, owner, defmagic, herolevel, magicgrow"
HEAL_ARGS = "level, magic, magicnum, owner, herolevel, magicgrow"
FIVE_TIERS = (2, 3, 4, 5)
FOUR_TIERS = (3, 4, 5)


def scaled(v):
    """v at level 1, times Lf."""
    return "function(level) return %s * %s end" % (v, LF)


def ratio(c):
    return ("function(%s) if defmagic > 0 then return %s * %s * (magic / defmagic) * %s end return 0 end"
            % (DAMAGE_ARGS, c, P, LF))


def difference(c):
    return ("function(%s) if magic - defmagic > -50 then return %s * magicnum * (1 + (magic - defmagic) / 100) * %s "
            "end return 0 end" % (DAMAGE_ARGS, c, LF))


def power(c, heal=False):
    return "function(%s) return %s * %s * %s end" % (HEAL_ARGS if heal else DAMAGE_ARGS, c, P, LF)


def tier_two_heal():
    return "function(%s) return 0.2 * magicnum * (1 + magic / 100) * %s end" % (HEAL_ARGS, LF)


def by_stack(heal=False):
    """A tenth of the hit points the stack started the battle with."""
    return "function(%s) return 0.1 * owner.initCount * owner.attributes.hp end" % (HEAL_ARGS if heal else DAMAGE_ARGS)


def count(c):
    return ("function(level, owner, magicnum, source, souceMagicNum, herolevel, magicgrow) "
            "if owner.attributes.hp > 0 then return math.floor(%s * (magicnum * magicgrow + 2 * source.attributes.magic "
            "* herolevel) * %s / (0.1 * owner.attributes.hp)) end return 0 end" % (c, LF))


def anima(trig=None, trig_anchor=None, loop=None, loop_anchor=None):
    out = []
    if trig is not None:
        out.append(("triganima", trig))
    if trig_anchor is not None:
        out.append(("triganchor", trig_anchor))
    if loop is not None:
        out += [("loopanima", loop), ("loopanchor", loop_anchor)]
    return out


def magic(tmplid, kind, sub, value, trig=None, trig_anchor=None):
    return Effect(tmplid, kind, [("ownertype", OWN)] + anima(trig, trig_anchor)
                  + [("type", sub), ("attrtype", "magic"), ("value", value)])


def own_soldiers(tmplid, subtype=NIL, extra=()):
    return installer(tmplid, tmplid + 1, OWN, 2, team=1, unittype=1, subtype=subtype, race=NIL, **dict(extra))


def held(tmplid, kind, ownertype, life, params, group=None, stack=False):
    head = [("ownertype", ownertype)] + ([("lifebase", life)] if life is not None else [])
    head += [("stack", 1)] if stack else []
    return Effect(tmplid, kind, head + params, group=group)


def grouped(e, group):
    e.group = group
    return e


def five_family(x):
    b = 600000 + 10000 * x
    permanent_or_short = PERMANENT if x < 5 else 10000
    guard = {2: 200, 3: 600, 4: 800, 5: 1000}[x]
    out = [own_soldiers(b + 5010),
           correction(b + 5012, "multiply", 2, 30, scaled(-guard), life=10000,
                      extra=anima(loop=313, loop_anchor=1) if x > 2 else ()),
           magic(b + 5020, "MAGIC_HEAL", 1, tier_two_heal() if x == 2 else power({3: 0.6, 4: 0.9, 5: 1.2}[x], True),
                 trig=107),
           own_soldiers(b + 6010),
           correction(b + 6012, "add", 1, 24, scaled({2: 500, 3: 1000, 4: 1500, 5: 2000}[x])),
           magic(b + 6020, "MAGIC_DAMAGE", 1, difference({2: 0.1, 3: 0.2, 4: 0.3, 5: 0.4}[x]), trig=646020),
           grouped(modify(b + 6021, "accuracy", "function(level) return -3000 end", "absolute", life=4000,
                          extra=anima(207, 2)), 205),
           own_soldiers(b + 7010),
           held(b + 7012, "CRITICAL", SOLDIER, permanent_or_short,
                [("prob", {2: 500, 3: 1000, 4: 1500, 5: 2000}[x]), ("times", 5000)], stack=True),
           magic(b + 7020, "MAGIC_DAMAGE", 1,
                 difference(0.2) if x == 2 else ratio({3: 0.6, 4: 0.9, 5: 1.2}[x]), trig=647020 if x == 4 else 646020),
           own_soldiers(b + 8010),
           held(b + 8012, "PURSUIT", SOLDIER, permanent_or_short,
                [("prob", 1000), ("times", 10000), ("probFunc", scaled({2: 500, 3: 900, 4: 1200, 5: 1500}[x]))]),
           magic(b + 8020, "MAGIC_DAMAGE", 1, difference(0.2) if x == 2 else ratio({3: 0.3, 4: 0.45, 5: 0.6}[x]),
                 trig=646020 if x == 2 else None),
           held(b + 8021, "SP_PARAMS_REF", OWN, 4000 if x == 2 else 6000,
                (anima(loop=204, loop_anchor=2) if x == 2 else anima(loop=322, loop_anchor=1))
                + [("refKey", "NO_SKILL")], group=208),
           own_soldiers(b + 9010),
           modify(b + 9012, "attack", scaled({2: 1, 3: 2, 4: 4, 5: 4}[x]), "absolute", life=60000, extra=[("stack", 1)]),
           own_soldiers(b + 9013, subtype=1),
           modify(b + 9015, "speed", "function(level) return 2 end", "absolute", life=60000, extra=[("stack", 1)]),
           own_soldiers(b + 9020),
           installer(b + 9022, b + 9023, SOLDIER, 1),
           correction(b + 9024, "add", 2, 30,
                      "function(level, soldier) return soldier:GetSurroundSoldierAmount(2, 1) * %d * %s end"
                      % ({2: 1000, 3: 1500, 4: 2000, 5: 3000}[x], LF),
                      extra=() if x == 4 else [("loopanima", 214)]),
           own_soldiers(b + 9030),
           modify(b + 9032, "dodge", scaled({2: 500, 3: 600, 4: 900, 5: 1200}[x]), "absolute",
                  life=permanent_or_short, extra=anima(109, 3))]
    if x == 4:
        out += [own_soldiers(649040)] + [correction(649040 + n, "multiply", 2, dmgtype, scaled(-700))
                                         for n, dmgtype in ((2, 30), (3, 31))]
    return out


def four_family(x):
    b = 600000 + 10000 * x
    t = x - 3

    def c(*by_tier):
        return by_tier[t]

    summon = held(b + 1010, "SUMMON", OWN, None, anima(641010) + [
        ("templatelist", [0]), ("initPos", 3),
        ("starFunc", "function(level, owner) return owner.info.star end"),
        ("levelFunc", "function(level, owner) return owner.info.level end"),
        ("countFunc", count(c(0.18, 0.24, 0.3))),
        ("addattrlist", [Table([("attrtype", "hp"), ("operate", "percent"),
                                ("value", "function(level) return %d end" % c(500, 800, 1000))])])])
    spread = own_soldiers(b + 1030, extra=[("sourceType", 1)])
    spread.params.insert(1, ("triganima", 641030))
    spread.group = 101 if x == 4 else None

    def self_trigger(tmplid, ownertype, source, trig=None):
        e = installer(tmplid, tmplid + 1, ownertype, 0, **({"sourceType": 1} if source else {}))
        if trig is not None:
            e.params.insert(1, ("triganima", trig))
        return e

    return [
        summon,
        magic(b + 1020, "MAGIC_DAMAGE", 1, ratio(c(0.24, 0.32, 0.4)), trig=641020),
        spread,
        magic(b + 1032, "MAGIC_HEAL", 1, power(c(0.03, 0.04, 0.05), True), trig=641032),
        magic(b + 2010, "MAGIC_DAMAGE", 2, ratio(c(0.24, 0.32, 0.4)), trig=642010),
        held(b + 2011, "DAZE", SOLDIER, 4000, anima(loop=309, loop_anchor=1), group=206),
        magic(b + 2020, "MAGIC_DAMAGE", 2, ratio(c(0.18, 0.24, 0.3)), trig=642020),
        held(b + 2021, "CRITICAL", SOLDIER, 4000,
             anima(loop=303, loop_anchor=1) + [("prob", -2000), ("times", c(5000, 0, 5000))], stack=True),
        self_trigger(b + 2030, OWN, True, 642030),
        magic(b + 2032, "MAGIC_DAMAGE", 2, power(c(0.036, 0.048, 0.06)), trig=301, trig_anchor=3),
        modify(b + 3010, "defence",
               "function(level, attacker, owner) return owner.attributes.defence * %s * %s end"
               % (c(0.05, 0.08, 0.1), LF), "absolute", life=6000,
               extra=[("stack", 1)] + anima(643010, None, 314, 3)),
        self_trigger(b + 3011, SOLDIER, False),
        held(b + 3013, "DMG_REFLECTION", OWN, 6000, [("reflectType", 2), ("range", 1), ("number", 1),
                                                    ("percent", c(500, 800, 1000)), ("animaid", 102),
                                                    ("animaanchor", 1)]),
        magic(b + 3020, "MAGIC_DAMAGE", 4, ratio(c(0.26, 0.38, 0.5)), trig=643020),
        magic(b + 3030, "MAGIC_DAMAGE", 4, ratio(c(0.15, 0.2, 0.25)), trig=643030),
        magic(b + 4010, "MAGIC_DAMAGE", 8, ratio(c(0.12, 0.16, 0.2)), trig=644010),
        self_trigger(b + 4011, OWN, True),
        held(b + 4013, "CONFUSE", OWN, 4000, anima(loop=308, loop_anchor=2), group=209),
        magic(b + 4020, "MAGIC_DAMAGE", 8, ratio(c(0.18, 0.24, 0.3)), trig=644020),
        magic(b + 4021, "MAGIC_DAMAGE", 8, by_stack(), trig=304),
        self_trigger(b + 4022, SOLDIER, True),
        magic(b + 4024, "MAGIC_HEAL", 8, by_stack(True), trig=107),
        magic(b + 4030, "MAGIC_DAMAGE", 8, ratio(c(0.2, 0.28, 0.36)), trig=646020),
        held(b + 4031, "DISPEL", SOLDIER, PERMANENT,
             [("grouplist", [101] if x == 4 else list(range(201, 210))), ("buffnum", 10)]),
    ]


def rows():
    out = []
    for x in FIVE_TIERS:
        out += five_family(x)
    for x in FOUR_TIERS:
        out += four_family(x)
    return borrow(out, 626012, 625012)


FAMILY_NAMES = {1: ("召唤", "火球", "治愈之泉"), 2: ("雷击", "雷暴", "雷云"), 3: ("石肤", "地刺", "地裂"),
                4: ("混乱", "腐蚀", "驱散"), 5: ("守护", "治疗"), 6: ("战技", "灼烧"), 7: ("暴击", "火焰"),
                8: ("追击", "禁锢"), 9: ("激励", "包围", "闪避")}
TIER_NAMES = {2: "一", 3: "二", 4: "三", 5: "四"}
# Magics aimed at the caster's own soldiers.
FRIENDLY = {(1, 1), (1, 3), (3, 1), (5, 2)}


def skills():
    """Skill id -> (name, magic kind 2^(Y-1) or 0 for a passive, aimed at friends)."""
    out = {}
    for x in FIVE_TIERS:
        for y in range(5, 10):
            for z in range(1, 4 if y == 9 else 3):
                spell = z == 2 and y < 9
                out[60000 + 1000 * x + 100 * y + z] = (FAMILY_NAMES[y][z - 1] + TIER_NAMES[x], 1 if spell else 0,
                                                       (y, z) in FRIENDLY)
    out[64904] = ("坚毅" + TIER_NAMES[4], 0, False)
    for x in FOUR_TIERS:
        for y in range(1, 5):
            for z in range(1, 4):
                out[60000 + 1000 * x + 100 * y + z] = (FAMILY_NAMES[y][z - 1] + TIER_NAMES[x], 2 ** (y - 1),
                                                       (y, z) in FRIENDLY)
    return out
