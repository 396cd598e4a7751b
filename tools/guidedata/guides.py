#!/usr/bin/env python3
"""Writes the opening tutorial's guide files config/guides/<id>: the quest
claim from the world map (50004), the team top-up (50005), the building
upgrades (50009, 50010, 50011, 50013, 50030), the idle buildings (50012,
50014, 50016, 50017, 50031), the claims (50015, 50032), the build queue
(50019) and the soldier level (50023). Holes are fitted to our layouts at
the design size 1136x640 (the HUD and full screens from their corners, the
popups from their centres) and each touch area lies inside its hole by the
inset of its kind. Checks the count before it writes; with --check it writes nothing
and compares the committed files."""

import os

from output import guide_texts, write_or_check

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "config", "guides")
COUNT = 16
CENTRE, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT = (0.5, 0.5), (0, 1), (1, 1), (0, 0)


def inset(rect, left, bottom, right, top):
    x, y, w, h = rect
    return (x + left, y + bottom, w - left - right, h - bottom - top)


def usual(rect):
    return inset(rect, 20, 20, 20, 20)


def box(r):
    return "{x = %s, y = %s, width = %s, height = %s}" % r


class Spot:
    def __init__(self, anchor, rect, touch, direction):
        self.anchor, self.rect, self.touch, self.direction = anchor, rect, touch, direction


# Shared target spots, on the HUD "city.uicitymainui" (layout city_main_ui),
# the main bar's quick bar (map_main) and the soldier screens' close button.
_QUICK = (72, -215, 280, 50)                         # taskQuick, from the top-left corner
QUICK_TASK = Spot(TOP_LEFT, _QUICK, inset(_QUICK, 5, 10, 15, 0), "RIGHT")
_TASK_BUTTON = (10, -220, 60, 60)                    # btTask
QUEST_BUTTON = Spot(TOP_LEFT, _TASK_BUTTON, inset(_TASK_BUTTON, 10, 10, 10, 10), "RIGHT")
_SOLDIER = (610, 8, 84, 84)                          # the fifth quick-bar cell
SOLDIER_BUTTON = Spot(BOTTOM_LEFT, _SOLDIER, usual(_SOLDIER), "UP")
_QUEUE = (30, -310, 58, 40)                          # btHomeWork_1 stands at the left in our HUD
QUEUE_BUTTON = Spot(TOP_LEFT, _QUEUE, _QUEUE, "LEFT")
_CORNER = (-80, -65, 70, 62)                         # btClose of the soldier list and soldier view
CORNER = Spot(TOP_RIGHT, _CORNER, _CORNER, "DOWN")
# Popups and screens from their centres.
_ROW = (225, 91, 140, 105)                           # the first quest row's claim or go button
TASK_ROW = Spot(CENTRE, _ROW, usual(_ROW), "RIGHT")
TASK_ROW_50004 = Spot(CENTRE, _ROW, inset(_ROW, 20, 20, 0, 0), "RIGHT")
_TASK_CLOSE = (334, 212, 72, 72)
TASK_CLOSE = Spot(CENTRE, _TASK_CLOSE, usual(_TASK_CLOSE), "RIGHT")
_HALL_BUTTON = (135, -193, 170, 66)                  # the upgrade window's action button
HALL_BUTTON = Spot(CENTRE, _HALL_BUTTON, usual(_HALL_BUTTON), "UP")
_BUILDING = (-80, -60, 160, 140)                     # on the building view
BUILDING = Spot(CENTRE, _BUILDING, inset(_BUILDING, 20, 10, 20, 10), "LEFT")
_ABOVE_CENTRE = (-110, -20, 220, 200)                # where the flight puts building 101
ABOVE_CENTRE = Spot(CENTRE, _ABOVE_CENTRE, inset(_ABOVE_CENTRE, 20, 10, 20, 10), "LEFT")
_BUBBLE = (-45, -45, 90, 90)                         # the speed-up bubble
BUBBLE = Spot(CENTRE, _BUBBLE, inset(_BUBBLE, 15, 15, 15, 15), "LEFT")
_ADD = (230, 120, 120, 60)                           # the free slot's btAdd in the queue window
QUEUE_ADD = Spot(CENTRE, _ADD, usual(_ADD), "LEFT")
_QUEUE_CLOSE = (335, 182, 70, 56)
QUEUE_CLOSE = Spot(CENTRE, _QUEUE_CLOSE, usual(_QUEUE_CLOSE), "LEFT")
_HALL_CELL = (-80, 10, 160, 170)                     # the catalogue's first card, the castle alone atop the board
HALL_CELL = Spot(CENTRE, _HALL_CELL, usual(_HALL_CELL), "LEFT")
_ADD_SOLDIER = (-195, -268, 170, 64)                 # btnAddSoldier of the one-team prepare window
ADD_SOLDIER = Spot(CENTRE, _ADD_SOLDIER, usual(_ADD_SOLDIER), "UP")
_RACE_TAB = (-568, 140, 140, 80)                     # btTab_1 of the soldier list
RACE_TAB = Spot(CENTRE, _RACE_TAB, usual(_RACE_TAB), "RIGHT")
_CELL = (-411, -62, 159, 204)                        # the soldier list's first cell
SOLDIER_CELL = Spot(CENTRE, _CELL, usual(_CELL), "RIGHT")
_UPLV = (-503, -277, 170, 74)                        # btnUpLv of the soldier view
SOLDIER_UPLV = Spot(CENTRE, _UPLV, usual(_UPLV), "RIGHT")
_UPGRADE = (135, -222, 170, 74)                      # btUpgrade of the level-up window
UPLV_BUTTON = Spot(CENTRE, _UPGRADE, usual(_UPGRADE), "RIGHT")

