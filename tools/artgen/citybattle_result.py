#!/usr/bin/env python3
"""Writes the city battle's layouts and stand-in skeletons (ui/warwall,
ui/warwallflag, ui/warblast, ui/warcritblast, ui/warbadblast, ui/warcrit, ui/wargather,
war/stonethrow, effect/warteamappear with the animations the screens play),
the field's ground tiles combat/map/background/1006.jpg and 1007.jpg. The layouts:
the result dialog
res/ui/campaign_battle/campaign_result.json with its pages
campaign_result_join and campaign_result_notjoin, and the contribution
rankings campaign_main_ranking (a city battle) and
campaign_main_ranking_die (a capital battle) with their rows, and the
capital reward table campaign_main_ranking_city with its row, and the
wall's durability float campaign_main_durable (timeline "keepWin"), the
battle HUD campaign_main_ui and the team sprites campaign_main_node and
campaign_main_nodedef (timeline "keepWin").
The files are committed; this runs again only when the layouts change."""

import json
import os

from combat_field import ground
from combat_hud import fade, grow, pulse, skeleton
from jpegfile import write_jpeg

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "ui", "campaign_battle")
SLOTS_RESULT = 4
SLOTS_RANK = 3


def node(kind, name, pos=(0, 0), **extra):
    n = {"type": kind, "name": name, "position": list(pos)}
    n.update(extra)
    return n


def panel(name, pos, size, colour=(20, 24, 34), opacity=255, **extra):
    return node("Layout", name, pos, size=list(size), backgroundColourType="solid", backgroundColour=list(colour),
                backgroundOpacity=opacity, **extra)


def text(name, pos, value, size=20, colour=(240, 236, 220), anchor=(0.5, 0.5), **extra):
    return node("Text", name, pos, text=value, fontSize=size, textColour=list(colour), anchor=list(anchor), **extra)


def button(name, pos, title, size=(160, 52), colour=(90, 96, 110)):
    return node("Button", name, pos, anchor=[0.5, 0.5], size=list(size), ignoreContentSize=False, title=title,
                titleFontSize=22, children=[panel("plate", (0, 0), size, colour, 255, zOrder=-1)])


def slot(name, pos, quality="#imgQuality", amount_y=-34):
    return node("Node", name, pos, children=[
        node("ImageView", quality, anchor=[0.5, 0.5], image="ui/soldier/frame.png", size=[52, 52], scale9=True,
             capInsets=[4, 4, 16, 16], ignoreContentSize=False),
        node("Node", "#ndIcon", scale=0.7),
        text("#lbAmt", (0, amount_y), "", 16),
    ])


