#!/usr/bin/env python3
"""Writes the inbox's layouts under res/ui/mail/ (the window with its four
tabs, the mail row with its button panels, the loss panel, the writer and
its contacts panel and row) and the placeholder icons they show: the mail
icons res/icon/mail/1..4.png and the contacts toggle
res/icon/alln/contact_open.png and contact_close.png. Committed; run again
only when the art changes."""

import os

from city_upgrade_ui import button, image, node, panel, text, write_layout
from pngfile import write_rects_png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
RES = os.path.join(ROOT, "res")
UI = os.path.join(RES, "ui", "mail")

WHITE = [255, 255, 255]
GOLD = [250, 220, 120]
GREY = [170, 176, 190]


def layout(file, w, h, root):
    write_layout(UI, file, w, h, root)


def mail_inbox():
    tabs = []
    for i, name in enumerate(["系统", "战报", "奖励", "私信"]):
        bt = button("#btTab_%d" % (i + 1), -300 + 150 * i, 248, 140, 44, "", "btn_blue")
        bt["children"] = [
            image("#tabIcon", 30, 22, "icon/mail/%d.png" % (i + 1), scale=0.5),
            text("#tabName", 82, 22, name, 20),
            image("#tabDot", 130, 38, "ui/city/dot.png", visible=False),
        ]
        tabs.append(bt)
    root = node("mail_inbox", 0, 0, [
        panel("", -430, -320, 860, 640, [34, 38, 52]),
        panel("", -430, 275, 860, 45, [60, 66, 88]),
        text("", 0, 297, "邮件", 24, GOLD),
        button("#btClose", 395, 297, 50, 36, "X", "btn_red"),
    ] + tabs + [
        panel("#bgNormal", -392, -308, 784, 533, [24, 28, 40]),
        panel("#bgSpecial", -392, -308, 784, 533, [24, 28, 40], visible=False, children=[
            panel("", 0, 0, 784, 75, [44, 50, 70]),
            button("#btDeleteAll", 160, 37, 180, 50, "全部删除", "btn_red"),
            button("#btWrite", 620, 37, 180, 50, "写邮件", "btn_green"),
        ]),
        node("#nodeMailList", -382, -300),
    ])
    layout("mail_inbox", 860, 640, root)


def opt_panel(index, children):
    return node("#mailOpt_%d" % index, 0, 0, children, visible=False)


def mail_inbox_announce():
    take = button("#btTake", 690, 40, 110, 44, "领取", "btn_green")
    delete = button("#btDelete", 690, 40, 110, 44, "删除", "btn_red")
    container = panel("#mailContainer", 0, 0, 765, 170, [44, 50, 66], children=[
        node("#mailIcon", 46, 140, scale=0.6),
        text("#mailName", 90, 140, "", 22, GOLD, anchor=(0, 0.5)),
        text("#mailTime", 750, 140, "", 16, GREY, anchor=(1, 0.5)),
        panel("#mailContent", 20, 8, 600, 110, [0, 0, 0], 0, children=[
            node("#mailDescNode", 0, 110, [node("#mailDesc", 0, 0)]),
            node("#mailItem", 0, 50, scale=1),
            node("#mailBattleResult", 0, 40, [
                node("#ndMailAtkDead", 0, 0),
                node("#ndMailDefDead", 300, 0),
            ]),
            node("#mailBattleDrop", 0, 20, [
                text("#lbMailBattleDrop", 0, 0, "获得资源：", 18, WHITE, anchor=(0, 0)),
                node("#ndMailBattleDrop", 0, 5),
            ]),
        ]),
        opt_panel(1, [dict(take), dict(delete, position=[690, 40])]),
        opt_panel(2, [button("#btCamera", 690, 40, 110, 44, "回放", "btn_blue")]),
        opt_panel(3, [dict(take), dict(delete)]),
        opt_panel(4, [
            node("#mailSubOpt_1", 0, 0, [
                button("#btDelete", 690, 40, 110, 44, "删除", "btn_red"),
                button("#btWrite", 690, 92, 110, 44, "回复", "btn_green"),
            ]),
            node("#mailSubOpt_2", 0, 0, [
                button("#btDelete", 690, 40, 110, 44, "删除", "btn_red"),
                button("#btJoin", 690, 92, 110, 44, "加入", "btn_green"),
            ]),
        ]),
        node("#showStyle", 0, 0, visible=False),
        node("#hideStyle", 0, 0, visible=False),
    ])
    layout("mail_inbox_announce", 765, 170, node("mail_inbox_announce", 0, 0, [container]))