WORLD_TARGET = (1200, 900)


def render_step(spot, filt=None, sub=None, hide=False, direction=None):
    fields = []
    if filt:
        fields.append("filter = " + filt)
    if sub:
        fields.append("subView = " + sub)
    fields += ["acPot = {x = %s, y = %s}" % spot.anchor, "rect = " + box(spot.rect),
               "touchArea = " + box(spot.touch), 'direction = "%s"' % (direction or spot.direction)]
    if hide:
        fields.append("hideMask = 1")
    return "{\n      " + ",\n      ".join(fields) + ",\n    }"


def steps(*rendered):
    return "{\n    " + ",\n    ".join(rendered) + ",\n  }"


# ---- filters ----

def quest(kind, q):
    expr = {"current": "row ~= nil", "absent": "row == nil", "unfinished": "row == nil or row.value ~= -1",
            "finished": "row ~= nil and row.value == -1"}[kind]
    return ('function()\n'
            '        local row = AppStatic:getManager("playerdata.playerdatamgr"):GetPlayerDataOne("task", {tmplId = %d})\n'
            '        return %s\n'
            '      end' % (q, expr))


BUILDING_VIEW = ('local entry = view.buildUi and view.buildUi[%d]\n'
                 '        local building = entry and entry.tmpl and entry.view\n')


def style(b, test):
    return ('function(view)\n        ' + BUILDING_VIEW % b +
            '        if not building then return false end\n'
            '        local style = building.collectStyle\n'
            '        return %s\n'
            '      end' % test)


def focus(b):
    return ('function(view)\n        ' + BUILDING_VIEW % b +
            '        if not building then return false end\n'
            '        return view:IsFocusToBuilding(%d, true)\n'
            '      end' % b)


def building_view(b):
    return 'function(view)\n        ' + BUILDING_VIEW % b + '        return building\n      end'


def bubble_view(b):
    return ('function(view)\n        ' + BUILDING_VIEW % b +
            '        local collect = building and building.collectView\n'
            '        return collect and collect.collectContainer\n'
            '      end')


def both(*fns):
    return "{\n      " + ",\n      ".join(fns) + ",\n    }"


VISIBLE = "{%s = {isVisible = {param = {}, value = %s}}}"

# ---- the files ----


def hall_building():
    return steps(render_step(HALL_BUTTON, VISIBLE % ("nodeNormal", "false")),
                 render_step(HALL_BUTTON, VISIBLE % ("nodeNormal", "true")))


def upgrade_guide(q, b, button_test, on_view, bubble, task_entry):
    second = render_step(BUILDING if on_view else ABOVE_CENTRE, both(focus(b), style(b, button_test)),
                         building_view(b) if on_view else None)
    city = [render_step(QUICK_TASK, quest("finished", q)), second]
    if bubble:
        city.append(render_step(BUBBLE, style(b, "style == 1"), bubble_view(b)))
    out = {"city.uicity": steps(*city), "city.uihallbuilding": hall_building()}
    if task_entry:
        out["task.uitask"] = steps(render_step(TASK_ROW))
    return out


