#!/usr/bin/env python3
"""Writes the quest catalogue config/tasks/<id>: the main-line quest, the
three king's quests of the war tutorial and the seventeen country-war
quests, with their chains, goals, rewards, guides, highlights and go-to
lists (the client guides of the war tutorial's quests, and the country-war
quests' way through the country check to the war map, the season window
or a country tab). Checks the count before it writes; with --check it writes nothing
and compares the committed files. Run again when the
catalogue changes."""

import os

from output import write_or_check

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "config", "tasks")
COUNT = 21

COIN, WOOD, STONE, HONOR = 2, 3, 4, 11
MAIN, KING, WAR = "【主线】", "【国王任务】", "【国战】"


def cur(code, amount):
    return "{type = 1, param = %d, value = %d}" % (code, amount)


def item(tmpl, count):
    return "{type = 4, param = %d, value = %d}" % (tmpl, count)


def per_player(name, column, value=None, selname=None):
    field = 'value = "%s"' % value if value else 'selname = "%s"' % selname
    return '{name = "%s", playerIdColumn = "%s", %s}' % (name, column, field)


TREASURE = per_player("wartreasure", "warPlayerId", value="smallNum")
LIVENESS = per_player("liveness", "livPlayerId", value="liveValue")
TITLE = per_player("warjoiner", "warPlayerId", value="workId")
FIEFS = per_player("warjoiner", "warPlayerId", selname="warplyPowerCity")
JOURNEYS = per_player("warjoiner", "warPlayerId", selname="warTaskGetReward")

# ---- go-to lists ----


def step(fields):
    return "{" + ", ".join(fields) + "}"


def box(x, y, w, h):
    return "{x = %s, y = %s, width = %s, height = %s}" % (x, y, w, h)


def pot(x, y):
    return "{x = %s, y = %s}" % (x, y)


ORIGINAL = 'AppStatic:getManager("guide.guidewarmgr"):getOriginalCity(%d)'


def marker_fn(city):
    return ('function(view)\n'
            '            local city = ' + ORIGINAL % city + '\n'
            '            local used = view.mapView and view.mapView.m_tUsedCity\n'
            '            return used and used["campaignmap.uiwarcity_" .. city]\n'
            '          end')


def camera_fn(city, army=False):
    body = ('function(view)\n'
            '            local city = ' + ORIGINAL % city + '\n'
            '            if not view.mapView then return false end\n'
            '            view.mapView:MoveCameraToCity(city, false, true)\n'
            '            local used = view.mapView.m_tUsedCity\n'
            '            local marker = used and used["campaignmap.uiwarcity_" .. city]\n')
    if army:
        body += ('            local armies = AppStatic:getManager("playerdata.playerdatamgr"):GetPlayerDataAll("warguidearmy")\n'
                 '            local here = false\n'
                 '            for _, a in pairs(armies or {}) do\n'
                 '              if a.cityId == %d then here = true end\n'
                 '            end\n'
                 '            if not here then return false end\n' % city)
    body += ('            return marker ~= nil\n'
             '          end')
    return body


def map_step(rect, touch, city, army=False):
    return step(['acPot = ' + pot(0.5, 0.5), 'rect = ' + box(*rect), 'direction = "LEFT"',
                 'touchArea = ' + box(*touch), 'sortId = 1', 'hideMask = 1',
                 'subView = ' + marker_fn(city), 'filter = ' + camera_fn(city, army)])


def client_guide(quest):
    task_step = step(['acPot = ' + pot(0.5, 0.5), 'rect = ' + box(312, 200, 105, 105), 'direction = "RIGHT"',
                      'touchArea = ' + box(332, 220, 65, 65), 'sortId = 1', 'hideMask = 1'])
    cx = -110 if quest == 50120 else -125
    city_step = step(['acPot = ' + pot(1, 0), 'rect = ' + box(cx, 0, 115, 115), 'direction = "UP"',
                      'touchArea = ' + box(cx, 0, 115, 115), 'sortId = 1', 'hideMask = 1'])
    if quest == 50120:
        war = map_step((-50, -80, 80, 80), (-50, -80, 80, 80), 3003)
    elif quest == 50130:
        war = map_step((-40, -60, 80, 80), (-20, -40, 40, 40), 3004)
    else:
        war = "{\n        " + map_step((-5, 35, 80, 80), (15, 55, 40, 40), 3005, army=True) + ",\n        " + \
              map_step((0, -80, 80, 80), (20, -60, 40, 40), 3005) + "\n      }"
    button = 1 if quest == 50140 else 5
    popup = step(['acPot = ' + pot(0.5, 0.5), 'rect = ' + box(-80, -45, 160, 90), 'direction = "LEFT"',
                  'touchArea = ' + box(-60, -25, 120, 50), 'sortId = 2', 'hideMask = 1',
                  'subView = function(view) return view.Button and view.Button[%d] end' % button])
    return ('{type = 5, mgrName = "guide.guidemgr", funcName = "AddClientGuide", param = {{\n'
            '      ["task.uitask"] = ' + task_step + ',\n'
            '      ["city.uicity"] = ' + city_step + ',\n'
            '      ["campaignmap.mapscene"] = ' + war + ',\n'
            '      ["war.uihintcitywar"] = ' + popup + ',\n'
            '    }}}')


