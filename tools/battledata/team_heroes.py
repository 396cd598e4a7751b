"""Sample hero templates for the enemy team heroes that no hero table names
yet (config/heros/<id>): the race in the tens digit, the common growth of
quality 6 (rows to level 35 and star 3) and talents that grant no skill,
so a team led by one fights with the skills its record lists."""

FOLDER = "heros"

SAMPLES = (312, 322, 332, 342, 421, 422, 431, 441, 514)


def text(tmplid):
    race = tmplid // 10 % 10
    return (
        "-- Sample template: an enemy team hero until the hero tables name it.\n"
        "{\n"
        "  tmplid = %d,\n  resid = %d,\n  name = \"守将%d\",\n  icon = %d,\n  quality = 6,\n  type = %d,\n"
        "  attack = 100,\n  defence = 78,\n  magic = 56,\n  soldiers = 400,\n"
        "  strength = 500,\n  constitution = 390,\n  intelligence = 300,\n  leadership = 11,\n"
        "  starAttr = {[1] = {attack = 12}, [3] = {defence = 18, soldiers = 60}},\n"
        "  talent = {{skillGrp = 3}},\n"
        "  soulAmount = 60,\n  desc = \"守将%d\",\n  soulDesc = \"守将%d的灵魂石\",\n  source = \"敌方队伍\",\n"
        "  initlv = 1, charisma = 0, mana = 0, command = 0, race = %d,\n"
        "  talentRatio = 1.5\n"
        "}\n" % (tmplid, tmplid, tmplid, tmplid, race, tmplid, tmplid, race))


def records():
    return {str(t): text(t) for t in SAMPLES}