def idle_guide(q, b, styles, more=None):
    test = " or ".join("style == %d" % s for s in styles)
    out = {"city.uicity": steps(render_step(QUICK_TASK, both(quest("current", q), style(b, test))))}
    if more:
        out.update(more)
    return out


def claim_guide(q):
    return {"city.uicity": steps(render_step(QUICK_TASK, quest("finished", q)))}


def guide_50004():
    target = ("{\n      target = {x = %d, y = %d},\n      filter = " % WORLD_TARGET) + quest("unfinished", 10002) + \
             ",\n    }"
    return {
        "worldmap.mapscene": steps(target, render_step(QUEST_BUTTON, quest("finished", 10002))),
        "task.uitask": steps(render_step(TASK_ROW_50004, "{isHaveReward = {param = {}, value = true}}"),
                             render_step(TASK_CLOSE, "{isHaveReward = {param = {}, value = false}}")),
    }


# The auto-fill's test: a stack of the selected team below its hero's limit
# with soldiers of the same kind and level at home.
TOP_UP = '''function(view)
        local data = AppStatic:getManager("playerdata.playerdatamgr")
        local team = data:GetPlayerData("team", view.selectTeamId or 0)
        if not team then return false end
        local hero = data:GetPlayerData("hero", team.heroId)
        if not hero then return false end
        local attrs = AppStatic:getManager("hero.heromanager"):GetHeroAttrs(hero.dataId, hero.tmplId, hero.star, hero.level)
        local limit = attrs and attrs.soldiers or 0
        for _, stack in pairs(data:GetPlayerDataAll("teamsoldier", {teamId = team.dataId}) or {}) do
          if stack.amount < limit and data:GetPlayerDataOne("homesoldier", {tmplId = stack.tmplId, level = stack.level}) then
            return true
          end
        end
        return false
      end'''


def guide_50005():
    return {"combat.uisingleprepare": steps(render_step(ADD_SOLDIER, TOP_UP, hide=True))}


def guide_50019():
    return {
        "city.uicity": steps(render_step(QUEUE_BUTTON, quest("current", 50019))),
        "city.uicitycdgroup": steps(render_step(QUEUE_ADD, quest("current", 50019)),
                                    render_step(QUEUE_CLOSE, quest("absent", 50019))),
        "city.uihall": steps(render_step(HALL_CELL, quest("current", 50019))),
        "city.uihallbuilding": hall_building(),
    }


def guide_50023():
    q = 50023
    tab = "{\n      " + quest("unfinished", q) + ",\n      btTab_1 = {isBright = {param = {}, value = true}},\n    }"
    return {
        "city.uicity": steps(render_step(QUICK_TASK, quest("finished", q)),
                             render_step(SOLDIER_BUTTON, quest("unfinished", q))),
        "soldier.uisoldierlist": steps(render_step(RACE_TAB, tab), render_step(SOLDIER_CELL, quest("unfinished", q)),
                                       render_step(CORNER, quest("finished", q))),
        "soldier.uisoldier": steps(render_step(SOLDIER_UPLV, quest("unfinished", q), hide=True),
                                   render_step(CORNER, quest("finished", q))),
        "soldier.uisoldieruplv": steps(render_step(UPLV_BUTTON, VISIBLE % ("btUpgrade", "true"))),
    }


FILES = {
    50004: guide_50004(),
    50005: guide_50005(),
    50009: upgrade_guide(11001, 301, "style ~= 1", True, True, True),
    50010: upgrade_guide(50010, 302, "style == 5", True, True, False),
    50011: upgrade_guide(50011, 101, "style == 5", False, True, False),
    50012: idle_guide(50012, 121, (5, 4)),
    50013: upgrade_guide(50013, 311, "style == 5", True, False, True),
    50014: idle_guide(50014, 122, (5, 4)),
    50015: claim_guide(50015),
    50016: idle_guide(50016, 106, (5,)),
    50017: idle_guide(50017, 127, (5,), {"soldier.uisoldier": steps(render_step(CORNER))}),
    50019: guide_50019(),
    50023: guide_50023(),
    50030: upgrade_guide(50030, 303, "style == 5", True, True, False),
    50031: idle_guide(50031, 123, (5, 4)),
    50032: claim_guide(50032),
}


def main(argv):
    write_or_check(guide_texts(FILES, COUNT), OUT, "config/guides", argv)


if __name__ == "__main__":
    import sys
    main(sys.argv[1:])
