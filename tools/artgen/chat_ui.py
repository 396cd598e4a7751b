#!/usr/bin/env python3
"""Writes the chat window's layouts under res/ui/chat/: the window chat_main
with its four tab buttons, the channel page chat_world (the marked-city
banner, the list's place, the input line with its emoticon panel), the
broadcast list chat_broadcast with its row chat_broadcast_node, and the
no-alliance page chat_alln; and the office icons res/icon/nation/servant1
to servant4 the line cells and the banner show. The line cells use the
alliance guestbook's row (alliance_ui.py). Committed; run again only when
the layouts change."""

import math
import os

from alliance_ui import shape_rows
from city_upgrade_ui import button, node, panel, text, write_layout
from nation_ui import face_panel
from pngfile import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "..", "res")
UI = os.path.join(RES, "ui", "chat")

GOLD = [250, 220, 120]
WHITE = [255, 255, 255]
GREY = [190, 196, 210]
PAGE = (800, 540)  # every tab page's layout size: the window's ndTabView
TABS = ["世界", "列国", "本国", "公告"]
OFFICES = 4


def layout(file, w, h, root):
    write_layout(UI, file, w, h, root)


def chat_main():
    tabs = [button("#btChatType_%d" % (i + 1), -405, 190 - 70 * i, 130, 58, title, "btn_blue", 22)
            for i, title in enumerate(TABS)]
    root = node("chat_main", 0, 0, [
        panel("", -480, -300, 960, 600, [34, 38, 52]),
        panel("", -480, 255, 960, 45, [60, 66, 88]),
        text("", 0, 277, "聊天", 24, GOLD),
        button("#btClose", 440, 277, 50, 36, "X", "btn_red"),
        panel("", -470, -290, 130, 535, [24, 28, 40]),
    ] + tabs + [node("#ndTabView", -330, -292)])
    layout("chat_main", 960, 600, root)


def chat_world():
    banner = node("#ndTop", 10, 388, [
        panel("", 0, 0, 780, 146, [58, 48, 36]),
        node("#icon", 60, 73),
        text("#filterName", 110, 110, "{1} 标记了国家目标", 20, GOLD, anchor=(0, 0.5)),
        text("#atkDesc", 110, 60, "进攻目标：", 22, [255, 140, 120], anchor=(0, 0.5), children=[
            text("#atkName", 112, 13, "{1}", 22, WHITE, anchor=(0, 0.5))]),
        text("#defDesc", 110, 60, "防守目标：", 22, [140, 220, 255], anchor=(0, 0.5), children=[
            text("#defName", 112, 13, "{1}", 22, WHITE, anchor=(0, 0.5))]),
        button("#btnMove", 690, 73, 140, 52, "前 往", "btn_green", 22),
    ], visible=False)
    root = node("chat_world", 0, 0, [
        panel("listBg", 10, 76, 780, 460, [24, 28, 40]),
        node("#nodeTableView", 58, 80),
        banner,
        button("#scrollToBottom", 745, 110, 70, 40, "最新", "btn_blue", 18),
        panel("inputBg", 10, 8, 780, 62, [44, 50, 66]),
        button("#faceButton", 46, 39, 56, 48, "表情", "btn_gold", 18),
        {"type": "EditBox", "name": "#editTalk", "anchor": [0, 0.5], "position": [84, 39], "size": [540, 46],
         "fontSize": 20, "placeholder": "说点什么吧", "returnType": "send", "inputMode": "singleLine"},
        button("#btSend", 700, 39, 130, 50, "发 送", "btn_green", 22),
        face_panel(PAGE, (150, 80)),
    ])
    layout("chat_world", PAGE[0], PAGE[1], root)


def chat_broadcast():
    root = node("chat_broadcast", 0, 0, [panel("#lyNoticeList", 10, 10, 780, 520, [24, 28, 40])])
    layout("chat_broadcast", PAGE[0], PAGE[1], root)


def chat_broadcast_node():
    root = node("chat_broadcast_node", 0, 0, [
        panel("line", 10, 0, 760, 1, [70, 76, 98]),
        text("#lbText", 20, 20, "", 20, GREY, anchor=(0, 0.5), areaSize=[740, 0], hAlign="left"),
    ])
    layout("chat_broadcast_node", 780, 40, root)


def chat_alln():
    root = node("chat_alln", 0, 0, [
        text("", PAGE[0] // 2, 320, "加入联盟后即可与盟友畅聊", 22, GREY),
        button("#btJoinGuild", PAGE[0] // 2, 230, 200, 56, "加入联盟", "btn_green", 22),
    ])
    layout("chat_alln", PAGE[0], PAGE[1], root)


def servant_icons():
    """The office icons: a crown-like badge of a hue per office."""
    folder = os.path.join(RES, "icon", "nation")
    os.makedirs(folder, exist_ok=True)
    hues = [(240, 200, 60), (200, 120, 230), (90, 190, 240), (120, 210, 120)]
    for k in range(1, OFFICES + 1):
        def badge(x, y, k=k):
            inside = math.hypot(x - 13.5, y - 13.5) < 13
            return inside and not (y < 10 and abs(x - 13.5) > 4 + 2 * k)
        write_png(os.path.join(folder, "servant%d.png" % k), 28, 28, shape_rows(28, 28, badge, hues[k - 1] + (255,)))


def main():
    os.makedirs(UI, exist_ok=True)
    chat_main()
    chat_world()
    chat_broadcast()
    chat_broadcast_node()
    chat_alln()
    servant_icons()


if __name__ == "__main__":
    main()
