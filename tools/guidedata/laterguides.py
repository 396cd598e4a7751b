#!/usr/bin/env python3
"""Writes the guide files of the war tutorial's quests (50101 to 50108), of
the season, nation and soldier quests (50109 to 50141) and of the later
home and season quests (50207 to 50228) into config/guides/<id>.

Their tests are the shared ones of the data module
"app.models.guide.guidefilters" (quest tests, the capital, markers with
their camera moves, private buildings, the roadblock, the equipment slot,
the hero pick, the second team), so no filter here repeats a lookup. Holes
on our home screens are fitted to their layouts at 1136x640; the war
screens' holes stand where those screens put the control (bottom centre,
top right, ...). Each touch area lies inside its hole by the inset of its
kind. Checks the count before it writes; with --check it writes nothing and
compares the committed files."""

import os

from guides import CENTRE, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, Spot, inset, usual, render_step, steps, both, VISIBLE
from output import guide_texts, write_or_check

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "config", "guides")
COUNT = 27
BOTTOM_RIGHT = (1, 0)
MODULE = "tests"
REQUIRE = '        local tests = require("app.models.guide.guidefilters")\n'


def fn(body, arg="view"):
    return "function(%s)\n%s        return %s\n      end" % (arg, REQUIRE if "tests." in body else "", body)


def quest(kind, q):
    return fn('%s.quest("%s", %d)' % (MODULE, kind, q), "")


def bright(tab, member=None):
    inner = "{isBright = {param = {}, value = true}}"
    return "{btTab_%d = %s}" % (tab, "{%s = %s}" % (member, inner) if member else inner)


def with_quest(kind, q, table_entry):
    return "{\n      " + quest(kind, q) + ",\n      " + table_entry + ",\n    }"


HAVE_REWARD = "{isHaveReward = {param = {}, value = true}}"
BUTTON = fn("view.Button and view.Button[%d]")
DISPATCH = fn("view.btDispatch")
CAPITAL_MARKER = fn("%s.marker(view, %s.capital(), false) ~= nil" % (MODULE, MODULE))
CAPITAL_SUB = fn("%s.marker(view, %s.capital())" % (MODULE, MODULE))
LISTED_MARKER = fn("%s.marker(view, %s.listedCapital(), true) ~= nil" % (MODULE, MODULE))
LISTED_SUB = fn("%s.marker(view, %s.listedCapital())" % (MODULE, MODULE))


def tutorial_marker(city):
    return fn("%s.marker(view, %s.tutorialCity(%d), true) ~= nil" % (MODULE, MODULE, city))


def tutorial_sub(city):
    return fn("%s.marker(view, %s.tutorialCity(%d))" % (MODULE, MODULE, city))


# The capital marker's operation view: war-city markers have none and keep
# style 0, so these steps never show.
OPT_STYLE = ('function(view)\n' + REQUIRE +
             '        local marker = %s.marker(view, %s.capital())\n'
             '        return marker ~= nil and marker.style == 1\n'
             '      end' % (MODULE, MODULE))


def opt_button(n):
    return ('function(view)\n' + REQUIRE +
            '        local marker = %s.marker(view, %s.capital())\n'
            '        local opt = marker and marker.optView\n'
            '        return opt and opt.btOpt and opt.btOpt[%d]\n'
            '      end' % (MODULE, MODULE, n))


def take_key(n):
    return ('function(view)\n'
            '        local keys = view.tabView and view.tabView.showTakeKey\n'
            '        return keys ~= nil and keys[%d] ~= nil\n'
            '      end' % n)


BATTLE_IDLE = fn("%s.tutorialBattleIdle()" % MODULE, "")


def team(state):
    return fn('%s.secondTeam("%s")' % (MODULE, state), "")


HERO_PICK = "{\n      " + fn("%s.heroPick(view)" % MODULE) + ",\n    }"
EQUIP_SLOT = fn("%s.equipSlot(view)" % MODULE)
ROADBLOCK = fn("%s.roadblock(view) ~= nil" % MODULE)
ROADBLOCK_SUB = fn("%s.roadblock(view)" % MODULE)
COIN, SILVER = 2, 13


def building(cy, default_level):
    extra = ", %d" % default_level if default_level else ""
    return fn("%s.privateBuilding(view, %d%s)" % (MODULE, cy, extra))


