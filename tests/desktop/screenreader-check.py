#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""What a screen reader learns from the window over the accessibility bus (AT-SPI).

    screenreader-check.py ZABUKI SHEET_FILE

Runs inside desktop-session. Starts the program on the sheet file and checks: only the control
that has the focus reports it, also after a summary refresh while the caret stays in the memo
field; the grid has a name; the total and average figures are labelled by their captions; each
row number is exposed once. Exit status 77 when pyatspi is not installed.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_bus import (by, check, describe, finish, focused, labelled_by, main_window,  # noqa: E402
                   pyatspi, start, stop, wait_until, walk)


def main():
    program, sheet = sys.argv[1], sys.argv[2]
    events = []

    def heard(event):
        if event.type.startswith("focus") or event.detail1 == 1:
            events.append((event.type, event.source.getRoleName(), event.source.name))

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused", "focus:")
    process = start(program, sheet)
    try:
        app = main_window(process)
        grid = next(n for n in walk(app) if n.getRole() == pyatspi.ROLE_TABLE)

        # A summary refresh makes the new row current while the caret stays in the memo field.
        check(describe(focused(app)) == ["text 'ﾒﾓ1'"],
              f"at start only the memo field is focused: {describe(focused(app))}")
        events.clear()
        sort = by(app, pyatspi.ROLE_PUSH_BUTTON, "並替(数値)")
        sort.queryAction().doAction(0)
        wait_until(lambda: by(grid, pyatspi.ROLE_TABLE_CELL, "1380") and
                   grid.queryTable().getAccessibleAt(0, 3).name == "1380", 20, "the sort")
        time.sleep(0.5)
        wait_until(lambda: True, 1, "the events")
        check(describe(focused(app)) == ["text 'ﾒﾓ1'"],
              f"after a sort only the memo field is focused: {describe(focused(app))}")
        cells = [e for e in events if e[1] != "text"]
        check(not cells, f"no focus event goes to another object after a sort: {cells}")

        # The grid and the figures are named for a listener.
        check(grid.name == "集計表", f"the grid's name is {grid.name!r}")
        for caption, figure in (("合計", "1032.83333333333"), ("平均", "206.566666666667")):
            label = by(app, pyatspi.ROLE_LABEL, figure)
            check(label is not None and labelled_by(label) == [caption],
                  f"the figure {figure} is labelled by {caption}: "
                  f"{labelled_by(label) if label else 'no such label'}")

        # Each row number once: the row-number cell, not also the row header.
        table = grid.queryTable()
        for row in range(table.nRows - 1):
            number = str(row + 1)
            header = table.getRowHeader(row)
            names = [table.getAccessibleAt(row, c).name for c in range(table.nColumns)]
            if header is not None:
                names.append(header.name)
            check(names.count(number) == 1, f"row {number} exposes its number {names.count(number)} times")

        # With the focus in the grid, the grid and its current cell are focused, nothing else.
        # A click below the rows gives the grid the focus and picks no cell.
        x, y, width, height = grid.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height - 10),
                        "click", "1"], check=True)
        wait_until(lambda: any(n.getRole() == pyatspi.ROLE_TABLE_CELL for n in focused(app)), 20,
                   "a focused cell")
        now = focused(app)
        roles = sorted(n.getRoleName() for n in now)
        check(roles == ["table", "table cell"],
              f"with the focus in the grid the grid and one cell are focused: {describe(now)}")
    finally:
        stop(process)
    finish("screen reader: one focused object, named grid and figures, row numbers once")


main()
