"""Soldier templates of the soldier families that the earlier records
lack (config/soldiers/1RNN) and the elf summon 1003. Soldier 1RNN owns the
skills 2RNNS by star: the base attack always, then the counter, the active
skill (its stronger form from star 5), growth, attributes, pursuit and the
special."""

from soldier_skills import PURSUIT_SOLDIERS, RACES

FOLDER = "soldiers"

# Soldiers the earlier records give already (with their own skills).
EARLIER = {(1, 1), (1, 2), (1, 3), (1, 4)}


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


def records():
    files = {}
    for race, (soldiers, ranged, race_name) in RACES.items():
        for n in soldiers:
            if (race, n) in EARLIER:
                continue
            tmplid = 1000 + 100 * race + n
            files[str(tmplid)] = template(tmplid, race, 2 if n in ranged else 1, "%s战士%d" % (race_name, n),
                                          skills_text(race, n), 3 if race == 5 else 1)
    files["1003"] = template(1003, 3, 1, "精灵召唤兽", "{[-1] = {skId = 23010}}", 1)
    return files