# ---- spots ----
# The main bar's quick bar (map_main): cells 90 apart from the fifth at 610.
def quick_bar(n, touch=None):
    r = (610 - (5 - n) * 90, 8, 84, 84)
    return Spot(BOTTOM_LEFT, r, touch or usual(r), "UP")


_TASK_BUTTON = (0, -230, 80, 80)                     # btTask of city_main_ui, from the top-left corner
QUEST_BUTTON = Spot(TOP_LEFT, _TASK_BUTTON, inset(_TASK_BUTTON, 10, 10, 10, 10), "RIGHT")
_QUICK = (72, -215, 280, 50)                         # taskQuick
QUICK_TASK = Spot(TOP_LEFT, _QUICK, inset(_QUICK, 5, 10, 15, 0), "RIGHT")
_SOLDIER_CLOSE = (-80, -65, 70, 62)                  # btClose of the soldier list and soldier view
SOLDIER_CLOSE = Spot(TOP_RIGHT, _SOLDIER_CLOSE, _SOLDIER_CLOSE, "DOWN")
_RACE_TAB = (-568, 140, 140, 80)
RACE_TAB = Spot(CENTRE, _RACE_TAB, usual(_RACE_TAB), "RIGHT")


def soldier_cell(column):
    r = (-411 + column * 159, -62, 159, 204)         # the soldier list's cells
    return Spot(CENTRE, r, usual(r), "RIGHT")


_UPLV = (-503, -277, 170, 74)                        # btnUpLv of the soldier view
SOLDIER_UPLV = Spot(CENTRE, _UPLV, usual(_UPLV), "RIGHT")
_UPSTAR = (-323, -277, 170, 74)                      # btnUpStar beside it
SOLDIER_UPSTAR = Spot(CENTRE, _UPSTAR, usual(_UPSTAR), "RIGHT")
_UPGRADE = (135, -222, 170, 74)                      # btUpgrade of the level-up and star-up windows
UPGRADE_BUTTON = Spot(CENTRE, _UPGRADE, usual(_UPGRADE), "RIGHT")
_ROW = (225, 91, 140, 105)                           # the quest window's first row's claim button
TASK_ROW = Spot(CENTRE, _ROW, usual(_ROW), "RIGHT")


def centre(r, direction):
    return Spot(CENTRE, r, usual(r), direction)


# The war map (campaign map_main, map HUD): markers, the season button, the
# liveness bar of city_main_ui and the leave buttons at the bottom right.
MARKER = centre((-60, -60, 120, 120), "LEFT")
MARKER_50102 = Spot(CENTRE, (-60, -60, 120, 120), (-70, -55, 140, 110), "LEFT")
_MID = (-90, -70, 180, 160)                          # a building site brought to the screen centre
SITE_50103 = Spot(CENTRE, _MID, inset(_MID, 30, 20, 30, 20), "LEFT")
SITE = centre(_MID, "LEFT")
SEASON_BUTTON = centre((470, 12, 96, 96), "RIGHT")     # btSeason of the war map (map_main)
LIVENESS_BAR = centre((-568, 240, 220, 64), "RIGHT")
WAR_BUTTON = centre((390, -312, 100, 100), "UP")      # btnTransfer of the main bar
_CORNER_BR = (-150, 0, 150, 100)
CORNER_BOTTOM_RIGHT = Spot(BOTTOM_RIGHT, _CORNER_BR, usual(_CORNER_BR), "LEFT")
# Popups and war screens from their centres.
POPUP_BUTTON = centre((-80, -50, 160, 100), "LEFT")   # a war-city popup button (sub view)
DISPATCH_BUTTON = centre((-90, -45, 180, 90), "LEFT")  # btDispatch (sub view)
BATTLE_BOTTOM = centre((-100, -320, 200, 100), "LEFT")  # the battle button centred at the bottom
FIEF_BUTTON = centre((-110, -250, 220, 90), "RIGHT")  # btBePower at the bottom centre
POPUP_CLOSE = centre((260, 180, 100, 100), "DOWN")     # a war popup's btClose at the top right
PANEL_BUILD = centre((120, -250, 220, 90), "RIGHT")   # btUpgrade at the lower right
LORD_FIGHT = centre((120, -250, 220, 90), "RIGHT")    # btnCombat of the lord challenge
# The season window (nation_season), from the centre of its box: the tab
# column at the left, the chests page's keys along its bar and its chests
# below, the close at the top right.
SEASON_TAB_3 = centre((-465, 4, 150, 72), "RIGHT")
SEASON_TAB_2 = centre((-465, 79, 150, 72), "RIGHT")


