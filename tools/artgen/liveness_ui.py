#!/usr/bin/env python3
"""Writes the liveness pages' layouts under res/ui/campaign_battle/: the
chests page nation_season_active (the liveness bar, five key markers, the
key counter and three chest slots) with its chest icon
nation_season_active_node (timeline "shake"), the reward preview
map_active_chest with its cell map_active_chest_node, and the war
activities page map_active_info (the list area panelList) with its row
map_active_activity, 710 by 150; and the chest's critical effect, the
stand-in skeleton res/skeleton/ui/livenessbonus with the animations
Effect2, Effect5 and Effect10. Icons are placeholder art. The files are
committed; this runs again only when they change."""

import json
import os

from citybattle_result import button, node, panel, slot, text
from pngfile import write_png
from skeletons import atlas
from war_season import GOLD, GREEN, GREY, PAGE, WHITE, write

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
MARKERS = 5

REWARDS = 4


def page():
    pw, ph = PAGE
    write("map_active_info", PAGE, [
        text("title", (pw // 2, ph - 22), "战争活动", 24, GOLD),
        panel("#panelList", (30, 10), (710, ph - 50), (22, 26, 38), 255),
    ])


def row():
    slots = []
    for i in range(1, REWARDS + 1):
        s = slot("#panel_%d" % i, (420 + 64 * (i - 1), 46), quality="frame", amount_y=-26)
        s["children"][1]["name"] = "#ndItem"
        s["children"][2]["name"] = "#lbamount"
        s["scale"] = 0.8
        slots.append(s)
    write("map_active_activity", (710, 150), [
        panel("plate", (4, 4), (702, 142), (46, 56, 80), 255),
        node("Node", "#ndimgicon", (70, 75)),
        text("#actvityName", (140, 112), "{1}", 24, WHITE, anchor=(0, 0.5)),
        text("#activityTime", (140, 78), "时间：{1}", 18, GREY, anchor=(0, 0.5)),
        text("rewardLabel", (360, 46), "奖励", 18, GREY),
        button("#btnInfo", (580, 112), "说明", (80, 36)),
        text("#isOpen", (640, 75), "进行中", 22, GREEN),
        text("#notOpen", (640, 75), "未开始", 22, GREY),
    ] + slots)


def chests_page():
    pw, ph = PAGE
    markers = [panel("#lyLivKey_%d" % i, (60 + 120 * (i - 1), 342), (64, 74), (40, 46, 62), 255, anchor=[0.5, 0],
                     touchEnabled=True, children=[
                         node("ImageView", "#ndGray", (32, 50), anchor=[0.5, 0.5], image="ui/city/btn_gold.png",
                              scale9=True, capInsets=[4, 4, 16, 16], ignoreContentSize=False, size=[40, 40]),
                         text("#lbKeyAmt", (32, 50), "1", 18, WHITE),
                         text("#lbLivValue", (32, 14), "0", 16, GOLD),
                         text("#lbTaken", (32, -44), "已领取", 16, GREEN),
                     ]) for i in range(1, MARKERS + 1)]
    chests = [node("Node", "#ndLivBonus_%d" % j, (135 + 250 * (j - 1), 40), children=[
        panel("plate", (-110, 0), (220, 236), (40, 46, 62), 255),
        node("Node", "#ndIcon", (0, 168)),
        text("keyLabel", (-20, 108), "消耗钥匙：", 16, GREY, anchor=(1, 0.5)),
        text("#lbOpenKey", (-20, 108), "1", 18, GOLD, anchor=(0, 0.5)),
        node("Node", "#lbOpenAmt", (-90, 80)),
        text("#lbEmpty", (0, 80), "国家等级不足，无法开启", 16, (255, 90, 90)),
        button("#btHint", (-52, 32), "奖励", (90, 40)),
        button("#btOpen", (52, 32), "开启", (90, 40), (60, 110, 70)),
    ]) for j in range(1, 4)]
    write("nation_season_active", PAGE, [
        text("title", (pw // 2, ph - 22), "活跃宝箱", 24, GOLD),
        text("keyLabel", (40, ph - 56), "钥匙：", 20, GREY, anchor=(0, 0.5)),
        text("#lbKeyAmt", (104, ph - 56), "0", 22, GOLD, anchor=(0, 0.5)),
        text("livenessLabel", (200, ph - 56), "活跃度：", 20, GREY, anchor=(0, 0.5)),
        text("#lbLiveness", (284, ph - 56), "0", 22, GREEN, anchor=(0, 0.5)),
        node("LoadingBar", "#pgLiveness", (pw // 2, 326), image="ui/city/bar_fill.png", percent=0, scale9=True,
             capInsets=[2, 2, 4, 4], ignoreContentSize=False, size=[650, 20], anchor=[0.5, 0.5]),
    ] + markers + chests)
    icon = {"version": 1, "size": [120, 120], "root": node("Node", "nation_season_active_node", children=[
        node("Sprite", "#spIcon", anchor=[0.5, 0.5], image=""),
    ]), "timeline": {
        "frameRate": 60, "duration": 40,
        "animations": [{"name": "shake", "start": 0, "end": 40}],
        "tracks": [{"node": "#spIcon", "property": "rotation", "keys": [
            {"frame": 0, "value": 0}, {"frame": 10, "value": 8}, {"frame": 20, "value": 0}, {"frame": 30, "value": -8},
            {"frame": 40, "value": 0}]}],
    }}
    with open(os.path.join(RES, "ui", "campaign_battle", "nation_season_active_node.json"), "w", encoding="utf-8") as f:
        json.dump(icon, f, ensure_ascii=False, indent=1)
        f.write("\n")


def chest_preview():
    w, h = 560, 320
    write("map_active_chest", (w, h), [
        panel("#lyTouch", (-w // 2, -h // 2), (w, h), (30, 34, 48), 250, touchEnabled=True),
        panel("titleBar", (-w // 2, h // 2 - 56), (w, 56), (70, 54, 30), 255),
        text("lbTitle", (0, h // 2 - 28), "宝箱奖励预览", 26, GOLD),
        node("ImageView", "#imgIcon", (0, 50), anchor=[0.5, 0.5], image=""),
        text("hint", (0, -10), "可能获得以下奖励", 18, GREY),
        panel("#lyList", (-240, -110), (480, 76), (22, 26, 38), 255),
        button("#btClose", (w // 2 - 30, h // 2 - 28), "X", (48, 44), (120, 50, 50)),
    ])
    write("map_active_chest_node", (66, 66), [
        node("ImageView", "#imgQuality", (33, 33), anchor=[0.5, 0.5], image="ui/soldier/frame.png", size=[60, 60],
             scale9=True, capInsets=[4, 4, 16, 16], ignoreContentSize=False),
        node("Node", "#ndIcon", (33, 33), scale=0.75),
        text("#lbAmt", (33, 8), "", 14),
    ])


def effect_skeleton():
    out = os.path.join(RES, "skeleton", "ui", "livenessbonus")
    os.makedirs(out, exist_ok=True)
    w = h = 32
    rows = []
    for y in range(h):
        rows.append(b"".join(bytes([255, 220, 80, 255] if (x - 15.5) ** 2 + (y - 15.5) ** 2 < 200 else [0, 0, 0, 0])
                             for x in range(w)))
    write_png(os.path.join(out, "skeleton.png"), w, h, rows)
    atlas(os.path.join(out, "skeleton.atlas"), w, h, [("burst", 0, 0, w, h)])
    burst = lambda peak: {"bones": {"burst": {"scale": [
        {"time": 0, "x": 0.2, "y": 0.2}, {"time": 0.3, "x": peak, "y": peak}, {"time": 0.6, "x": 0.2, "y": 0.2}]}}}
    sk = {
        "skeleton": {"hash": "livenessbonus", "width": w, "height": h},
        "bones": [{"name": "root"}, {"name": "burst", "parent": "root"}],
        "slots": [{"name": "burst", "bone": "burst", "attachment": "burst"}],
        "skins": {"default": {"burst": {"burst": {"width": w, "height": h}}}},
        "animations": {"Effect2": burst(2), "Effect5": burst(3), "Effect10": burst(4)},
    }
    with open(os.path.join(out, "skeleton.json"), "w") as f:
        json.dump(sk, f, indent=1)
        f.write("\n")


def hub():
    w, h = 940, 580
    tabs = []
    for i, title in enumerate(["活跃宝箱", "战争活动", "国力奖励"], start=1):
        bt = button("#btTab_%d" % i, (-w // 2 + 80, h // 2 - 110 - 75 * (i - 1)), "", (130, 62), (70, 84, 120))
        bt["children"] += [text("#imgTitle", (65, 31), title, 20, WHITE),
                           node("ImageView", "#imgDot", (122, 54), anchor=[0.5, 0.5], image="ui/city/dot.png",
                                visible=False)]
        tabs.append(bt)
    write("map_active", (w, h), [
        panel("#lyTouch", (-w // 2, -h // 2), (w, h), (30, 34, 48), 250, touchEnabled=True),
        panel("titleBar", (-w // 2, h // 2 - 56), (w, 56), (70, 54, 30), 255),
        text("lbTitle", (0, h // 2 - 28), "活跃度", 26, GOLD),
        panel("pageArea", (-w // 2 + 160, -h // 2 + 10), (w - 170, h - 76), (22, 26, 38), 255),
        node("Node", "#ndTabView", (-w // 2 + 160, -h // 2 + 10), visible=False),
        button("#btClose", (w // 2 - 30, h // 2 - 28), "X", (48, 44), (120, 50, 50)),
    ] + tabs)


def power_page():
    pw, ph = PAGE
    rewards = [slot("#lyRwd_%d" % k, (70 * (k - 1), 0), amount_y=-30) for k in range(1, 5)]
    write("map_active_power", PAGE, [
        text("title", (pw // 2, ph - 22), "国力奖励", 24, GOLD),
        text("nextLabel", (pw // 2 - 10, ph - 52), "下次刷新：", 18, GREY, anchor=(1, 0.5)),
        text("#lbNextTime", (pw // 2 - 10, ph - 52), "{1}", 18, GOLD, anchor=(0, 0.5)),
        node("Node", "#ndBonus", (0, 0), children=[
            text("#lbBonusTime", (60, ph - 90), "{1}点国力奖励", 20, WHITE, anchor=(0, 0.5)),
            text("#lbBonusForce", (60, ph - 120), "结算国力：{1}", 18, GREEN, anchor=(0, 0.5)),
            node("Node", "#ndRwd", (pw // 2, ph - 150), children=rewards),
        ]),
        text("#lbNoBonus", (pw // 2, ph - 120), "本次国力奖励已领取，请等待下次刷新", 20, GREY),
        button("#btTake", (pw - 110, ph - 105), "领取", (140, 48), (60, 110, 70)),
        panel("#lyList", (30, 10), (710, ph - 220), (14, 16, 24), 255),
    ])
    row_slots = [slot("#lyRwd_%d" % k, (60 * (k - 1), 0), amount_y=-22) for k in range(1, 5)]
    for r in row_slots:
        r["scale"] = 0.7
    write("map_active_power_node", (710, 63), [
        panel("#lyBg_1", (2, 2), (706, 59), (46, 56, 80), 255, children=[
            text("#lbForce", (20, 30), "国力{1}", 18, WHITE, anchor=(0, 0.5))]),
        panel("#lyBg_2", (2, 2), (706, 59), (90, 80, 40), 255, children=[
            text("#lbForce", (20, 30), "国力{1}", 18, GOLD, anchor=(0, 0.5)),
            text("#lbCurForce", (200, 30), "当前国力：{1}", 16, GREEN, anchor=(0, 0.5))]),
        node("Node", "#ndBonus", (520, 32), children=row_slots),
    ])


def main():
    hub()
    power_page()
    chests_page()
    chest_preview()
    effect_skeleton()
    page()
    row()


if __name__ == "__main__":
    main()