def mail_inbox_battlelog_node():
    root = node("mail_inbox_battlelog_node", 0, 0, [
        panel("", 0, -34, 280, 34, [30, 34, 46]),
        text("#lbTitle", 10, -17, "", 18, [255, 150, 130], anchor=(0, 0.5)),
    ])
    layout("mail_inbox_battlelog_node", 280, 34, root)


def mail_new():
    style1 = node("#nodeStyle_1", 0, 0, [
        text("", -372, 180, "收件人：", 20, GOLD, anchor=(0, 0.5)),
        {"type": "EditBox", "name": "#inputName", "anchor": [0, 0.5], "position": [-280, 180], "size": [420, 44],
         "fontSize": 22, "placeholder": "玩家名称", "returnType": "done", "inputMode": "singleLine"},
        button("#btContact", 250, 180, 150, 44, "联系人", "btn_blue"),
        node("#btContactIcon", 300, 180),
        panel("#bgContact", -380, -190, 760, 340, [18, 20, 30], 230, visible=False),
        # The contacts hang below the holder: at y 0 they are clipped away,
        # at the holder's layout y they stand in view.
        panel("contactClip", -386, -160, 772, 300, [0, 0, 0], 0, clipping=True, children=[
            node("#nodeContact", 0, 292),
        ]),
    ])
    style2 = node("#nodeStyle_2", 0, 0, [
        text("", -372, 180, "发送给：", 20, GOLD, anchor=(0, 0.5)),
        button("#btLeft", -180, 180, 56, 44, "<", "btn_blue"),
        panel("", -140, 158, 200, 44, [24, 28, 40]),
        text("#targetName", -40, 180, "全体成员", 20),
        button("#btRight", 100, 180, 56, 44, ">", "btn_blue"),
    ])
    root = node("mail_new", 0, 0, [
        panel("", -410, -300, 820, 600, [34, 38, 52]),
        panel("", -410, 255, 820, 45, [60, 66, 88]),
        text("", 0, 277, "写邮件", 24, GOLD),
        button("#btClose", 375, 277, 50, 36, "X", "btn_red"),
        panel("", -380, -190, 760, 340, [24, 28, 40]),
        {"type": "EditBox", "name": "#inputDesc", "anchor": [0, 0], "position": [-375, -185], "size": [750, 330],
         "fontSize": 22, "placeholder": "邮件内容", "returnType": "default", "inputMode": "any"},
        button("#btSend", 0, -250, 200, 54, "发送", "btn_green"),
        style1,
        style2,
    ])
    layout("mail_new", 820, 600, root)


def mail_new_contacts():
    root = node("mail_new_contacts", 0, 0, [
        node("#nodeGuild", 0, 0, [
            panel("", 0, 0, 771, 285, [30, 34, 48]),
            node("#nodeGuildMemList", 0, 0),
        ]),
        text("#lbEmptyDesc", 385, 142, "联盟中没有其他成员", 20, GREY, visible=False),
    ])
    layout("mail_new_contacts", 771, 285, root)


def mail_new_contacts_node():
    root = node("mail_new_contacts_node", 0, 0, [
        panel("", 2, 2, 761, 66, [48, 54, 72]),
        text("#memName", 20, 35, "", 22, WHITE, anchor=(0, 0.5)),
        text("#memLevel", 200, 35, "Lv.{1}", 20, GOLD, anchor=(0, 0.5)),
        text("#memAuthority", 740, 35, "", 20, GREY, anchor=(1, 0.5)),
    ])
    layout("mail_new_contacts_node", 765, 70, root)


def icons():
    colours = [(90, 150, 230, 255), (220, 90, 80, 255), (230, 190, 70, 255), (110, 200, 120, 255)]
    for i, c in enumerate(colours):
        write_rects_png(os.path.join(RES, "icon", "mail", "%d.png" % (i + 1)), 64, 48,
                        [(0, 0, 64, 48, c, True), (4, 4, 56, 20, (255, 255, 255, 200), False)])
    write_rects_png(os.path.join(RES, "icon", "alln", "contact_open.png"), 32, 32,
                    [(6, 18, 20, 8, (240, 240, 240, 255), True), (12, 10, 8, 8, (240, 240, 240, 255), False)])
    write_rects_png(os.path.join(RES, "icon", "alln", "contact_close.png"), 32, 32,
                    [(6, 6, 20, 8, (240, 240, 240, 255), True), (12, 14, 8, 8, (240, 240, 240, 255), False)])


def main():
    os.makedirs(UI, exist_ok=True)
    mail_inbox()
    mail_inbox_announce()
    mail_inbox_battlelog_node()
    mail_new()
    mail_new_contacts()
    mail_new_contacts_node()
    icons()


if __name__ == "__main__":
    main()
