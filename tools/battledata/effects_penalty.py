"""Team penalty records 100000 to 100075: a neutral attribute record and
seven team-wide multiplying damage corrections, entered through a team's
out-of-battle effect lists."""

from effect_form import HERO, NIL, PERMANENT, SOLDIER, Effect, fn, installer, modify

OWN = SOLDIER | HERO
HERO_MAGIC, PHYSICAL, MAGIC = 31, 30, 31


def tiers(bounds_values, last):
    """A chain of "<" tests of the level against the lower bound of the next
    tier, ending in an else."""
    parts = []
    for i, (bound, value) in enumerate(bounds_values):
        parts.append("%s level < %d then return %d" % ("if" if i == 0 else "elseif", bound, value))
    return "function(level) %s else return %d end end" % (" ".join(parts), last)


TIER_HERO_MAGIC = tiers([(3, 0), (6, -2500), (7, -5000), (8, -6000), (9, -7000), (10, -8000)], -9900)
TIER_PHYSICAL_DEALT = tiers([(40, 0), (70, -3000), (80, -5000), (90, -7000), (99, -8000)], -9900)
TIER_PHYSICAL_TAKEN = tiers([(3, 0), (7, 10000), (8, 20000), (9, 30000), (10, 40000)], 50000)
TIER_MAGIC_TAKEN = tiers([(4, 0), (7, 10000), (8, 20000), (9, 30000), (10, 40000)], 50000)


def penalty(tmplid, role, dmgtype, value):
    return Effect(tmplid, "DMG_CORRECT", [
        ("ownertype", OWN), ("lifebase", PERMANENT), ("loopanima", 214), ("loopanchor", 1),
        ("optype", "multiply"), ("role", role), ("dmgtype", dmgtype), ("value", value)])


def head(tmplid, unittype, subtype=NIL, race=NIL):
    return installer(tmplid, tmplid + 1, OWN, 2, team=1, unittype=unittype, subtype=subtype, race=race)


def rows():
    out = [modify(100000, "defence", fn(0), operate="absolute")]
    out += [
        head(100010, 2),
        penalty(100012, 1, HERO_MAGIC, TIER_HERO_MAGIC),
        head(100013, 1),
        penalty(100015, 1, PHYSICAL, TIER_PHYSICAL_DEALT),
        penalty(100016, 2, PHYSICAL, TIER_PHYSICAL_TAKEN),
        penalty(100017, 2, MAGIC, TIER_MAGIC_TAKEN),
        head(100020, 2),
        penalty(100022, 1, HERO_MAGIC, fn(-6000)),
        head(100023, 1),
        penalty(100025, 1, PHYSICAL, fn(-6000)),
        head(100030, 1),
        penalty(100032, 1, PHYSICAL, fn(-6000)),
    ]
    for race in (1, 2, 3, 4):
        h = 100040 + 10 * (race - 1)
        out += [
            head(h, 2, subtype=race),
            penalty(h + 2, 1, HERO_MAGIC, fn(-3000)),
            head(h + 3, 1, race=race),
            penalty(h + 5, 1, PHYSICAL, fn(-3000)),
        ]
    return out
