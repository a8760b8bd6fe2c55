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

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
    import pyatspi
except (ImportError, ValueError) as error:
    print(f"SKIP: pyatspi is not installed ({error}); scripts/setup.sh installs it", file=sys.stderr)
    sys.exit(77)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", file=sys.stderr)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def focused(app):
    return [n for n in walk(app) if n.getState().contains(pyatspi.STATE_FOCUSED)]


def describe(nodes):
    return [f"{n.getRoleName()} {n.name!r}" for n in nodes]


def wait_until(predicate, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise SystemExit(f"gave up waiting for {what}")


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def by(app, role, name):
    return next((n for n in walk(app) if n.getRole() == role and n.name == name), None)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def main():
    program, sheet = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    events = []

    def heard(event):
        if event.type.startswith("focus") or event.detail1 == 1:
            events.append((event.type, event.source.getRoleName(), event.source.name))

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused", "focus:")
    process = subprocess.Popen([program, sheet], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        app = wait_until(lambda: find_app(process.pid), 30, "the program on the bus")
        memo1 = wait_until(lambda: by(app, pyatspi.ROLE_TEXT, "ﾒﾓ1"), 20, "the memo field")
        wait_until(lambda: memo1.getState().contains(pyatspi.STATE_FOCUSED), 20,
                   "the focus in the memo field")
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
        process.terminate()
        process.wait(10)
    if failures:
        sys.exit(1)
    print("screen reader: one focused object, named grid and figures, row numbers once")


main()
