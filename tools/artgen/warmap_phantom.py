#!/usr/bin/env python3
"""Writes the phantom window of a city and its list cell under
res/ui/campaign_battle/nation/:

- nation_cityinfo_phantom: a window of 900 x 580 centred on its origin:
  btClose, the count lbMyShadow, the sideways list area lyList with the
  empty-list text noShadow, and five team rows lyTeam_1 to lyTeam_5, each
  with the hero holder nodeHero, the stack holders nodeSoldier_1 to
  nodeSoldier_3, lbTeamNotIn, the block ndTeamIn (btShadow and the cost
  lbCostVal) and the hero's phantom count lbTeamAmt;
- nation_cityinfo_phantom_node: a list cell of 135 x 200 from its lower
  left corner: the city lbLocate, the head holder ndHero and the strength
  block lyHp with the bar pgHp and lbHp.

Everything is fixed data; the files are committed and this runs again only
when they change."""

from citybattle_result import button, node, panel, text
from warmap_scene import write

GOLD = (255, 214, 60)
GREY = (200, 200, 200)
ROWS = 5
ROW_W, ROW_H = 168, 250


def team_row(k):
    x = -430 + (k - 1) * (ROW_W + 5)
    stacks = [node("Node", "#nodeSoldier_%d" % j, (12 + 50 * (j - 1), 62), scale=0.33) for j in (1, 2, 3)]
    return dict(panel("#lyTeam_%d" % k, (x, -275), (ROW_W, ROW_H), (40, 48, 68), 255), children=[
        text("#lbTeamAmt", (ROW_W / 2, 238), "幻影 {1}/{2}", 15, GREY),
        node("Node", "#nodeHero", (ROW_W / 2, 172), scale=0.4),
        *stacks,
        text("#lbTeamNotIn", (ROW_W / 2, 32), "部队不在本城", 16, (234, 120, 100)),
        dict(node("Node", "#ndTeamIn", (0, 0)), children=[
            button("#btShadow", (ROW_W / 2, 40), "施放幻影", (130, 34), (100, 80, 150)),
            text("#lbCostVal", (ROW_W / 2, 12), "", 15),
        ]),
    ])


def window():
    write("nation/nation_cityinfo_phantom", (900, 580), [
        panel("bg", (-450, -290), (900, 580), (24, 28, 40), 255),
        panel("titleBg", (-450, 245), (900, 45), (44, 52, 74), 255),
        text("title", (0, 267), "幻 影", 24, GOLD),
        button("#btClose", (390, 267), "关 闭", (90, 36), (90, 96, 110)),
        text("#lbMyShadow", (-430, 228), "我的幻影 {1}/{2}", 17, GOLD, anchor=(0, 0.5)),
        panel("#lyList", (-430, 8), (860, 205), (16, 20, 30), 255),
        text("#noShadow", (0, 110), "还没有施放幻影", 18, GREY),
        *[team_row(k) for k in range(1, ROWS + 1)],
    ])


def cell():
    write("nation/nation_cityinfo_phantom_node", (135, 200), [
        panel("cellBg", (4, 4), (127, 192), (40, 48, 68), 255),
        text("#lbLocate", (67, 182), "{1}", 15, GOLD),
        node("Node", "#ndHero", (67, 102), scale=0.45),
        dict(panel("#lyHp", (10, 10), (115, 24), (20, 24, 34), 255), children=[
            {"type": "LoadingBar", "name": "#pgHp", "position": [57, 12], "image": "ui/city/bar_fill.png",
             "percent": 100, "scale9": True, "capInsets": [2, 2, 4, 4], "ignoreContentSize": False,
             "size": [111, 20], "anchor": [0.5, 0.5]},
            text("#lbHp", (57, 12), "{1}%", 14),
        ]),
    ])


if __name__ == "__main__":
    window()
    cell()