def season_key(n):
    return centre((-222 + (n - 1) * 78, 57, 100, 96), "RIGHT")


SEASON_CHEST = centre((-265, -290, 180, 110), "RIGHT")
SEASON_TASK = centre((40, -60, 300, 120), "RIGHT")
SEASON_CLOSE = centre((400, 227, 80, 80), "DOWN")
NATION_TAB_4 = centre((-568, -40, 170, 90), "RIGHT")
NATION_LOWER_RIGHT = centre((300, -300, 220, 90), "RIGHT")
NATION_SHOP_SPOT = centre((-360, 60, 220, 180), "RIGHT")
# Home screens, fitted to their layouts.
HERO_TAB_2 = centre((-568, 30, 130, 120), "RIGHT")      # btTab_2 of hero_list
EXCHANGE_SPOT = centre((-260, -60, 240, 180), "RIGHT")  # the exchange page's first cell
TRAIN_SLOT = centre((-185, -320, 130, 82), "RIGHT")     # btTrain of the first lyTrain
HERO_CARD = centre((-390, -40, 200, 240), "RIGHT")      # a hero card of the heroes page
TRAIN_CELL_2 = centre((-397, -270, 150, 170), "RIGHT")  # the second cell of the training strip
TRAIN_BUTTON = centre((212, 10, 240, 100), "DOWN")      # btTrain of lyTrain
CRASH_BUTTON = centre((167, -38, 190, 96), "DOWN")      # btCrash of lyTraining
TRAIN_CLOSE = centre((478, 240, 90, 80), "RIGHT")       # btClose at the upper right
CRASH_POPUP_BUTTON = centre((-100, -163, 200, 96), "UP")  # btCrash of the burst popup
CRASH_POPUP_CLOSE = centre((113, 50, 90, 90), "DOWN")     # its btClose, from the popup box's centre
TROOPS_TAB_2 = centre((-568, 48, 165, 104), "RIGHT")    # btTab_2 of troops
TROOPS_HERO = centre((-343, 92, 120, 120), "DOWN")      # the page's empty hero portrait
_TROOPS_CLOSE = (-90, -75, 80, 70)                      # btClose of troops, from the top-right corner
TROOPS_CLOSE = Spot(TOP_RIGHT, _TROOPS_CLOSE, _TROOPS_CLOSE, "DOWN")
TROOPS_AUTO = centre((332, -295, 180, 94), "RIGHT")     # btnOpt_2 of the page, "自动上阵"; the hand stays on screen
CREATE_FIRST_HERO = centre((-547, -238, 150, 170), "UP")  # the create window's first hero cell
CREATE_SURE = centre((130, -300, 220, 90), "DOWN")      # btSure
TAVERN_SPOT = centre((-380, -180, 240, 310), "UP")      # the first draw (btBuy_1) at the lower left
_TAVERN_CLOSE = (-78, -70, 70, 70)                      # btClose, from the top-right corner
TAVERN_CLOSE = Spot(TOP_RIGHT, _TAVERN_CLOSE, _TAVERN_CLOSE, "DOWN")
EQUIP_SLOT_SPOT = centre((-60, -60, 120, 120), "DOWN")  # on the slot (sub view)

# ---- the files ----


def guide_50101():
    q = 50101
    return {
        "campaignmap.mapscene": steps(render_step(MARKER, CAPITAL_MARKER, CAPITAL_SUB)),
        "war.uihintcitywar": steps(render_step(POPUP_BUTTON, quest("current", q), BUTTON % 5)),
        "war.uiwarbattleguide": steps(render_step(BATTLE_BOTTOM, both(quest("current", q), BATTLE_IDLE)),
                                      render_step(CORNER_BOTTOM_RIGHT, quest("absent", q))),
        "war.uiwardispatchteamguide": steps(render_step(DISPATCH_BUTTON, None, DISPATCH)),
    }


def guide_50102():
    q = 50102
    return {
        "campaignmap.mapscene": steps(render_step(MARKER_50102, CAPITAL_MARKER, CAPITAL_SUB)),
        "war.uihintcitywar": steps(render_step(POPUP_BUTTON, quest("current", q), BUTTON % 2)),
        "campaignmap.uiwarcitypower": steps(render_step(FIEF_BUTTON, quest("current", q)),
                                            render_step(POPUP_CLOSE, quest("absent", q))),
        "campaignmap.uiwarcitybepower": render_step(LORD_FIGHT, quest("current", q)),
    }


