"""Soldier templates of the soldier families (config/soldiers/1RNN) and the
elf summon 1003. Soldier 1RNN owns the skills 2RNNS by star: the base
attack always, then the counter, the active skill (its stronger form from
star 5), growth, attributes, pursuit and the special. The four human
templates written first keep their names, barracks and build tables."""

from soldier_skills import PURSUIT_SOLDIERS, RACES

FOLDER = "soldiers"

# The first human templates: soldier -> (name, type, range, flies, grade,
# barracks level, attribute row, build cost step, first build time, tail).
UNITE = ("uniteSkills = {{%s}}" % ", ".join(
    "{skId = 1021, skLv = %d, condition = {{soldier = 1102, star = %d}}}" % (lv, star)
    for lv, star in ((1, 1), (2, 3), (3, 5))))
EARLIER = {1: ("长枪兵", 1, 1, False, 1, 0, 1, 10, 6, UNITE), 2: ("弓箭手", 2, 3, False, 1, 0, 2, 10, 6, None),
           3: ("狮鹫骑士", 3, 2, True, 2, 3, 3, 20, 11, None),
           4: ("重甲骑士", 1, 1, False, 2, 5, 1, 20, 11, "upgradelevel = 1")}


def skills_text(race, n):
    base = 20000 + 1000 * race + 10 * n
    entries = ["[-1] = {skId = %d}" % base, "[0] = {skId = %d, skLv = 1}" % (base + 2),
               "[1] = {[1] = {skId = %d, skLv = 1}, [5] = {skId = %d, skLv = 1}}" % (base + 1, base + 5),
               "[2] = {skId = %d, skLv = 1}" % (base + 3), "[3] = {skId = %d, skLv = 1}" % (base + 4)]
    if (race, n) in PURSUIT_SOLDIERS:
        entries.append("[4] = {[4] = {skId = %d, skLv = 1}, [5] = {skId = %d, skLv = 1}}" % (base + 9, base + 8))
    entries.append("[5] = {skId = %d, skLv = 1}" % (base + 6))
    return "{" + ", ".join(entries) + "}"


def template(tmplid, race, kind, name, skills, grade):
    ranged = kind == 2
    return ("{tmplid = %d, name = \"%s\", desc = \"%s\", desc1 = \"在兵营中训练获得\", desc2 = \"提升兵营等级后解锁\", "
            "race = %d, type = %d, range = %d, isfly = false, grade = %d, initLv = 1, initStar = 0, barracklv = 0, "
            "itemid = 0, amount = 0, attrId = %d, skills = %s, "
            "feats = {{attack = 50}, {defence = 50, hp = 30}, {damage = 80}, {attack = 30, speed = 0}, {hp = 100}}}\n"
            % (tmplid, name, name, race, kind, 3 if ranged else 1, grade, 2 if ranged else 1, skills))


def earlier(n):
    name, kind, reach, flies, grade, barracks, attr, cost, first, tail = EARLIER[n]
    star = ", ".join("[%d] = {{type = 4, param = %d, value = %d}}" % (s, 30010 + s, 5 * (s + 1)) for s in range(5))
    build = ", ".join("[%d] = {{type = 1, param = 2, value = %d}}" % (lv, cost * lv) for lv in range(1, 11))
    times = ", ".join("[%d] = %d" % (lv, first + lv - 1) for lv in range(1, 11))
    fields = ("upgradeStar = {%s}, buildCost = {%s}, buildTime = {%s}" % (star, build, times)
              + ("" if tail is None else ", " + tail))
    return ("{tmplid = %d, name = \"%s\", desc = \"%s，忠诚的战士\", desc1 = \"在兵营中训练获得\", "
            "desc2 = \"提升兵营等级后解锁\", race = 1, type = %d, range = %d, isfly = %s, grade = %d, initLv = 1, "
            "initStar = 0, barracklv = %d, itemid = 0, amount = 0, attrId = %d, skills = %s, "
            "feats = {{attack = 50}, {defence = 50, hp = 30}, {damage = 80}, {attack = 30, speed = 0}, {hp = 100}}, "
            "%s}\n" % (1100 + n, name, name, kind, reach, "true" if flies else "false", grade, barracks, attr,
                       skills_text(1, n), fields))


def records():
    files = {}
    for race, (soldiers, ranged, race_name) in RACES.items():
        for n in soldiers:
            if race == 1 and n in EARLIER:
                files[str(1100 + n)] = earlier(n)
                continue
            tmplid = 1000 + 100 * race + n
            files[str(tmplid)] = template(tmplid, race, 2 if n in ranged else 1, "%s战士%d" % (race_name, n),
                                          skills_text(race, n), 3 if race == 5 else 1)
    files["1003"] = template(1003, 3, 1, "精灵召唤兽", "{[-1] = {skId = 23010}}", 1)
    return files
