"""Enemy team records (config/combatteam/<id>): the small-id teams, the
guards of world maps 1, 10 and 11, the tier and city defence teams and the
kind-9 monster teams. Keys are written bracketed, except the weapon of a
city defence team, whose keys stand bare as they always have."""

FOLDER = "combatteam"

CITY_NAME = "城防军"

# The slot patterns of the generated families, stack keys 1..n.
GUARD_SLOTS = (4, 5, 2, 6, 1)
LINE_SLOTS = (4, 5, 6, 7, 1)
TIER_SLOTS = {1: (5, 6, 7), 2: (4, 3, 2, 1)}

# Every hero kind carries one third skill after the two talents.
THIRD_SKILL = {311: 63501, 321: 63601, 331: 63701, 341: 63801,
               411: 64501, 421: 64601, 422: 64602, 431: 64701, 441: 64801}
TALENTS = (30011, 30021)


def team(hero, stacks, limit, ex_attrs=None, name=None, weapon=None):
    """hero: (tmplId, level, star, [(skill, level)]); stacks: [(tmplId,
    count, initpos, level, star)]; weapon: (skill level, bare keys)."""
    return {"hero": hero, "stacks": stacks, "limit": limit, "exAttrs": ex_attrs, "name": name, "weapon": weapon}


def same(tmpl_ids, count, slots, level, star):
    return [(t, count, s, level, star) for t, s in zip(tmpl_ids, slots)]


def ex(attack, defence=None):
    return (attack, attack if defence is None else defence, attack, 0)


def small_teams():
    out = {}
    s = lambda t, c, p, lv, st: (t, c, p, lv, st)  # noqa: E731
    out[1] = team((331, 20, 0, [(90309, 2)]), [s(1101, 100, 4, 10, 5)], 100, ex(13, 10000))
    out[10] = team((312, 1, 0, []), [s(1101, 100, 5, 1, 0), s(1201, 100, 1, 1, 0), s(1301, 100, 4, 1, 0)], 100)
    out[11] = team((411, 16, 0, [(30011, 1), (30021, 1), (54101, 5), (54302, 5)]),
                   same((1101, 1102, 1103, 1104, 1105), 230, GUARD_SLOTS, 10, 5), 230)
    # The graded series: one count, level and star each; weapon skill level id - 100.
    graded = {
        101: ((312, 8, 0), [(63502, 4), (30061, 1), (63102, 3)], (1101, 1201, 1301, 1401, 1102), 87, 6, 1, 4),
        102: ((312, 9, 1), [(63502, 5), (30061, 2), (63102, 5), (63103, 5)],
              (1101, 1301, 1401, 1201, 1102), 114, 7, 1, 8),
        103: ((514, 10, 0), [(64904, 7), (30011, 1), (30021, 1), (64102, 7), (64103, 7)],
              (1401, 1101, 1102, 1301, 1201), 140, 7, 1, 11),
        104: ((514, 11, 1), [(63502, 5), (30051, 2), (30061, 2), (65101, 5), (65103, 5)],
              (1101, 1103, 1104, 1201, 1102), 160, 8, 2, 17),
        105: ((514, 11, 2), [(63502, 7), (30051, 2), (30061, 2), (65101, 7), (65103, 7)],
              (1101, 1103, 1104, 1201, 1102), 194, 8, 5, 26),
    }
    for tid, (hero, skills, tmpls, count, level, star, attr) in graded.items():
        out[tid] = team(hero + (skills,), same(tmpls, count, GUARD_SLOTS, level, star), count, ex(attr),
                        weapon=(tid - 100, False))
    out[1000] = team((311, 1, 1, [(64101, 1)]), [s(1101, 100, 6, 1, 0)], 100)
    out[1003] = team((311, 1, 1, []), [s(1003, 100, 3, 1, 0)], 100)
    out[1101] = team((411, 10, 0, [(64702, 3)]), [s(1101, 100, 5, 10, 0)], 130, ex(13, 10000), weapon=(8, False))
    out[1102] = team((411, 10, 0, []), [s(1102, 100, 1, 10, 2)], 130, ex(13, 10000))
    out[1103] = team((311, 1, 0, []), [s(1103, 1000, 5, 1, 5)], 100, ex(13, 10000))
    out[1104] = team((311, 1, 0, []), [s(1104, 100, 4, 1, 0)], 100)
    out[1105] = team((411, 10, 0, []), [s(1105, 100, 1, 10, 5)], 100, ex(13, 10000000))
    out[1106] = team((411, 10, 0, []), [s(1106, 100, 1, 10, 5)], 100, ex(13, 10000000))
    out[1107] = team((311, 1, 0, []), [s(1107, 100, 4, 1, 0), s(1107, 100, 6, 1, 5), s(1107, 100, 1, 1, 0)], 100)
    return out