def guide_50103():
    q = 50103
    return {
        "campaignmap.mapscene": render_step(SITE_50103, building(COIN, 1)),
        "campaignmap.uiwarcitypersonalbuilding": steps(render_step(PANEL_BUILD, quest("current", q)),
                                                       render_step(POPUP_CLOSE, quest("absent", q))),
    }


def tutorial_city_battle(q, popup_button):
    return {
        "campaignmap.mapscene": render_step(MARKER, tutorial_marker(3002), tutorial_sub(3002)),
        "war.uihintcitywar": steps(render_step(POPUP_BUTTON, quest("current", q), BUTTON % popup_button)),
    }


def guide_50104():
    q = 50104
    out = tutorial_city_battle(q, 5)
    out["war.uiwardispatchteam"] = steps(render_step(DISPATCH_BUTTON, None, DISPATCH))
    out["war.uiwarbattlebefore"] = steps(render_step(BATTLE_BOTTOM, quest("unfinished", q)),
                                         render_step(CORNER_BOTTOM_RIGHT, quest("finished", q)))
    return out


def guide_50105():
    q = 50105
    return {
        "campaignmap.mapscene": steps(render_step(quick_bar(4), quest("unfinished", q)),
                                      render_step(QUEST_BUTTON, quest("finished", q))),
        "hero.uiherolist": steps(render_step(HERO_TAB_2, bright(2)), render_step(EXCHANGE_SPOT, quest("current", q))),
        "task.uitask": render_step(TASK_ROW, HAVE_REWARD, hide=True),
    }


def guide_50106():
    q = 50106
    root = steps(render_step(quick_bar(7), quest("unfinished", q)), render_step(QUEST_BUTTON, quest("finished", q)))
    return {
        "campaignmap.mapscene": root,
        "worldmap.mapscene": root,
        "task.uitask": render_step(TASK_ROW, HAVE_REWARD, hide=True),
        "team.uiteam": steps(render_step(TROOPS_TAB_2, bright(2)), render_step(TROOPS_HERO, team("none")),
                             render_step(TROOPS_AUTO, team("empty"))),
        "team.uiteamcreate": steps(render_step(CREATE_FIRST_HERO, VISIBLE % ("nodeHeroInfo", "false")),
                                   render_step(CREATE_SURE, VISIBLE % ("nodeHeroInfo", "true"))),
    }


# The hero training with its burst and the second team, shared by the war
# tutorial's training quest and the later one.
def training_and_second_team(q):
    return {
        "hero.uiherolist": render_step(TRAIN_SLOT, quest("unfinished", q), hide=True),
        "hero.uiherotrain": steps(render_step(TRAIN_CELL_2, HERO_PICK, hide=True),
                                  render_step(TRAIN_BUTTON, VISIBLE % ("lyTrain", "true"), hide=True),
                                  render_step(CRASH_BUTTON, VISIBLE % ("lyTraining", "true"), hide=True),
                                  render_step(TRAIN_CLOSE, quest("finished", q), hide=True)),
        "hero.uiherotraincrash": steps(render_step(CRASH_POPUP_BUTTON, quest("unfinished", q), hide=True),
                                       render_step(CRASH_POPUP_CLOSE, quest("finished", q), hide=True)),
        "team.uiteam": steps(render_step(TROOPS_TAB_2, bright(2)), render_step(TROOPS_HERO, team("none")),
                             render_step(TROOPS_CLOSE, team("manned")), render_step(TROOPS_AUTO, team("empty"))),
    }


def guide_50107():
    q = 50107
    root = render_step(quick_bar(4), quest("unfinished", q), hide=True)
    out = {
        "campaignmap.mapscene": root,
        "worldmap.mapscene": root,
    }
    out.update(training_and_second_team(q))
    return out


def guide_50108():
    out = tutorial_city_battle(50108, 7)
    return {"war.uihintcitywar": out["war.uihintcitywar"], "campaignmap.mapscene": out["campaignmap.mapscene"]}


