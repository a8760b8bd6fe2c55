#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""A real mouse drag over the grid of the real program, and the row 行削除 then deletes.

    drag-check.py ZABUKI SHEET_FILE

Runs inside desktop-session. SHEET_FILE holds five rows. The mouse is pressed on a number cell,
moved row by row with the button held (xdotool, through the X server) and released; the figures
name the rows summed, and 行削除 deletes the last row they summed, whatever row the mouse ended
on: the new row below the rows, or a row above where the drag began. Exit status 77 when pyatspi
is not installed.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_bus import by, find_app, pyatspi, wait_until, walk  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", file=sys.stderr)


def rows_of(grid):
    table = grid.queryTable()
    return [tuple(table.getAccessibleAt(r, c).name for c in range(1, table.nColumns))
            for r in range(table.nRows - 1)]


def centre(grid, row):
    """The middle of the number cell of grid row `row` (1 is the first data row), on screen."""
    cell = grid.queryTable().getAccessibleAt(row - 1, 3)
    x, y, width, height = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x + width // 2, y + height // 2


def drag(grid, start, end):
    step = 1 if end >= start else -1
    x, y = centre(grid, start)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1"], check=True)
    for row in range(start + step, end + step, step):
        x, y = centre(grid, row)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


def run_case(program, sheet, start, end, status, deleted):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program, sheet], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        app = wait_until(lambda: find_app(process.pid), 30, "the program on the bus")
        grid = wait_until(lambda: next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_TABLE),
                                       None), 20, "the grid")
        wait_until(lambda: grid.queryTable().nRows == 6, 20, "the five rows")
        before = rows_of(grid)
        drag(grid, start, end)
        what = f"a drag from row {start} to row {end}"
        shown = wait_until(lambda: by(app, pyatspi.ROLE_LABEL, status), 20, f"{status!r} after {what}")
        check(shown is not None, f"{what} shows {status!r}")
        by(app, pyatspi.ROLE_PUSH_BUTTON, "行削除").queryAction().doAction(0)
        outcome = wait_until(
            lambda: "deleted" if grid.queryTable().nRows == 5 else
            ("refused" if any(n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                              for n in walk(app)) else None), 20, f"行削除 after {what}")
        check(outcome == "deleted", f"行削除 after {what}: {outcome}")
        if outcome == "deleted":
            want = before[:deleted - 1] + before[deleted:]
            check(rows_of(grid) == want,
                  f"行削除 after {what} deletes row {deleted}: {rows_of(grid)}")
    finally:
        process.terminate()
        process.wait(10)


def main():
    program, sheet = sys.argv[1], sys.argv[2]
    # Into the new row: rows 4 and 5 summed, row 5 current. Upwards: rows 2 to 4, row 4 current.
    run_case(program, sheet, 4, 6, " 4～ 5行を選択中", 5)
    run_case(program, sheet, 4, 2, " 2～ 4行を選択中", 4)
    if failures:
        sys.exit(1)
    print("drag: 行削除 deletes the last row the figures summed")


main()