def map1_guards():
    """The guards of the seven outposts of world map 1, written row by row."""
    rows = {
        110011: (321, 1, [(1203, 1, 1, 1), (1203, 1, 2, 1), (1203, 5, 6, 1), (1203, 1, 7, 1)], 5),
        110021: (322, 2, [(1203, 5, 1, 1), (1203, 5, 2, 1), (1203, 5, 7, 1)], 5),
        110031: (321, 2, [(1203, 14, 1, 1), (1201, 14, 2, 1), (1202, 14, 6, 1)], 10),
        110041: (321, 3, [(1203, 5, 1, 1), (1203, 15, 2, 1), (1202, 20, 6, 1)], 5),
        110051: (321, 3, [(1202, 23, 2, 2), (1101, 23, 1, 2), (1102, 23, 7, 1)], 10),
        110061: (322, 3, [(1203, 15, 7, 1), (1201, 15, 6, 1), (1202, 15, 5, 1)], 15),
        110071: (441, 4, [(1101, 10, 1, 1), (1102, 10, 2, 1), (1201, 10, 3, 1), (1202, 10, 4, 1)], 10),
    }
    out = {}
    for tid, (hero, level, stacks, limit) in rows.items():
        full = [(t, c, p, lv, 0) for t, c, p, lv in stacks]
        if tid == 110071:
            full.insert(0, (1501, 5, 5, 29, 5))  # the strong stack leads the keys, deploys last
        out[tid] = team((hero, level, 0, []), full, limit)
    return out


# Tier N: (count, soldier level, hero level); variants: (hero, stacks).
TIERS = {1: (5, 1, 4), 2: (45, 7, 8), 3: (80, 7, 12), 4: (120, 10, 16), 5: (160, 12, 20), 6: (210, 14, 24),
         7: (285, 16, 25)}
TIER_LINEUPS = {
    1: ((311, (1301, 1201, 1101)), (331, (1301, 1201, 1102)), (312, (1302, 1201, 1101))),
    2: ((331, (1301, 1201, 1101, 1401)), (322, (1302, 1201, 1101, 1402)), (341, (1301, 1202, 1102, 1401))),
    3: ((331, (1301, 1201, 1101, 1401, 1102)), (331, (1303, 1201, 1101, 1401, 1102)),
        (332, (1301, 1201, 1103, 1401, 1102))),
    4: ((341, (1301, 1201, 1101, 1401, 1102)), (341, (1301, 1203, 1101, 1403, 1103)),
        (342, (1303, 1201, 1101, 1403, 1102))),
    5: ((411, (1301, 1201, 1101, 1401, 1102)), (411, (1301, 1201, 1102, 1403, 1102)),
        (412, (1302, 1201, 1103, 1401, 1102))),
    6: ((421, (1301, 1201, 1101, 1401, 1102)), (422, (1302, 1201, 1103, 1404, 1102)),
        (421, (1303, 1202, 1101, 1401, 1104))),
}
TIER_LINEUPS[7] = TIER_LINEUPS[6]


