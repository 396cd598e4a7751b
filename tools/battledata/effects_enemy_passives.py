"""The passive skills 5XYZZ of enemy heroes (tier X = 3, 4, 5; family Y = 1
to 5): the entry effects 5XYZZ0 that give a trigger to a side's soldiers or
hero, and the payloads those triggers create. The tiers share one shape and
differ in their constants; a value is base + base / 10 per level above 1."""

from effect_form import HERO, NIL, PERMANENT, SOLDIER, Effect, correction, installer, modify

OWN = SOLDIER | HERO
NO_ANIMA = [("triganima", NIL), ("loopanima", NIL)]
TIERS = (3, 4, 5)
# Per tier: the attack and defence window constants (c, d) of x1042 and x2042.
WINDOW = {3: ("0.94", "0.006"), 4: ("0.91", "0.009"), 5: ("0.88", "0.012")}


def linear(base, step=None):
    """base + step * (level - 1), the step a tenth of the base by default."""
    step = base // 10 if step is None else step
    sign = "-" if step < 0 else "+"
    return "function(level) return %d %s %d * (level - 1) end" % (base, sign, abs(step))


def window(raised, c, d):
    """The gap between the source's attack and the owner's defence, while the
    lower one stays within the tier's window of the higher."""
    low, high = ("a", "d") if raised == "attack" else ("d", "a")
    return ("function(level, attacker, defencer) local a = attacker.attributes.attack "
            "local d = defencer.attributes.defence if %s < %s and %s >= %s * (%s - %s * (level - 1)) "
            "then return %s - %s end return 0 end" % (low, high, low, high, c, d, high, low))


def side(tmplid, team, unittype):
    """A TRIGGER giving trigger tmplid + 1 to a side's soldiers (1) or hero (2)."""
    return installer(tmplid, tmplid + 1, OWN, 2, team=team, unittype=unittype, subtype=NIL, race=NIL)


def own_soldiers(tmplid):
    return side(tmplid, 1, 1)


def gain(tmplid, kind, params, stack=False):
    """A permanent payload of a soldier's chances."""
    head = [("ownertype", SOLDIER), ("lifebase", PERMANENT)] + ([("stack", 1)] if stack else [])
    return Effect(tmplid, kind, head + params)


def sp(tmplid, name, value, stack=False):
    head = [("ownertype", OWN), ("lifebase", PERMANENT)] + ([("stack", 1)] if stack else [])
    return Effect(tmplid, "SP_PARAMS", head + NO_ANIMA + [("name", name), ("value", value)])


def add(tmplid, role, dmgtype, value, optype="add"):
    return correction(tmplid, optype, role, dmgtype, value, extra=NO_ANIMA)


def family1(b, x):
    out = []
    for n, dmgtype, base in ((1, 6, {3: 600, 4: 900, 5: 1200}), (2, 24, {3: 600, 4: 900, 5: 1200}),
                             (3, 30, {3: 400, 4: 700, 5: 1000})):
        m = b + 1000 + 10 * n
        out += [own_soldiers(m), add(m + 2, 1, dmgtype, linear(base[x]))]
    out += [own_soldiers(b + 1040),
            modify(b + 1042, "attack", window("attack", *WINDOW[x]), "absolute", extra=[("stack", 1)] + NO_ANIMA)]
    return out


def family2(b, x):
    cut = {3: -500, 4: -700, 5: -900}[x]
    both = {3: -400, 4: -600, 5: -800}[x]
    return [own_soldiers(b + 2010), add(b + 2012, 2, 30, linear(cut), "multiply"),
            own_soldiers(b + 2020), add(b + 2022, 2, 31, linear(cut), "multiply"),
            own_soldiers(b + 2030), add(b + 2032, 2, 30, linear(both), "multiply"),
            add(b + 2033, 2, 31, linear(both), "multiply"),
            own_soldiers(b + 2040),
            modify(b + 2042, "defence", window("defence", *WINDOW[x]), "absolute", extra=[("stack", 1)] + NO_ANIMA)]


def family3(b, x):
    streak = {3: (400, 40), 4: (700, 700), 5: (1000, 100)}[x]
    pursuit = {3: 400, 4: 700, 5: 1000}[x]
    return [own_soldiers(b + 3010), gain(b + 3012, "STREAK", [("prob", linear(*streak)), ("times", 10000)]),
            own_soldiers(b + 3020),
            gain(b + 3022, "PURSUIT", [("prob", 500), ("probFunc", linear(pursuit)), ("times", 10000)]),
            own_soldiers(b + 3030), sp(b + 3032, "SKILL_COLDTIME", linear(-1000), stack=True),
            installer(b + 3040, b + 3041, SOLDIER, 0), side(b + 3042, 2, 1),
            Effect(b + 3044, "REFUSE_ACTION", [("ownertype", SOLDIER), ("lifebase", NIL)])]


def family4(b, x):
    chance = {3: 400, 4: 800, 5: 1200}[x]
    times = {3: 1000, 4: 2000, 5: 3000}[x]
    return [own_soldiers(b + 4010), sp(b + 4012, "BASE_SKILL_CRITICALPROB", linear(chance)),
            own_soldiers(b + 4020), sp(b + 4022, "SKILL_CRITICALPROB", linear(chance)),
            own_soldiers(b + 4030), gain(b + 4032, "CRITICAL", [("prob", 0), ("times", linear(times))], stack=True),
            installer(b + 4040, b + 4041, SOLDIER, 0), side(b + 4042, 2, 1),
            add(b + 4044, 1, 30, "function(level) return -5000 end", "multiply")]


def family5(b, x):
    chance = {3: 100, 4: 300, 5: 500}[x]
    critical = {3: 500, 4: 800, 5: 1500}[x]
    magic = {3: 500, 4: 1000, 5: 1500}[x]
    loss = {3: -200, 4: -300, 5: -500}[x]
    return [side(b + 5010, 1, 2), sp(b + 5012, "SKILL_PROB", chance),
            side(b + 5020, 1, 2), sp(b + 5022, "SKILL_CRITICALPROB", linear(critical)),
            side(b + 5030, 1, 2), add(b + 5032, 1, 31, linear(magic)),
            side(b + 5033, 2, 2), sp(b + 5035, "SKILL_PROB", loss)]


def rows():
    out = []
    for x in TIERS:
        b = 500000 + 10000 * x
        for family in (family1, family2, family3, family4, family5):
            out += family(b, x)
    return out


NAMES = {1: ("锐击", "战技精通", "威压", "破势"), 2: ("坚甲", "抗魔", "壁垒", "反制"),
         3: ("连击", "追击", "迅捷", "震慑"), 4: ("精准", "致命", "重击", "削弱"), 5: ("专注", "魔法暴击", "魔力压制")}
TIER_NAMES = {3: "一", 4: "二", 5: "三"}


def skills():
    """Skill id -> (name, buff list): the entry effect, and 5X5033 after 5X5030."""
    out = {}
    for x in TIERS:
        for y, names in NAMES.items():
            for z, name in enumerate(names, 1):
                s = 50000 + 1000 * x + 100 * y + z
                out[s] = ("%s%s" % (name, TIER_NAMES[x]), [s * 10] + ([s * 10 + 3] if (y, z) == (5, 3) else []))
    return out
