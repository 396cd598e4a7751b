#!/usr/bin/env python3
"""Writes the quest window's layouts: the popup res/ui/task/task_main (the
list area nodeTaskList and the close button) and its row task_main_node,
750 by 105 (name, progress "{1}/{2}", the running and finished marks, the
reward container and the go-to and claim buttons). The files are
committed; this runs again only when the layout changes."""

from activity_ui import close_button, write_layout
from city_upgrade_ui import button, node, panel, text

WHITE = [255, 255, 255]
GOLD = [250, 210, 90]
GREEN = [120, 220, 120]


def window():
    """The popup, centred on its origin: title, the list, close."""
    w, h = 800, 560
    children = [
        panel("bg", -w // 2, -h // 2, w, h, [34, 40, 56], 245),
        panel("titleBar", -w // 2, h // 2 - 64, w, 64, [120, 84, 30]),
        text("lbTitle", 0, h // 2 - 32, "任务", 30),
        panel("#nodeTaskList", -375, -h // 2 + 16, 750, 460, [26, 30, 44]),
        close_button("#btClose", w // 2 - 30, h // 2 - 32),
    ]
    write_layout("task/task_main", [w, h], node("task_main", children=children))


def row():
    """One quest, origin at the bottom left."""
    children = [
        panel("plate", 4, 4, 742, 97, [46, 56, 80]),
        text("#taskName", 20, 84, "任务名称", 22, WHITE, anchor=(0, 0.5)),
        text("#taskProcess", 20, 60, "进度：{1}/{2}", 18, GOLD, anchor=(0, 0.5)),
        node("#rewardNode", 36, 26),
        text("#iconFinish", 560, 52, "已完成", 20, GREEN),
        text("#iconNotFinish", 560, 52, "进行中", 20, WHITE),
        button("#btGoto", 670, 52, 120, 54, "前往", "btn_blue"),
        button("#btComplete", 670, 52, 120, 54, "领取", "btn_gold"),
    ]
    write_layout("task/task_main_node", [750, 105], node("task_main_node", children=children))


def main():
    window()
    row()


if __name__ == "__main__":
    main()
