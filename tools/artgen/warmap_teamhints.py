#!/usr/bin/env python3
"""Writes the team hints' layouts, each a tooltip whose parts are tagged
children of panel_hint stacked from the bottom:

- res/ui/campaign_battle/nation/hint_main (a battle team or an enemy team):
  the owner line lbName, the assassination row ndRwd (yourtimes,
  assasinTimes), and three team panels ndTeam_1 to ndTeam_3;
- res/ui/campaign_battle/nation/hint_playerteam (a visited player): the
  owner line and five team panels.

A team panel: the hero part vHero (heroIcon, heroQuality, heroName,
heroStarNum, heroType, heroLevel and the marks heroGou, sprAdd, heroDot,
cha, sprNew, inTeam, nodeBusy), the fatigue mark ndTired (battle hint), and
three soldier panels vSoldier_1 to vSoldier_3 (nodeIcon, labelLevel,
lbSubLevel, nodeStar with five stars, labelAmount, loadingBar, sprMax and
the marks nodeLvUp, exclamation, imgSkillMatch).

Everything is fixed data; the files are committed and this runs again only
when they change."""

from citybattle_result import node, panel, text
from warmap_scene import write as scene_write

GOLD = (255, 214, 60)
RED = (234, 80, 60)
WIDTH = 440
ROW_W = 420
TEAM_H = 64


def left(name, pos, value, size=14, colour=(240, 236, 220)):
    return text(name, pos, value, size, colour, anchor=(0, 0.5))


def mark(name, pos, colour):
    return panel(name, pos, (12, 12), colour, 255)


def soldier(k):
    stars = [node("ImageView", "s%d" % i, (8 + 9 * (i - 1), 0), image="ui/soldier/hint_star.png", anchor=[0.5, 0.5],
                  scale=0.45) for i in range(1, 6)]
    return dict(panel("#vSoldier_%d" % k, (150 + 90 * (k - 1), 4), (86, 56), (34, 40, 56), 255), children=[
        node("Node", "#nodeIcon", (22, 34), scale=0.42),
        left("#labelLevel", (2, 50), "{1}", 12, GOLD),
        left("#lbSubLevel", (16, 50), "{1}", 11, GOLD),
        node("Node", "#nodeStar", (4, 12), children=stars),
        left("#labelAmount", (46, 34), "{1}", 13),
        dict(node("LoadingBar", "#loadingBar", (4, 4), image="ui/campaign_battle/nation/barfill.png", percent=0,
                  size=[78, 5], ignoreContentSize=False, anchor=[0, 0.5])),
        dict(panel("#sprMax", (68, 44), (16, 12), GOLD, 255), children=[text("maxText", (8, 6), "满", 10, (40, 30, 10))]),
        mark("#nodeLvUp", (74, 24), (90, 200, 110)),
        mark("#exclamation", (74, 24), RED),
        mark("#imgSkillMatch", (60, 24), (90, 170, 200)),
    ])


def team(k, tag, battle):
    hero = dict(node("Node", "#vHero", (0, 0)), children=[
        node("ImageView", "#heroQuality", (32, 32), anchor=[0.5, 0.5], image="ui/soldier/frame.png", size=[58, 58],
             scale9=True, capInsets=[4, 4, 16, 16], ignoreContentSize=False),
        node("Node", "#heroIcon", (32, 32), scale=0.34),
        node("ImageView", "#heroType", (10, 54), anchor=[0.5, 0.5], image="", size=[16, 16],
             ignoreContentSize=False),
        left("#heroName", (66, 48), "", 14, GOLD),
        panel("star", (66, 26), (10, 10), GOLD, 255),
        left("#heroStarNum", (80, 31), "0", 12),
        left("#heroLevel", (66, 12), "Lv.{1}", 12),
        mark("#heroGou", (4, 4), (90, 200, 110)),
        mark("#sprAdd", (18, 4), (90, 200, 110)),
        mark("#heroDot", (50, 50), RED),
        mark("#cha", (50, 4), RED),
        mark("#sprNew", (36, 50), GOLD),
        mark("#inTeam", (4, 50), (90, 170, 200)),
        mark("#nodeBusy", (36, 4), (150, 150, 150)),
    ])
    kids = [hero] + [soldier(i) for i in (1, 2, 3)]
    if battle:
        kids.append(mark("#ndTired", (128, 48), (250, 200, 120)))
    return dict(panel("#ndTeam_%d" % k, (10, 0), (ROW_W, TEAM_H), (24, 30, 44), 255, tag=tag), children=kids)


def tooltip(name, teams, battle):
    rows = [("rowName", 1, 26, [left("#lbName", (4, 13), "{1} {2} Lv.{3}", 16, GOLD)])]
    if battle:
        rows.append(("#ndRwd", 2, 22, [left("#yourtimes", (4, 11), "今日剩余刺杀次数", 14),
                                       left("#assasinTimes", (140, 11), "{1}", 14, GOLD)]))
    gap, margin = 6, 10
    height = margin * 2 + sum(h for _, _, h, _ in rows) + TEAM_H * teams + gap * (len(rows) + teams - 1)
    children = [panel("image_bg", (0, 0), (WIDTH, height), (24, 28, 40), 235, sizePercent=[1, 1])]
    y = height - margin
    for row_name, tag, h, kids in rows:
        y -= h
        children.append(dict(panel(row_name, (10, y), (ROW_W, h), (0, 0, 0), 0, tag=tag), children=kids))
        y -= gap
    for k in range(1, teams + 1):
        y -= TEAM_H
        t = team(k, 10 + k, battle)
        t["position"] = [10, y]
        children.append(t)
        y -= gap
    scene_write("nation/" + name, (WIDTH, height), [
        node("Layout", "panel_hint", anchor=[0, 0.5], size=[WIDTH, height], children=children),
        node("Sprite", "sprite_arrow", image="res/ui/base/hint_arrow.png", anchor=[1, 0.5]),
    ])


def main():
    tooltip("hint_main", 3, True)
    tooltip("hint_playerteam", 5, False)


if __name__ == "__main__":
    main()
