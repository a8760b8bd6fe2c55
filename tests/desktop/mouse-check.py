#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""The real mouse over the grid of the real program: drags, and clicks before Ctrl+Z.

    mouse-check.py ZABUKI SHEET_FILE

Runs inside desktop-session. SHEET_FILE holds five rows. The mouse is pressed on a number cell,
moved row by row with the button held (xdotool, through the X server) and released; the figures
name the rows summed, and 行削除 deletes the last row they summed, whatever row the mouse ended
on: the new row below the rows, or a row above where the drag began. After a click on a cell has
sent the focus to an entry field, Ctrl+Z there undoes the sheet's last step, as the grid's menu
says. Exit status 77 when pyatspi is not installed.
"""
import os
import subprocess
import sys
import tempfile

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


def click(grid, row, column):
    cell = grid.queryTable().getAccessibleAt(row - 1, column)
    x, y, width, height = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2),
                    "click", "1"], check=True)


class Program:
    """The program on the sheet, its window on the bus and its grid showing the five rows."""

    def __init__(self, program, sheet):
        # A state folder of its own: the recovery copy a run before left would be offered.
        self.state = tempfile.TemporaryDirectory()
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_STATE_HOME=self.state.name)
        self.process = subprocess.Popen([program, sheet], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def __enter__(self):
        self.app = wait_until(lambda: find_app(self.process.pid), 30, "the program on the bus")
        self.grid = wait_until(
            lambda: next((n for n in walk(self.app) if n.getRole() == pyatspi.ROLE_TABLE), None),
            20, "the grid")
        wait_until(lambda: self.grid.queryTable().nRows == 6, 20, "the five rows")
        return self

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait(10)
        self.state.cleanup()


def undo_after_a_click(program, sheet):
    with Program(program, sheet) as p:
        before = rows_of(p.grid)
        click(p.grid, 2, 1)
        # The click comes through the X server and the button's action over the bus: the
        # program may take the action first, and 行削除 would then act on the row it had.
        wait_until(lambda: by(p.app, pyatspi.ROLE_LABEL, " 2～ 2行を選択中"), 20,
                   "row 2 current after the click")
        by(p.app, pyatspi.ROLE_PUSH_BUTTON, "行削除").queryAction().doAction(0)
        wait_until(lambda: p.grid.queryTable().nRows == 5, 20, "行削除 of row 2")
        click(p.grid, 1, 1)
        memo1 = by(p.app, pyatspi.ROLE_TEXT, "ﾒﾓ1")
        wait_until(lambda: memo1.getState().contains(pyatspi.STATE_FOCUSED), 20,
                   "the focus in ﾒﾓ1 after the click")
        subprocess.run(["xdotool", "key", "ctrl+z"], check=True)
        try:
            wait_until(lambda: p.grid.queryTable().nRows == 6, 10, "the undo")
        except SystemExit:
            pass
        check(rows_of(p.grid) == before,
              f"Ctrl+Z in ﾒﾓ1 after a click on the grid undoes 行削除: {rows_of(p.grid)}")


def run_case(program, sheet, start, end, status, deleted):
    with Program(program, sheet) as p:
        app, grid = p.app, p.grid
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


def main():
    program, sheet = sys.argv[1], sys.argv[2]
    # Into the new row: rows 4 and 5 summed, row 5 current. Upwards: rows 2 to 4, row 4 current.
    run_case(program, sheet, 4, 6, " 4～ 5行を選択中", 5)
    run_case(program, sheet, 4, 2, " 2～ 4行を選択中", 4)
    undo_after_a_click(program, sheet)
    if failures:
        sys.exit(1)
    print("mouse: 行削除 deletes the last row a drag summed; Ctrl+Z in a field after a click")


main()