def g1(quest):
    reopen = ', {type = 2, param = {"task.uitask"}}' if quest == 50120 else ""
    check = ('function()\n'
             '      local armies = AppStatic:getManager("playerdata.playerdatamgr"):GetPlayerDataAll("warguidearmy")\n'
             '      for _, a in pairs(armies or {}) do\n'
             '        if (a.moveEndTime or 0) > 0 or (a.status or 0) < 0 then\n'
             '          AppStatic:getManager("task.taskmgr"):DoTaskTmplGoTo({{type = 4, param = {"正在攻城，可先做其他任务", false}}'
             + reopen + '})\n'
             '          return false\n'
             '        end\n'
             '      end\n'
             '      return true\n'
             '    end')
    return "{\n    " + check + ",\n    " + client_guide(quest) + ",\n  }"


def g2():
    return "{\n    " + client_guide(50140) + ",\n  }"


def nested(scene, func, args):
    param = ", param = {%s}" % args if args else ""
    return ('{{type = 1, param = {"%s"}}, {type = 3, viewName = "%s", funcName = "%s"%s}}'
            % (scene, scene, func, param))


def through_country(lst):
    return ('{\n    function()\n'
            '      require("app.views.worldmap.ui.uimain").CheckHaveCountry(function()\n'
            '        AppStatic:getManager("task.taskmgr"):DoTaskTmplGoTo(' + lst + ')\n'
            '      end)\n'
            '    end,\n  }')


def g3(use):
    args = {"treasure": '[1] = 7, [3] = "攻下更多大城，就能建造更多领地"',
            "enemy": '[1] = 4, [2] = 5, [3] = "攻下更多大城，就能开辟更多封地"',
            "fief": '[1] = 2, [2] = 2, [3] = "攻下更多大城，就能开辟更多封地"'}[use]
    return through_country(nested("campaignmap.mapscene", "gotoCity", args))


def g4():
    return through_country(nested("campaignmap.mapscene", "openSeasonUI", None))


def g5(tab):
    return through_country(nested("war.country.uicountry", "selectTab", str(tab)))


def g6():
    return through_country(nested("war.country.uicountry", "selectTitleAndLightUp", None))


# ---- the catalogue ----

def quest(id, prev, tag, goal, sort, auto, type, param, value, reward, guide=None, goto=None, h1=False, h2=False,
          desc=True):
    return dict(id=id, prev=prev, tag=tag, goal=goal, sort=sort, auto=auto, type=type, param=param, value=value,
                reward=reward, guide=guide, goto=goto, h1=h1, h2=h2, desc=desc)


def treasure(id, prev, n, sort, honor):
    return quest(id, prev, WAR, "攻占第%s个宝箱" % "一二三四五六七"[n - 1], sort, False, 5, TREASURE, n,
                 [cur(HONOR, honor)], goto=g3("treasure"))


