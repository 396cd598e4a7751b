"""The buff trigger record: its eleven keys, the values a row may give and
the table-file text of one record.

Every file holds the same eleven keys in the same order, "no value" written
out as nil, so that a missing or misspelt key shows in a diff instead of
silently changing a battle (without trigprobfunc a trigger never fires, and
a key spelt "interval" would give no pause: the runtime reads "inverval").
"""

KEYS = ("tmplid", "lasttimefunc", "trigprobfunc", "delay", "inverval", "maxtimes",
        "effectlist", "group", "timing", "type", "params")

# Timings (the battle's trigger moments) and conditions by number.
UPDATE, IMMEDIATE, COMBAT_START, BEFORE_HIT = 1, 2, 3, 5
AFTER_ACCURACY, AFTER_DAMAGE, AFTER_CRITICAL = 7, 8, 9
AFTER_ACCURACY_DEF, AFTER_DAMAGE_DEF, DEAD, DODGE = 12, 13, 15, 18
UNIT_DYING, DYING, PURSUIT, COMBAT_ACTION = 21, 22, 23, 24
DEFAULT, OWNER_SKILL, ENEMY_BUFF, HERO_FUNC = 0, 2, 4, 5


class Trigger:
    """One record. `chance` and `life` are a whole number (a constant) or a
    pair (base, step): base + step * (level - 1). `params` is a list of
    (key, text) pairs written in that order."""

    def __init__(self, tmplid, timing, effects, chance=10000, life=None, delay=0,
                 interval=0, maxtimes=-1, group=1, cond=DEFAULT, params=()):
        self.tmplid = tmplid
        self.timing = timing
        self.effects = list(effects)
        self.chance = chance
        self.life = life
        self.delay = delay
        self.interval = interval
        self.maxtimes = maxtimes
        self.group = group
        self.cond = cond
        self.params = list(params)


def trigger(tmplid, timing, effects=None, **values):
    """A record whose list defaults to the one effect that follows its id."""
    return Trigger(tmplid, timing, [tmplid + 1] if effects is None else effects, **values)


def owner_skill(skilltype):
    return dict(cond=OWNER_SKILL, params=[("skilltype", str(skilltype))])


def enemy_buff(groups, count):
    return dict(cond=ENEMY_BUFF,
                params=[("grouplist", "{" + ", ".join(str(g) for g in groups) + "}"),
                        ("buffnum", str(count))])


def hero_compare(attribute):
    """The hero comparison: the own hero's attribute strictly above the enemy
    hero's. A side without a hero (or a hero without attributes) compares
    false instead of raising inside the battle step."""
    key = '["%s"]' % attribute
    text = ("function(selfHero, enemyHero)\n"
            "\t\t\tif selfHero == nil or enemyHero == nil or selfHero.attributes == nil"
            " or enemyHero.attributes == nil then return false end\n"
            "\t\t\treturn selfHero.attributes%s > enemyHero.attributes%s\n"
            "\t\tend" % (key, key))
    return dict(cond=HERO_FUNC, params=[("compareFunc", text)])


def formula(value):
    """A formula text of `level`."""
    if isinstance(value, tuple):
        base, step = value
        return '"function(level) return %d + %d * (level - 1) end"' % (base, step)
    return '"function(level) return %d end"' % value


def params_text(params):
    """One line, or one entry a line when an entry spans lines (a function)."""
    entries = ['["%s"] = %s' % kv for kv in params]
    if not any("\n" in e for e in entries):
        return "{" + ", ".join(entries) + "}"
    return "{\n" + "".join("\t\t%s,\n" % e for e in entries) + "\t}"


def text(t):
    """The table file of one record."""
    values = {
        "tmplid": str(t.tmplid),
        "lasttimefunc": "nil" if t.life is None else formula(t.life),
        "trigprobfunc": formula(t.chance),
        "delay": str(t.delay),
        "inverval": str(t.interval),
        "maxtimes": str(t.maxtimes),
        "effectlist": "{" + ", ".join(str(e) for e in t.effects) + "}",
        "group": str(t.group),
        "timing": str(t.timing),
        "type": str(t.cond),
        "params": params_text(t.params),
    }
    lines = ["return {"]
    lines += ['\t["%s"] = %s,' % (key, values[key]) for key in KEYS]
    lines.append("}")
    return "\n".join(lines) + "\n"


def check(t):
    where = "trigger %d: " % t.tmplid
    if not t.effects:
        raise ValueError(where + "empty effect list")
    if t.timing == UPDATE:
        if (t.delay, t.interval) == (0, 0):
            raise ValueError(where + "an UPDATE trigger without pause or delay fires every 33 ms")
    elif t.delay or t.interval:
        raise ValueError(where + "only UPDATE triggers pause or wait")
    if t.maxtimes == 0 or t.maxtimes < -1:
        raise ValueError(where + "maxtimes is -1 or a positive count")
    if bool(t.params) != (t.cond != DEFAULT):
        raise ValueError(where + "params belong to the condition")