def write(name, size, children, timeline=None):
    doc = {"version": 1, "size": list(size), "root": node("Node", name, children=children)}
    if timeline:
        doc["timeline"] = timeline
    with open(os.path.join(RES, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    os.makedirs(RES, exist_ok=True)
    # The dialog stands centred on its own origin, 640 x 440.
    write("campaign_result", (640, 440), [
        panel("#lyTouch", (-320, -220), (640, 440), touchEnabled=True),
        panel("title", (-320, 160), (640, 60), (60, 48, 30), 255),
        text("#lbCityName", (0, 190), "{1}之战", 28, (255, 214, 60)),
        text("winner", (-150, 120), "占领国", 20, (200, 200, 200)),
        node("Node", "#ndFlag", (-60, 120)),
        text("#lbWinCountryName", (0, 120), "{1}", 22, (255, 255, 255), (0, 0.5)),
        node("Node", "#ndStatusView", (0, -10)),
        button("#btDevoteRank", (130, -180), "贡献排行", colour=(60, 110, 70)),
        button("#btClose", (-130, -180), "关闭"),
    ])
    slots = [slot("#lyRwd_%d" % (i + 1), (-165 + 110 * i, -50)) for i in range(SLOTS_RESULT)]
    write("campaign_result_join", (600, 240), [
        text("#lbSelfWin", (-140, 60), "胜利场次：{1}", 22, (255, 255, 255)),
        text("#lbDevoteRank", (140, 60), "贡献排名：{1}", 22, (255, 214, 60)),
        text("rewards", (0, 10), "本次城战奖励", 18, (200, 200, 200)),
    ] + slots)
    write("campaign_result_notjoin", (600, 240), [
        text("#lbDevoteRank", (0, 40), "本国已占领此城", 24, (255, 214, 60)),
        text("lbNotice", (0, -20), "你没有参与本次城战，没有奖励", 20, (220, 220, 220)),
    ])
    ranking("campaign_main_ranking", "城战贡献排行")
    ranking("campaign_main_ranking_die", "灭国贡献排行")
    ranking("campaign_main_ranking_city", "灭国排名奖励", table=True)
    ranking_row("campaign_main_ranking_node", "#imgQuality")
    ranking_row("campaign_main_ranking_die_node", "#itemQuality")
    reward_row("campaign_main_ranking_city_node")
    durable()
    battle_ui()
    team_node("campaign_main_node", 1)
    team_node("campaign_main_nodedef", -1)
    field()
    side_rank("campaign_main_rankright", 1)
    side_rank("campaign_main_rankleft", -1)
    write("campaign_main_rank_node", (156, 56), [
        panel("bg", (2, 2), (152, 52), (40, 46, 62), 255),
        text("#teamIndex", (16, 28), "", 18, (255, 214, 60)),
        text("#lbName", (30, 38), "", 16, anchor=(0, 0.5)),
        text("#lbHeroName", (30, 16), "", 14, (200, 200, 200), anchor=(0, 0.5)),
    ])
    skeletons()
    # The field's ground: outside the wall and inside it, 1024 wide tiles.
    tiles = os.path.join(RES, "..", "..", "combat", "map", "background")
    write_jpeg(os.path.join(tiles, "1006.jpg"), 1024, 640, ground((92, 120, 70)))
    write_jpeg(os.path.join(tiles, "1007.jpg"), 1024, 640, ground((120, 110, 96)))


def ranking(name, title, table=False):
    heads = [text("hRank", (-290, 180), "排名", 18, (200, 200, 200)),
             text("hReward", (60 if table else 170, 180), "奖励", 18, (200, 200, 200))]
    if not table:
        heads += [text("hName", (-170, 180), "名字", 18, (200, 200, 200)),
                  text("hDevote", (-40, 180), "贡献", 18, (200, 200, 200))]
    write(name, (720, 520), [
        panel("#lyTouch", (-360, -260), (720, 520), touchEnabled=True),
        panel("title", (-360, 200), (720, 60), (60, 48, 30), 255),
        text("lbTitle", (0, 230), title, 28, (255, 214, 60)),
    ] + heads + [
        panel("#lyList", (-350, -200), (700, 364), (14, 16, 24), 255),
        button("#btClose", (0, -232), "关闭", (140, 44)),
    ])


def ranking_row(name, quality):
    row_slots = [slot("#lyRwd_%d" % (i + 1), (480 + 80 * i, 27), quality, amount_y=-14) for i in range(SLOTS_RANK)]
    for s in row_slots:
        s["scale"] = 0.8
    write(name, (700, 54), [
        panel("#imgBg", (2, 2), (696, 50), (110, 118, 140), 255),
        text("#lbRank", (60, 27), "", 22),
        text("#lbName", (180, 27), "", 20),
        text("#lbDevote", (310, 27), "", 20, (255, 214, 60)),
    ] + row_slots)


def reward_row(name):
    row_slots = [slot("#lyRwd_%d" % (i + 1), (300 + 90 * i, 29), "#itemQuality", amount_y=-14) for i in range(4)]
    for s in row_slots:
        s["scale"] = 0.8
    write(name, (700, 58), [
        panel("bg", (2, 2), (696, 54), (40, 46, 62), 255),
        text("#lbRank", (60, 29), "第{1}名", 22),
    ] + row_slots)

def durable():
    # A loss and its contribution rise over the wall and fade, 1 s.
    write("campaign_main_durable", (200, 80), [
        node("Node", "#ndFloat", visible=False, children=[
            text("#lbdurtext", (0, 16), "", 26, (255, 80, 60)),
            text("#lbdevotetext", (0, -14), "", 20, (120, 230, 120)),
        ]),
    ], {
        "frameRate": 60, "duration": 60,
        "animations": [{"name": "keepWin", "start": 0, "end": 60}],
        "tracks": [
            {"node": "#ndFloat", "property": "visible",
             "keys": [{"frame": 0, "value": True}, {"frame": 60, "value": False}]},
            {"node": "#ndFloat", "property": "position",
             "keys": [{"frame": 0, "value": [0, 0], "ease": "quadOut"}, {"frame": 60, "value": [0, 50]}]},
            {"node": "#ndFloat", "property": "opacity",
             "keys": [{"frame": 0, "value": 255}, {"frame": 40, "value": 255}, {"frame": 60, "value": 0}]},
        ],
    })


# A strip row's parts: the field's HUD names them apart from the scene
# after the gate.
HUD_STRIP = {"head": "#ndHead", "status": "#imgStatus", "tired": "#lyTired", "bar": "#pgTired"}
GATE_STRIP = {"head": "#nodeIcon", "status": "#imgTimeStatus", "tired": "#bgTired", "bar": "#tiredBar"}


def battle_ui():
    write("campaign_main_ui", (1136, 640), hud_bars(HUD_STRIP))


def hud_bars(strip):
    # The HUD lies at the screen centre: the top bar's origin is the top
    # edge, the bottom bar's the bottom edge.
    # Icon and flag on the outside, the name (up to "{1}等{2}个国家", eight
    # characters) clear of them towards the middle.
    side = lambda tag, x, sign: [
        node("Node", "#ndIcon" + tag, (x - sign * 60, -40), scale=0.6),
        node("Node", "#ndFlag" + tag, (x - sign * 5, -40), scale=0.6),
        text("#lbCountryName" + tag, (x + sign * 130, -30), "", 22, (255, 255, 255), (0.5, 0.5)),
        text("#lbArmyAmt" + tag, (x + sign * 130, -56), "部队：{1}", 18, (220, 220, 220)),
    ]
    top = node("Node", "#ndTop", (0, 320), children=[
        panel("bar", (-568, -80), (1136, 80), (20, 24, 34), 200),
        button("#btClose", (-520, -40), "返回", (90, 48)),
        text("vs", (0, -40), "VS", 30, (255, 214, 60)),
    ] + side("Atk", -380, 1) + side("Def", 380, -1) + [
        node("Node", "#ndCityBuff_%d" % i, (-60 + 40 * i, -100), children=[
            panel("mark", (-16, -16), (32, 32), (80, 60, 140), 255),
            text("t", (0, 0), "B%d" % i, 16)]) for i in range(1, 4)
    ] + [
        node("Node", "#ndCityStatus_%d" % i, (80 + 40 * (i - 1), -100), children=[
            panel("mark", (-16, -16), (32, 32), (140, 60, 60), 255),
            text("t", (0, 0), "S%d" % (i - 1), 16)]) for i in range(1, 4)
    ] + [
        node("Node", "#lbHoly", (0, -178), children=[
            text("label", (-150, 0), "圣佑积分", 18, (255, 214, 60)),
            text("#lbHolyScore", (-60, 0), "{1}", 18),
            text("rankLabel", (20, 0), "排名", 18, (255, 214, 60)),
            text("#lbHolyRank", (80, 0), "{1}", 18),
            button("#btHintHoly", (140, 0), "?", (36, 32)),
            button("#btHolyReward", (200, 0), "奖励", (64, 32)),
        ]),
    ])
    rows = []
    for i in range(1, 6):
        rows.append(node("Node", "#team_%d" % i, (-520 + 96 * (i - 1), 60), children=[
            panel("slot", (-44, -48), (88, 96), (30, 34, 48), 220),
            node("Node", strip["head"], (0, 10)),
            node("Node", strip["status"], (0, -22), children=[panel("plate", (-40, -11), (80, 22), (60, 40, 20), 255)]),
            text("#lbStatus", (0, -22), "", 16, (255, 214, 60)),
            node("Node", "#lyTime", (0, -40), children=[text("#lbTime", (0, 0), "{1}", 14)]),
            node("Node", strip["tired"], (0, 42), children=[
                node("LoadingBar", strip["bar"], (0, 0), size=[76, 10]),
                text("#lbTired", (0, 0), "疲劳{1}", 14),
            ]),
        ]))
    bottom = node("Node", "#ndBottom", (0, -320), children=[
        panel("bar", (-568, 0), (1136, 130), (20, 24, 34), 200),
    ] + rows + [
        button("#btAtk", (420, 80), "进攻", (140, 52), (150, 50, 40)),
        button("#btDef", (420, 80), "防守", (140, 52), (40, 80, 150)),
        node("Node", "#ndDevote", (150, 30), children=[
            text("#lbDevote", (0, 70), "贡献：{1}", 18, (255, 214, 60)),
            text("#lbDevoteRank", (0, 44), "排名：{1}", 18),
            button("#btDevoteRank", (0, 10), "排行", (90, 36)),
        ]),
        button("#btDevoteReward", (260, 40), "贡献奖励", (110, 36)),
    ])
    return [top, bottom]


def team_node(name, side):
    children, timeline = team_node_parts(side)
    write(name, (160, 160), children, timeline)


def team_node_parts(side):
    # A team stands on its origin: the hero in front, three soldier slots
    # behind it, the labels above; the defender's art faces the other way
    # and brings no catapult.
    back = -side
    soldiers = [node("Node", "#ndSoldier_%d" % i, (back * (40 + 26 * (i % 2)), -10 + 22 * (i - 2)), scale=0.8)
                for i in range(1, 4)]
    children = [
        panel("#lyBg", (-60, -40), (120, 120), (0, 0, 0), 0, touchEnabled=True),
    ] + ([node("Node", "#ndCar", (back * 64, -20), scale=0.6)] if side > 0 else []) + [
        node("Node", "#ndNuCar", (back * 70, 30), scale=0.5),
    ] + soldiers + [
        node("Node", "#ndIcon", (side * 10, -20)),
        node("Node", "#ndAppear", (0, 0)),
        node("ImageView", "#imgStar", (-52, 92), anchor=[0.5, 0.5], image="ui/soldier/frame.png", size=[18, 18],
             scale9=True, capInsets=[4, 4, 16, 16], ignoreContentSize=False),
        text("#lbStar", (-52, 92), "0", 14),
        text("#lbcityName", (-34, 92), "", 16, anchor=(0, 0.5)),
        text("#lbHeroName", (0, 92), "", 16, anchor=(0, 0.5)),
        node("Node", "#bgHpBar", (0, 74), children=[panel("frame", (-40, -4), (80, 8), (40, 20, 20), 255),
                                                   node("LoadingBar", "#hpBar", (0, 0), size=[78, 6])]),
        node("Node", "#lyRwd", (0, 120), children=[node("Node", "#ndRwdIcon", (-14, 0), scale=0.4),
                                                  text("#lbRwdVal", (14, 0), "", 14, anchor=(0, 0.5))]),
        node("Node", "#ndWin", (0, 140), visible=False, children=[
            text("#lbWinAmt", (0, 0), "{1}连胜", 20, (255, 214, 60))]),
    ]
    timeline = {
        "frameRate": 60, "duration": 60,
        "animations": [{"name": "keepWin", "start": 0, "end": 60}],
        "tracks": [
            {"node": "#ndWin", "property": "visible",
             "keys": [{"frame": 0, "value": True}, {"frame": 60, "value": False}]},
            {"node": "#ndWin", "property": "scale",
             "keys": [{"frame": 0, "value": 1.6, "ease": "quadOut"}, {"frame": 12, "value": 1.0}]},
        ],
    }
    return children, timeline


def field_root():
    # The field is wide around the wall at x 0; markers 1 to 7 a side,
    # place 1 at the front, 160 apart. An attacker at the wall stands one
    # gap ahead of marker 1, at x -100: its figure (about -96 to +62 of its
    # place) ends short of the wall's stones at -30.
    atk = [node("Node", "#ndPosAtk_%d" % i, (-260 - 160 * (i - 1), -60)) for i in range(1, 8)]
    dfn = [node("Node", "#ndPosDef_%d" % i, (260 + 160 * (i - 1), -60)) for i in range(1, 8)]
    # The camera slides the root within a holder at the screen centre.
    root = node("Node", "#ndRoot", (0, 0), children=[
        node("Node", "#ndOutBg", (-512, 0)),
        node("Node", "#ndInBg", (512, 0)),
        node("Node", "#ndWall", (0, 0), children=[panel("stones", (-30, -170), (60, 300), (110, 100, 90), 255)]),
        node("Node", "#ndWallAnima", (0, 0), children=[
            node("LoadingBar", "#pgDurable", (0, 160), size=[160, 14]),
            text("#lbDurable", (0, 182), "{1}/{2}", 18, (255, 255, 255)),
        ]),
    ] + atk + dfn + [
        node("Node", "#teamRoot", (0, 0)),
        node("Node", "#ndCombatRoot", (0, 0)),
    ])
    return root


def field():
    write("campaign_main_field", (1136, 640), [panel("ground", (0, 0), (1136, 640), (36, 44, 30), 255),
                                               node("Node", "centre", (568, 320), children=[field_root()])])
    # The scene after the gate: the field and the HUD's bars in one layout,
    # with the watch button and the sprites' z-order maps.
    write("campaign_main", (1136, 640), [
        panel("ground", (0, 0), (1136, 640), (36, 44, 30), 255),
        node("Node", "centre", (568, 320), children=[field_root(), node("Node", "#ndPosZAtk"),
                                                     node("Node", "#ndPosZDef")]),
        node("Node", "hud", (568, 320), children=hud_bars(GATE_STRIP) + [
            button("#watchBtn", (-460, 180), "观战", (90, 40), (60, 110, 70))]),
    ])
    write("campaign_main_field_warning", (400, 80), [
        node("Node", "#ndWarn", visible=False, children=[
            panel("band", (-200, -30), (400, 60), (120, 20, 20), 220),
            text("lbWarn", (0, 0), "守军出城迎战！", 28, (255, 230, 120))]),
    ], {
        "frameRate": 60, "duration": 90,
        "animations": [{"name": "warning", "start": 0, "end": 90}],
        "tracks": [{"node": "#ndWarn", "property": "visible",
                    "keys": [{"frame": 0, "value": True}, {"frame": 90, "value": False}]}],
    })


def side_rank(name, side):
    # A panel of one side's teams that slides in from its edge.
    x = 500 * side
    write(name, (180, 420), [
        node("Node", "#ndPanel", (x, 0), children=[
            panel("bg", (-90, -210), (180, 420), (20, 24, 34), 230),
            text("title", (0, 190), "队列", 20, (255, 214, 60)),
            text("#leftamt", (60, 190), "", 18),
            panel("#tableView", (-78, -196), (156, 370), (14, 16, 24), 255),
        ]),
        button("#btShow", (x - side * 110, 0), "显示", (60, 40)),
        button("#btHide", (x - side * 110, -50), "收起", (60, 40)),
    ], {
        "frameRate": 60, "duration": 40,
        "animations": [{"name": "show", "start": 0, "end": 20}, {"name": "hide", "start": 20, "end": 40}],
        "tracks": [{"node": "#ndPanel", "property": "position",
                    "keys": [{"frame": 0, "value": [x + side * 180, 0]}, {"frame": 20, "value": [x, 0]},
                             {"frame": 40, "value": [x + side * 180, 0]}]}],
    })


def skeletons():
    # Stand-ins with the animations the field plays; one square each.
    still = ({"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1, "y": 1}]}, None)
    hit = (grow(0.4, 1.1, 1), [{"time": 0, "color": "ff8080ff"}, {"time": 0.4, "color": "ffffffff"}])
    skeleton("ui/warwall", (138, 122, 106, 255), {"wall_idle": still, "wallpo_idle": (still[0], [{"time": 0, "color": "a09080ff"}]),
                                        "wall_damage01": hit, "wall_damage02": hit, "wallpo_damage01": hit,
                                        "wallpo_damage02": hit, "effect3": still, "effect1": hit,
                                        "effect2": (grow(0.6, 1.2, 1), hit[1]), "animation": still}, size=48, flat=3)
    # The wall after the gate: broken below half, and the strike's crit;
    # the siege's volley shakes either wall ("effect1", "effect2").
    skeleton("ui/warbadblast", (120, 96, 80, 255), {"effect3": (still[0], [{"time": 0, "color": "a09080ff"}]),
                                            "effect1": hit, "effect2": (grow(0.6, 1.2, 1), hit[1]),
                                            "animation": still},
             size=48, flat=3)
    skeleton("ui/warcrit", (255, 160, 64, 255), {"effect": (grow(0.4, 0.6, 1.3), fade(0.4))}, size=40)
    skeleton("ui/warwallflag", (208, 64, 64, 255), {"effect": (pulse(1), None)}, size=20)
    skeleton("ui/warblast", (240, 192, 64, 255), {"effect": (grow(0.5, 0.4, 1.4), fade(0.5))}, size=40)
    skeleton("ui/warcritblast", (255, 96, 32, 255), {"effect": (grow(0.6, 0.4, 2), fade(0.6))}, size=48)
    throw = (({"rotate": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": -40}, {"time": 0.6, "angle": 0}]}), None)
    skeleton("war/stonethrow", (128, 96, 64, 255), {"idle_fire": (pulse(1), [{"time": 0, "color": "ffa060ff"}]),
                                            "idle_stone": still, "attack_fire": throw, "attack_stone": throw,
                                            "walk_fire": (pulse(0.5), None), "walk_stone": (pulse(0.5), None),
                                            "idle": still, "attack": throw, "walk": (pulse(0.5), None)},
                 size=36)
    # The siege's volley: a team gathers before it throws.
    skeleton("ui/wargather", (255, 224, 128, 255), {"effect": (grow(0.4, 0.5, 1.2), fade(0.4))}, size=32)
    skeleton("effect/warteamappear", (160, 224, 255, 255), {"Effect": (grow(0.5, 0.5, 1.5), fade(0.5))}, size=48)


if __name__ == "__main__":
    main()
