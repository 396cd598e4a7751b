"""Skill records of our own naming (config/skills/<id>) for the hero and
soldier skills whose effects the generator writes: enemy heroes' passives
and magics, equipment skills, the soldier skill tiers, the weapon skill 1
and the class skills that had no record. Each buff list names the skill's
entry effects; a family that gives no list of its own lists the effects of
its block that no trigger fires, ascending."""

import effects
import effects_enemy_magics
import effects_enemy_passives
import effects_equipment
import effects_soldier_tiers
import soldier_skills
import triggers

FOLDER = "skills"

# Usage kinds and target kinds the records use.
NORMAL, MAGIC, WEAPON = 1, 4, 6
NEAREST_ENEMY, RANDOM_ENEMY, RANDOM_FRIEND = 1, 3, 4

# Class skills whose effects shipped without a record: skill -> name.
CLASS_SKILLS = {35601: "铁壁统领", 35602: "疾风统领", 35603: "老兵统领", 35611: "王者之师",
                35612: "坚韧之师", 35623: "猎手之师", 35624: "狂战之师"}


def fired():
    return {e for t in triggers.rows() for e in t.effects}


def roots(sid, written, listed):
    """The effects of skill sid's block that no trigger fires, ascending."""
    return [e for e in range(sid * 10, sid * 10 + 10) if e in written and e not in listed]


def record(sid, name, bufflist, kind=1, usage=NORMAL, target=(NEAREST_ENEMY, ""), school=1, extra=()):
    active = kind == 0
    fields = [
        ("id", str(sid)), ("type", str(kind)), ("param", "0"), ("school", str(school)),
        ("name", '"%s"' % name), ("desc", '"%s"' % name), ("icon", str(sid)), ("quality", "3"),
        ("learnAmt", "2"), ("priority", "10" if active else "1"), ("useprob", "3000" if active else "10000"),
        ("hitdelay", "500"), ("hitanimate", '"%s"' % ("skill" if active else "attack")), ("anilength", "1000"),
        ("atkcold", "10000" if active else "2000"), ("useeffect", "0"), ("fieldeffect", "0"), ("range", "1"),
        ("prereq", soldier_skills.rule(0 if active else 1)), ("usage", soldier_skills.rule(usage)),
        ("target", soldier_skills.rule(*target)), ("bufflist", soldier_skills.ids_text(bufflist)),
    ]
    fields += list(extra)
    return "{\n" + "".join("  %s = %s,\n" % kv for kv in fields) + "}\n"


def passive(sid, name, bufflist):
    return record(sid, name, bufflist)


def records():
    files = {}

    def put(sid, text):
        if str(sid) in files:
            raise ValueError("skill %d given twice" % sid)
        files[str(sid)] = text

    for sid, (name, bufflist) in effects_enemy_passives.skills().items():
        put(sid, passive(sid, name, bufflist))
    written = {e.file for family in effects.FAMILIES for e in family.rows()}
    listed = fired()
    for sid, (name, school, friendly) in effects_enemy_magics.skills().items():
        entries = roots(sid, written, listed)
        if not school:
            put(sid, passive(sid, name, entries))
            continue
        aim = (RANDOM_FRIEND if friendly else RANDOM_ENEMY, "enemynum = 1")
        put(sid, record(sid, name, entries, kind=0, usage=MAGIC, target=aim, school=school))
    for family in (effects_equipment, effects_soldier_tiers):
        for sid, name in family.skills().items():
            put(sid, passive(sid, name, roots(sid, written, listed)))
    put(1, record(1, "武器攻击", [10], kind=0, usage=WEAPON, target=(RANDOM_ENEMY, "enemynum = 1")))
    put(32201, soldier_skills.race_count(32201, 2, 322010))
    put(32301, soldier_skills.race_count(32301, 3, 323010))
    for sid, name in CLASS_SKILLS.items():
        put(sid, passive(sid, name, [sid * 10]))
    return files