def tier_teams():
    out = {}
    for n, (count, level, hero_level) in TIERS.items():
        slots = TIER_SLOTS.get(n, LINE_SLOTS)
        for k, (hero, tmpls) in enumerate(TIER_LINEUPS[n], 1):
            out[10100 + 10 * n + k] = team((hero, hero_level, 0, []), same(tmpls, count, slots, level, 0), count)
    return out


def city_line(hero):
    f = hero // 10 % 10
    return tuple(1000 + 100 * f + i for i in (2, 1, 5, 6, 3))


def city_team(hero, hero_level, w):
    skills = [(s, 1) for s in TALENTS + (THIRD_SKILL[hero],)]
    return team((hero, hero_level, 0, skills), same(city_line(hero), 210, LINE_SLOTS, 14, 0), 210,
                name=CITY_NAME, weapon=(w, True))


def city_teams():
    out = {}
    for n in range(1, 8):
        w = 6 if n <= 4 else 7 if n <= 6 else 8
        for k, hero in enumerate((421, 422, 441), 1):
            out[10200 + 10 * n + k] = city_team(hero, 19 + 2 * n, w)
    for n in range(0, 6):
        out[11201 + 10 * n] = city_team(421 if n == 0 else 321, 19 + 2 * max(n, 1), max(1, 2 * n - 2))
    return out


SOLDIER_LEVEL = {29: 17, 30: 18, 31: 18, 32: 19, 33: 20, 34: 21, 35: 21}

# Hero templates by monster index, with the hero level of each index range.
OUTPOSTS = {
    10: [(29, (311, 311, 341, 341, 311, 321, 341, 331, 331, 321)),
         (30, (331, 321, 321, 321, 321, 321, 341, 311)),
         (31, (331, 341, 321, 341, 331, 311, 331, 311, 311, 311)),
         (32, (311, 311, 331, 311, 311, 321, 321))],
    11: [(32, (311, 321, 331, 331, 341, 311, 311, 311, 321, 321, 321, 321, 331, 341)),
         (33, (331, 321, 341, 331, 311, 341, 311, 341, 331, 341, 331)),
         (34, (321, 331, 321, 321, 331, 341, 341, 341, 311, 321)),
         (35, (311, 331, 311, 311, 311, 311, 311, 311, 311))],
}
KIND9 = {10: ((331, 30), (341, 29), (311, 29), (341, 29), (331, 30), (341, 29), (311, 29), (341, 29)),
         11: ((331, 32), (341, 32), (311, 32), (321, 32), (311, 32), (321, 32), (331, 32), (331, 32))}

# Departures from the family line-up 1F01, 1F02, 1F03, 1F05, 1F06.
OWN_LINEUPS = {1010171: (1401, 1402, 1404, 1405, 1406), 1010201: (1401, 1402, 1404, 1405, 1406),
               1010221: (1401, 1402, 1404, 1405, 1406), 1010261: (1401, 1402, 1404, 1405, 1406)}
OWN_LINEUPS.update({tid: (t,) * 5 for tid, t in ((1010291, 1502), (1010301, 1501), (1110381, 1506),
                                                  (1110391, 1502), (1110401, 1501), (1110411, 1503))})
OWN_THIRD = {1090011: 63601}

# The elite teams: hero, hero level, count, stacks, skills after the talents, exAttrs.
ELITES = {
    1010351: (321, 32, 510, (1201, 1202, 1203, 1205, 1206), (63601, 53101, 53102, 53103), 40),
    1090091: (421, 32, 510, (1201, 1505, 1203, 1205, 1206), (64601, 54401, 54402), 40),
    1090092: (411, 32, 510, (1101, 1102, 1501, 1105, 1106), (64501, 54101, 54102), 40),
    1090093: (431, 32, 510, (1301, 1302, 1303, 1305, 1506), (64701, 54301, 54302), 40),
    1110441: (311, 35, 555, (1101, 1102, 1103, 1105, 1106), (63501, 53101, 53102, 53103), 45),
    1190091: (431, 32, 555, (1301, 1302, 1303, 1505, 1306), (64701, 54303, 54304), 45),
    1190092: (411, 32, 555, (1101, 1102, 1103, 1502, 1106), (64501, 54303, 54304), 45),
    1190093: (441, 32, 555, (1401, 1402, 1403, 1501, 1406), (64801, 54403, 54404), 45),
}


