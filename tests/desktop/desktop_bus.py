# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""The program's window as the accessibility bus (AT-SPI) shows it, for the desktop scripts:
the program started and found on the bus, its controls walked, keys typed with xdotool, waits
on what can be seen, and the failures of a check collected.

Importing it exits with status 77 when pyatspi is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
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
    return condition


def finish(passed):
    """Exit status 1 when a check failed, otherwise the line that says what passed."""
    if failures:
        sys.exit(1)
    print(passed)


def walk(node):
    """The node and everything below it. A node the program removes while it is walked (a row
    deleted, a dialog closed) is passed over, with what was below it."""
    yield node
    try:
        count = node.childCount
    except GLib.GError:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except GLib.GError:
            continue
        if child is not None:
            yield from walk(child)


def focused(app):
    return [n for n in walk(app) if n.getState().contains(pyatspi.STATE_FOCUSED)]


def describe(nodes):
    return [f"{n.getRoleName()} {n.name!r}" for n in nodes]


def wait_until(predicate, seconds, what):
    """The predicate's first true value, the bus's events let in meanwhile; exits at the limit.
    A node that vanishes while the predicate reads it (a row deleted, a dialog closed) makes that
    look count as not yet, and the next look reads the tree as it is then."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        try:
            value = predicate()
        except GLib.GError:
            value = None
        if value:
            return value
        time.sleep(0.05)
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


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def xdo(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def start(program, *arguments, env=None):
    """The program with the accessibility bridge on and a state folder of its own, so that no
    recovery copy an earlier run left asks its question first; stop it with stop()."""
    state = tempfile.mkdtemp(prefix="zabuki-state.")
    env = dict(os.environ if env is None else env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_STATE_HOME=state)
    process = subprocess.Popen([program, *arguments], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    process.state_folder = state
    return process


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(10)
    shutil.rmtree(getattr(process, "state_folder", ""), ignore_errors=True)


def main_window(process, field="ﾒﾓ1"):
    """The program's node on the bus once the field has the focus."""
    app = wait_until(lambda: find_app(process.pid), 30, "the program on the bus")
    node = wait_until(lambda: by(app, pyatspi.ROLE_TEXT, field), 20, f"the field {field}")
    wait_until(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 20,
               f"the focus in {field}")
    return app