def liveness_guide(q, key):
    return {
        "worldmap.mapscene": render_step(WAR_BUTTON, quest("current", q)),
        "campaignmap.mapscene": render_step(LIVENESS_BAR, quest("current", q), hide=True),
        "war.season.uiseason": steps(render_step(SEASON_TAB_3, bright(3), hide=True),
                                     render_step(season_key(key), take_key(key), hide=True),
                                     render_step(SEASON_CHEST, quest("current", q), hide=True),
                                     render_step(SEASON_CLOSE, quest("absent", q), hide=True)),
    }


def with_sort(rendered, n):
    return rendered[:-len(",\n    }")] + ",\n      sortId = %d,\n    }" % n


def guide_50112():
    q = 50112
    root = with_sort(render_step(quick_bar(1), quest("current", q)), 1)
    return {
        "worldmap.mapscene": root,
        "city.uicity": root,
        "campaignmap.mapscene": root,
        "war.country.uicountry": steps(with_sort(render_step(NATION_TAB_4, with_quest("current", q, bright(4, "bt")[1:-1])), 2),
                                       with_sort(render_step(NATION_LOWER_RIGHT, quest("current", q)), 3)),
    }


# 50113 and 50114 find the marker by the listed capital with a scrolled
# camera and lead through the popup; 50216 and 50217 jump to the homeCity
# and have no popup entry.
def capital_guide(q, popup_button, panel, listed):
    marker, sub = (LISTED_MARKER, LISTED_SUB) if listed else (CAPITAL_MARKER, CAPITAL_SUB)
    out = {"campaignmap.mapscene": steps(render_step(MARKER, OPT_STYLE, opt_button(popup_button)),
                                         render_step(MARKER, marker, sub))}
    if listed:
        out["war.uihintcitywar"] = steps(render_step(POPUP_BUTTON, quest("current", q), BUTTON % popup_button))
    out.update(panel)
    return out


def building_panel(q):
    return {"campaignmap.uiwarcitybuilding": steps(render_step(PANEL_BUILD, quest("current", q)),
                                                   render_step(POPUP_CLOSE, quest("absent", q)))}


def fief_panel(q):
    return {"campaignmap.uiwarcitypower": steps(render_step(FIEF_BUTTON, quest("current", q)),
                                                render_step(POPUP_CLOSE, quest("absent", q))),
            "campaignmap.uiwarcitybepower": render_step(LORD_FIGHT, quest("current", q))}


def guide_50115():
    q = 50115
    return {
        "campaignmap.mapscene": render_step(MARKER, tutorial_marker(3003), tutorial_sub(3003)),
        "war.uihintcitywar": steps(render_step(POPUP_BUTTON, quest("current", q), BUTTON % 5)),
        "war.uiwardispatchteam": steps(render_step(DISPATCH_BUTTON, None, DISPATCH)),
        "war.uiwarbattlebefore": steps(render_step(BATTLE_BOTTOM, quest("unfinished", q)),
                                       render_step(CORNER_BOTTOM_RIGHT, quest("finished", q))),
    }


def soldier_guide(q, city, card_column, hide_uplv):
    root = steps(render_step(QUICK_TASK, quest("finished", q)), render_step(quick_bar(5), quest("unfinished", q)))
    out = {"campaignmap.mapscene": root}
    if city:
        out["city.uicity"] = root
    out["soldier.uisoldierlist"] = steps(render_step(RACE_TAB, with_quest("unfinished", q, bright(1)[1:-1])),
                                         render_step(soldier_cell(card_column), quest("unfinished", q)),
                                         render_step(SOLDIER_CLOSE, quest("finished", q)))
    out["soldier.uisoldier"] = steps(render_step(SOLDIER_UPLV, quest("unfinished", q), hide=hide_uplv),
                                     render_step(SOLDIER_CLOSE, quest("finished", q)))
    out["soldier.uisoldieruplv"] = render_step(UPGRADE_BUTTON, VISIBLE % ("btUpgrade", "true"))
    return out


def guide_50207():
    q = 50207
    return {"tavern.uitavern": steps(render_step(TAVERN_SPOT, quest("unfinished", q)),
                                     render_step(TAVERN_CLOSE, quest("finished", q)))}


def guide_50211():
    q = 50211
    return {
        "war.uiwarbattleguide": steps(render_step(CORNER_BOTTOM_RIGHT, quest("unfinished", q))),
        "campaignmap.mapscene": steps(render_step(quick_bar(1), quest("unfinished", q)),
                                      render_step(CORNER_BOTTOM_RIGHT, quest("finished", q))),
        "war.country.uicountry": steps(render_step(NATION_TAB_4, bright(4, "bt")),
                                       render_step(NATION_SHOP_SPOT, quest("unfinished", q))),
        "worldmap.mapscene": render_step(QUEST_BUTTON, quest("finished", q)),
        "task.uitask": render_step(TASK_ROW, HAVE_REWARD, hide=True),
    }