def family_line(hero):
    f = hero // 10 % 10
    return tuple(1000 + 100 * f + i for i in (1, 2, 3, 5, 6))


def guard_team(tid, hero, level):
    if tid in ELITES:
        hero, level, count, tmpls, extra, attr = ELITES[tid]
        skills = [(s, 1) for s in TALENTS + extra]
        return team((hero, level, 3, skills), same(tmpls, count, GUARD_SLOTS, SOLDIER_LEVEL[level], 3), count,
                    ex(attr))
    count = 420 + 15 * (level - 29)
    skills = [(s, 1) for s in TALENTS + (OWN_THIRD.get(tid, THIRD_SKILL[hero]),)]
    tmpls = OWN_LINEUPS.get(tid, family_line(hero))
    return team((hero, level, 0, skills), same(tmpls, count, GUARD_SLOTS, SOLDIER_LEVEL[level], 0), count)


def seven_digit_teams():
    out = {}
    for m, ranges in OUTPOSTS.items():
        index = 0
        for level, heroes in ranges:
            for hero in heroes:
                index += 1
                tid = 10 * ((10 * m + 1) * 1000 + index) + 1
                out[tid] = guard_team(tid, hero, level)
    for m, rows in KIND9.items():
        for index, (hero, level) in enumerate(rows, 1):
            tid = 10 * ((10 * m + 9) * 1000 + index) + 1
            out[tid] = guard_team(tid, hero, level)
        for place in (1, 2, 3):
            tid = 10 * ((10 * m + 9) * 1000 + 9) + place
            out[tid] = guard_team(tid, None, None)
    return out


def all_teams():
    out = {}
    for part in (small_teams(), map1_guards(), tier_teams(), city_teams(), seven_digit_teams()):
        for tid, t in part.items():
            if tid in out:
                raise ValueError("team %d written twice" % tid)
            out[tid] = t
    return out


def key(name, bare=False):
    return name if bare else '["%s"]' % name


def fields(pairs, bare=False):
    return "{" + ", ".join("%s = %s" % (key(k, bare), v) for k, v in pairs) + "}"


def text(tid, t):
    hero, level, star, skills = t["hero"]
    lines = ["{", '  ["tmplid"] = %d,' % tid, '  ["soldiers"] = {']
    for i, (tmpl, count, pos, lv, st) in enumerate(t["stacks"], 1):
        lines.append("    [%d] = %s," % (i, fields((("tmplId", tmpl), ("count", count), ("initpos", pos),
                                                    ("level", lv), ("star", st)))))
    lines.append("  },")
    lines.append('  ["soldierlimit"] = %d,' % t["limit"])
    skill_text = "{" + ", ".join(fields((("tmplId", s), ("level", lv))) for s, lv in skills) + "}"
    tail = [fields((("tmplId", hero), ("level", level), ("star", star), ("skills", skill_text)))]
    entries = ['  ["hero"] = ' + tail[0]]
    if t["exAttrs"]:
        entries.append('  ["exAttrs"] = ' + fields(zip(("attack", "defence", "magic", "soldiers"), t["exAttrs"])))
    if t["name"]:
        entries.append('  ["name"] = "%s"' % t["name"])
    if t["weapon"]:
        w, bare = t["weapon"]
        skill = "{" + fields((("tmplId", 1), ("level", w)), bare) + "}"
        entries.append('  ["weapons"] = {' + fields((("level", 1), ("resid", 32), ("skills", skill)), bare) + "}")
    lines.append(",\n".join(entries))
    lines.append("}")
    return "\n".join(lines) + "\n"


def records():
    return {str(tid): text(tid, t) for tid, t in all_teams().items()}
