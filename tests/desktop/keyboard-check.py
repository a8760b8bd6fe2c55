#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""The real program worked with real keys (xdotool), the focus read over the accessibility bus.

    keyboard-check.py ZABUKI SHEET_FILE

Runs inside desktop-session. Checks that Tab goes round every control of the window in its
order and Shift+Tab back again, from fields holding texts not yet entered, and that neither
changes the sheet or a field; and that F1 on a desktop with a program for Rich Text but none
for Write documents (what the desktop takes zabuki.wri for) opens the help as its web page.
Exit status 77 when pyatspi is not installed.
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_bus import (by, check, describe, finish, focused, main_window, pyatspi,  # noqa: E402
                   start, stop, text_of, wait_until, walk, xdo)

# The window's order, from memo 1 on: the fields, the grid, the command column from top to
# bottom, the calculator in its frame, the sheet memo, the check boxes.
ORDER = ["text 'ﾒﾓ1'", "text 'ﾒﾓ2'", "text '数値'", "table '集計表'",
         "push button '御破算で願いましては'", "push button '保存'", "push button '読込み'",
         "push button '印刷'", "push button 'ヘルプ'", "push button '上等な電卓を呼び出す'",
         "push button '終了する'", "push button '行挿入'", "push button '行削除'",
         "push button '並替(ﾒﾓ1)'", "push button '並替(ﾒﾓ2)'", "push button '並替(数値)'",
         "push button '選択解除'", "push button '合計'", "push button '平均'",
         "text 'ちょっとした電卓'", "push button '＋'", "push button '－'", "push button '×'",
         "push button '÷'", "push button '＝'", "push button 'C'", "text 'メモ'",
         "check box 'ﾒﾓ1'", "check box 'ﾒﾓ2'"]


def focus_of(app):
    # The grid reports its current cell focused as well; the grid names the stop.
    now = [n for n in focused(app) if n.getRole() != pyatspi.ROLE_TABLE_CELL]
    return describe(now)[0] if len(now) == 1 else str(describe(now))


def tab_round(program, sheet):
    process = start(program, sheet)
    try:
        app = main_window(process)
        table = next(n for n in walk(app) if n.getRole() == pyatspi.ROLE_TABLE).queryTable()
        rows = table.nRows
        typed = {"ﾒﾓ1": "memo", "ﾒﾓ2": "note", "数値": "12"}
        for name, text in typed.items():
            wait_until(lambda: focus_of(app) == f"text '{name}'", 10, f"the focus in {name}")
            xdo("type", "--delay", "20", text)
            xdo("key", "Tab")
        wait_until(lambda: focus_of(app) == "table '集計表'", 10, "the focus in the grid")
        # Once round from the grid, and back.
        for key, order in (("Tab", ORDER[4:] + ORDER[:4]),
                           ("shift+Tab", ORDER[2::-1] + ORDER[:2:-1])):
            visited = []
            for expected in order:
                xdo("key", key)
                try:
                    wait_until(lambda: focus_of(app) == expected, 5, f"{key} to {expected}")
                except SystemExit:
                    pass
                visited.append(focus_of(app))
                if visited[-1] != expected:
                    break
            check(visited == order, f"{key} goes to {visited[-1]} after {visited[:-1]}")
        for name, text in typed.items():
            field = by(app, pyatspi.ROLE_TEXT, name)
            check(text_of(field) == text, f"{name} still holds {text!r}: {text_of(field)!r}")
        check(table.nRows == rows, f"the grid has {table.nRows} rows, not {rows}")
    finally:
        stop(process)


def help_without_a_program_for_write(program, sheet):
    folder = tempfile.mkdtemp(prefix="keyboard-check.")
    try:
        # The system's type database and none of its programs; one program for Rich Text.
        for sub in ("bin", "shared", "data/applications", "config"):
            os.makedirs(os.path.join(folder, sub))
        os.symlink("/usr/share/mime", os.path.join(folder, "shared", "mime"))
        with open(os.path.join(folder, "data/applications/writer-test.desktop"), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Writer\nExec=true %f\n"
                        "MimeType=application/rtf;text/rtf;\n")
        with open(os.path.join(folder, "config/mimeapps.list"), "w") as defaults:
            defaults.write("[Default Applications]\napplication/rtf=writer-test.desktop\n"
                           "text/rtf=writer-test.desktop\n")
        # xdg-open only notes what it is given.
        opened = os.path.join(folder, "opened")
        opener = os.path.join(folder, "bin", "xdg-open")
        with open(opener, "w") as script:
            script.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >>'{opened}'\n")
        os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR)
        env = dict(os.environ, PATH=os.path.join(folder, "bin") + os.pathsep + os.environ["PATH"],
                   XDG_DATA_HOME=os.path.join(folder, "data"),
                   XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   XDG_DATA_DIRS=os.path.join(folder, "shared"),
                   XDG_CONFIG_DIRS=os.path.join(folder, "none"))
        for name in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"):
            env.pop(name, None)
        asked = subprocess.run(["xdg-mime", "query", "default", "application/rtf"], env=env,
                               capture_output=True, text=True).stdout.strip()
        check(asked == "writer-test.desktop", f"the desktop's program for Rich Text: {asked!r}")
        process = start(program, sheet, env=env)
        try:
            main_window(process)
            xdo("key", "F1")
            wait_until(lambda: os.path.exists(opened), 20, "the help handed to xdg-open")
            with open(opened) as handed:
                document = handed.read().strip()
            check(os.path.basename(document) == "zabuki.html",
                  f"F1 opens the web page, not {document}")
        finally:
            stop(process)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    program, sheet = sys.argv[1], sys.argv[2]
    tab_round(program, sheet)
    help_without_a_program_for_write(program, sheet)
    finish("keyboard: Tab and Shift+Tab go round every control and change nothing; F1 opens "
           "the help the desktop has a program for")


main()