def guide_50212():
    q = 50212
    return {
        "war.uiwarbattlebefore": steps(render_step(BATTLE_BOTTOM, quest("unfinished", q)),
                                       render_step(CORNER_BOTTOM_RIGHT, quest("finished", q))),
        "war.uiwardispatchteam": steps(render_step(DISPATCH_BUTTON, None, DISPATCH)),
        "campaignmap.mapscene": render_step(MARKER, ROADBLOCK, ROADBLOCK_SUB),
    }


def guide_50213():
    q = 50213
    return {
        "campaignmap.mapscene": steps(render_step(quick_bar(4), quest("unfinished", q)),
                                      render_step(QUEST_BUTTON, quest("finished", q))),
        "hero.uiherolist": steps(render_step(HERO_TAB_2, bright(2)), render_step(EXCHANGE_SPOT, quest("current", q))),
        "task.uitask": render_step(TASK_ROW, HAVE_REWARD, hide=True),
    }


def guide_50215():
    q = 50215
    out = {"campaignmap.mapscene": render_step(quick_bar(4), quest("unfinished", q), hide=True)}
    out.update(training_and_second_team(q))
    return out


def guide_50218():
    q = 50218
    return {
        "campaignmap.mapscene": render_step(SEASON_BUTTON, quest("current", q)),
        "war.season.uiseason": steps(render_step(SEASON_TAB_2, bright(2)), render_step(SEASON_TASK, quest("current", q)),
                                     render_step(SEASON_CLOSE, quest("absent", q))),
    }


def guide_50219():
    q = 50219
    return {
        "campaignmap.mapscene": render_step(SITE, building(SILVER, None)),
        "campaignmap.uiwarcitypersonalbuilding": steps(render_step(PANEL_BUILD, quest("current", q)),
                                                       render_step(POPUP_CLOSE, quest("absent", q))),
    }


def guide_50223():
    q = 50223
    return {
        "worldmap.mapscene": render_step(quick_bar(5), quest("underway", q)),
        "soldier.uisoldierlist": steps(render_step(RACE_TAB, with_quest("unfinished", q, bright(1)[1:-1]), hide=True),
                                       render_step(soldier_cell(3), quest("underway", q), hide=True)),
        "soldier.uisoldier": render_step(SOLDIER_UPSTAR, quest("underway", q), hide=True),
        "soldier.uisoldierupstar": render_step(UPGRADE_BUTTON, quest("underway", q), hide=True),
    }


def guide_50228():
    q = 50228
    return {
        "worldmap.mapscene": render_step(quick_bar(4), quest("unfinished", q), hide=True),
        "hero.uiherolist": render_step(HERO_CARD, quest("unfinished", q), hide=True),
        "hero.uihero": render_step(EQUIP_SLOT_SPOT, quest("unfinished", q), EQUIP_SLOT, hide=True),
    }


FILES = {
    50101: guide_50101(),
    50102: guide_50102(),
    50103: guide_50103(),
    50104: guide_50104(),
    50105: guide_50105(),
    50106: guide_50106(),
    50107: guide_50107(),
    50108: guide_50108(),
    50109: liveness_guide(50109, 1),
    50112: guide_50112(),
    50113: capital_guide(50113, 3, building_panel(50113), True),
    50114: capital_guide(50114, 2, fief_panel(50114), True),
    50115: guide_50115(),
    50122: soldier_guide(50122, True, 2, False),
    50131: liveness_guide(50131, 2),
    50141: soldier_guide(50141, False, 0, True),
    50207: guide_50207(),
    50211: guide_50211(),
    50212: guide_50212(),
    50213: guide_50213(),
    50215: guide_50215(),
    50216: capital_guide(50216, 3, building_panel(50216), False),
    50217: capital_guide(50217, 2, fief_panel(50217), False),
    50218: guide_50218(),
    50219: guide_50219(),
    50223: guide_50223(),
    50228: guide_50228(),
}


def main(argv):
    write_or_check(guide_texts(FILES, COUNT), OUT, "config/guides", argv)


if __name__ == "__main__":
    import sys
    main(sys.argv[1:])
