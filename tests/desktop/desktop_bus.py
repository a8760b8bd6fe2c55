# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""The program's window as the accessibility bus (AT-SPI) shows it, for the desktop scripts.

Importing it exits with status 77 when pyatspi is not installed.
"""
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


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def wait_until(predicate, seconds, what):
    """The predicate's first true value, the bus's events let in meanwhile; exits at the limit."""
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