CATALOGUE = [
    quest(50023, 50016, MAIN, "弓箭手升到3级", 1, True, 2, '{name = "soldier", filter = {tmplId = 1102}, value = "level"}',
          3, [cur(COIN, 1000), cur(STONE, 750), cur(WOOD, 500)], guide=50023, h2=True),
    quest(50120, 50107, KING, "再攻下一座城池", 1, True, 2, '{name = "warcity", filter = {countryId = {">", 0}}}', 4,
          [cur(COIN, 1200), cur(STONE, 900), cur(WOOD, 600)], goto=g1(50120), h2=True),
    quest(50130, 50122, KING, "攻下第三座城池", 1, True, 2, '{name = "warcity", filter = {countryId = {">", 0}}}', 5,
          [cur(COIN, 1300), cur(STONE, 975), cur(WOOD, 650)], guide=50130, goto=g1(50130), h1=True, h2=True),
    quest(50140, 50133, KING, "再攻占一个宝箱", 1, True, 5, TREASURE, 2, [cur(WOOD, 1400), item(2101, 1)], goto=g2(),
          h2=True),
    quest(61102, 65004, WAR, "在国家兑换中再购买1次", 16, False, 3, "{msgType = 0x390a}", 1, [cur(STONE, 2000)],
          goto=g5(8)),
    quest(62001, 0, "", "在国家界面协助建设1次", 21, False, 3, '{msgType = 0x3e07, value = "amount"}', 1,
          [cur(COIN, 1000), cur(STONE, 1000), "{type = 8, param = 62003, value = 0}"], goto=g5(3), desc=False),
    treasure(65000, 0, 3, 2, 500),
    treasure(65001, 0, 4, 13, 500),
    treasure(65002, 65001, 5, 13, 500),
    quest(65003, 65025, WAR, "进攻敌国，赛季活跃度达到180", 2, False, 5, LIVENESS, 180, [cur(HONOR, 500)],
          goto=g3("enemy")),
    quest(65004, 61101, WAR, "进攻敌国，赛季活跃度达到240", 16, False, 5, LIVENESS, 240, [cur(HONOR, 500)],
          goto=g3("enemy")),
    treasure(65006, 65002, 6, 17, 1000),
    treasure(65007, 65006, 7, 17, 1000),
    quest(65021, 61102, WAR, "爵位提升到准男爵", 16, False, 5, TITLE, 3, [cur(HONOR, 500)], goto=g6()),
    quest(65022, 65026, WAR, "爵位提升到男爵", 16, False, 5, TITLE, 4, [cur(HONOR, 1000)], goto=g6()),
    quest(65023, 65022, WAR, "爵位提升到子爵", 16, False, 5, TITLE, 5, [cur(COIN, 2000)], goto=g6()),
    quest(65025, 65000, WAR, "开辟第三块封地", 2, False, 5, FIEFS, 3, [cur(COIN, 1000)], goto=g3("fief")),
    quest(65026, 65021, WAR, "开辟第四块封地", 16, False, 5, FIEFS, 4, [cur(COIN, 1000)], goto=g3("fief")),
    quest(65108, 65007, WAR, "完成6个赛季征程任务", 17, False, 5, JOURNEYS, 6, [cur(HONOR, 500)], goto=g4()),
    quest(65109, 65108, WAR, "完成9个赛季征程任务", 17, False, 5, JOURNEYS, 9, [cur(HONOR, 1000)], goto=g4()),
    quest(65110, 65109, WAR, "完成12个赛季征程任务", 17, False, 5, JOURNEYS, 12, [cur(HONOR, 1500)], goto=g4()),
]


def record(q):
    lines = ["{", "  id = %d," % q["id"], "  prevId = %d," % q["prev"], '  name = "%s%s",' % (q["tag"], q["goal"])]
    if q["desc"]:
        lines.append('  desc = "%s\\n%s",' % (q["tag"], q["goal"]))
    lines.append("  sort = %d," % q["sort"])
    if q["auto"]:
        lines.append("  autoComplete = true,")
    if q["guide"]:
        lines.append("  guide = %d," % q["guide"])
    lines += ["  type = %d," % q["type"], "  param = %s," % q["param"], "  value = %d," % q["value"],
              "  reward = {%s}," % ", ".join(q["reward"])]
    if q["h1"]:
        lines.append("  highlight1 = true,")
    if q["h2"]:
        lines.append("  highlight2 = true,")
    if q["goto"]:
        lines.append("  [\"goto\"] = %s," % q["goto"])
    lines.append("}")
    return "\n".join(lines) + "\n"


def outputs():
    ids = [q["id"] for q in CATALOGUE]
    if len(ids) != COUNT or len(set(ids)) != COUNT:
        raise SystemExit("the catalogue holds %d quests, %d distinct; %d expected" % (len(ids), len(set(ids)), COUNT))
    return {str(q["id"]): record(q) for q in CATALOGUE}


def main(argv):
    write_or_check(outputs(), OUT, "config/tasks", argv)


if __name__ == "__main__":
    import sys
    main(sys.argv[1:])
