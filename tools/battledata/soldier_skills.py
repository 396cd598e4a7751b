"""Skill records of the soldier families (config/skills/2RNNS: soldier 1RNN,
slot S) and the form of the hero race-count skills 32201 and 32301, made from the
effect records: a skill lists the records of its block that no trigger
names (its roots), each on the unit it is meant for.

Slot 0 is the base attack. A skill with records for the unit struck is an
active skill; its records for the user at each hit go to `userbufflist`
and those for the soldier itself (on creation) to `spebufflist`. A skill
without them is passive: its roots stand on the soldier."""

import effects
import triggers

FOLDER = "skills"

# Race digit -> (soldiers, ranged soldiers, name).
RACES = {1: ((1, 2, 3, 4, 5, 6, 7), (2, 5), "人类"), 2: ((1, 2, 3, 4, 5, 6, 7), (1, 4), "亡灵"),
         3: ((1, 2, 3, 4, 5, 6, 7), (3, 5, 7), "精灵"), 4: ((1, 2, 3, 4, 5, 6, 7), (1, 6), "兽人"),
         5: ((1, 2, 3, 5, 6), (2, 6), "稀有")}
# Records for the unit struck (beside every damage record) and for the user at each hit.
STRUCK = {210111, 210112, 210151, 210152, 210411, 210451, 210511, 210551, 210664,
          250310, 250350, 250611, 250651,
          220111, 220151, 220411, 220451, 220461, 220211, 220251, 220311, 220312, 220351, 220352, 220711, 220751,
          220464,
          230211, 230251, 230511, 230551, 230711, 230712, 230751, 230752, 230110, 230150,
          240111, 240112, 240151, 240152, 240311, 240351, 240411, 240412, 240451, 240452, 240511, 240551,
          240611, 240651}
USER = {210251, 210261, 250510, 250550, 220551, 220611, 220651, 220661}
# Heals aim at the own side's hardest-hit stack.
HEALS = {23011, 23015, 25031, 25035}
SLOTS = (0, 1, 2, 3, 4, 5, 6)
# Soldiers with the pursuit slots 8 and 9: every orc, human 4 and rare 6.
PURSUIT_SOLDIERS = {(1, 4), (5, 6)} | {(4, n) for n in range(1, 8)}
# Given elsewhere: the shipped active skills of undead soldier 2.
SHIPPED = {22021, 22025}
SLOT_NAMES = {0: "普通攻击", 1: "战技", 2: "克制", 3: "磨砺", 4: "体魄", 5: "强战技", 6: "专长", 8: "追击", 9: "追击"}
KIND = {"base": 0, "active": 0, "passive": 1}


def skill_ids():
    out = []
    for race, (soldiers, _, _) in RACES.items():
        for n in soldiers:
            slots = SLOTS + ((8, 9) if (race, n) in PURSUIT_SOLDIERS else ())
            out += [20000 + 1000 * race + 10 * n + s for s in slots if 20000 + 1000 * race + 10 * n + s not in SHIPPED]
    return out


def roots():
    """Skill id -> its block's records that no trigger lists, ascending."""
    listed = {e for t in triggers.rows() for e in t.effects}
    kinds = {e.file: e.kind for e in effects_rows()}
    out = {}
    for tmplid in sorted(kinds):
        if tmplid >= 100000 and tmplid not in listed:
            out.setdefault(tmplid // 10, []).append(tmplid)
    return out, kinds


def effects_rows():
    return [e for family in effects.FAMILIES for e in family.rows()]


def rule(kind, params=""):
    return "{type = %d, params = {%s}}" % (kind, params)


def ids_text(ids):
    return "{" + ", ".join(str(i) for i in ids) + "}"


def soldier_skill(sid, skill_roots, kinds):
    race, n, slot = sid // 1000 % 10, sid // 10 % 10, sid % 10
    ranged = n in RACES[race][1]
    struck = [r for r in skill_roots if kinds[r] == "NORMAL_DAMAGE" or r in STRUCK]
    user = [r for r in skill_roots if r in USER]
    own = [r for r in skill_roots if r not in struck and r not in user]
    form = "base" if slot == 0 else ("active" if struck else "passive")
    reach = (3 if ranged else 1) if form != "passive" else 1
    fields = [
        ("id", str(sid)), ("type", str(KIND[form])), ("param", "0"), ("school", "1"),
        ("name", '"%s%s"' % (RACES[race][2], SLOT_NAMES[slot])), ("desc", '"%s%s"' % (RACES[race][2], SLOT_NAMES[slot])),
        ("icon", "21013"), ("quality", "3" if form == "active" else "2"), ("learnAmt", "2"),
        ("priority", "10" if form == "active" else "1"), ("useprob", "10000"), ("hitdelay", "500"),
        ("hitanimate", '"%s"' % ("attack" if form != "active" else "skill")), ("anilength", "1000"),
        ("atkcold", "2000" if form != "active" else "10000"), ("useeffect", "0"), ("fieldeffect", "0"),
        ("range", str(reach)),
        ("prereq", rule(0 if sid in HEALS else 1)),
        ("usage", rule(2 if form == "active" else 1)),
        ("target", rule(7) if sid in HEALS else rule(1)),
        ("bufflist", ids_text(struck if form != "passive" else own)),
    ]
    if form != "passive" and own:
        fields.append(("spebufflist", ids_text(own)))
    if user:
        fields.append(("userbufflist", ids_text(user)))
    return "{\n" + "".join("  %s = %s,\n" % kv for kv in fields) + "}\n"


def race_count(sid, race, head):
    return ("{\n  id = %d,\n  type = 1,\n  param = 0,\n  school = 1,\n  name = \"%s统领\",\n"
            "  desc = \"每支%s或稀有部队生命提高<font color='#04ff46'>${lv*2}</font>%%，伤害提高"
            "<font color='#04ff46'>${lv*1}</font>%%\\n最多计入天赋等级支部队\",\n"
            "  icon = 34%d01,\n  quality = 2,\n  learnAmt = 2,\n  priority = 1,\n  useprob = 10000,\n"
            "  hitdelay = 500,\n  hitanimate = \"attack\",\n  anilength = 1000,\n  atkcold = 2000,\n"
            "  useeffect = 0,\n  fieldeffect = 0,\n  range = 1,\n  prereq = {type = 1, params = {}},\n"
            "  usage = {type = 1, params = {}},\n  target = {type = 1, params = {}},\n  bufflist = {%d},\n"
            "  soldierMatch = function(soldier, level, star) return soldier.race == %d or soldier.race == 5 end,\n"
            "  soldierMatchMax = function(level) return level end,\n}\n"
            % (sid, RACES[race][2], RACES[race][2], race, head, race))


def records():
    by_skill, kinds = roots()
    files = {}
    for sid in skill_ids():
        if sid not in by_skill:
            raise ValueError("skill %d: no record of its block stands alone" % sid)
        files[str(sid)] = soldier_skill(sid, by_skill[sid], kinds)
    return files
