#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""What the Orca screen reader says, read from its speech log, while the keyboard alone works
the real program.

    orca-check.py ZABUKI SHEET_FILE

Runs inside desktop-session, with Orca speaking Japanese through speech-dispatcher and
espeak-ng into a silent sound device, as a blind user on a Japanese desktop would have it.
Checks: after a row is typed in, Orca announces the memo field the focus went back to and the
new total and average; a confirmation dialog is read with its question; a message box is
announced for what it means (a warning as 警告, the end of a printout as a dialog). Exit status
77 when Orca, speech-dispatcher, espeak-ng or pyatspi is not installed.
"""
import logging
import os
import shutil
import subprocess
import sys
import tempfile
import time

ORCA = "/usr/bin/orca"  # only to tell whether Orca is installed


def run_orca(log_path):
    """Orca itself, its speech log written line by line into log_path as well. Started as its
    launcher would, less the launcher's one-Orca-a-user rule, which would stop the check beside
    a user's own Orca (or with --replace, kill it)."""
    handler = logging.FileHandler(log_path, encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    logging.getLogger("speech").addHandler(handler)
    from orca import orca
    manager = orca.getSettingsManager()
    manager.activate(None, {})
    sys.path.insert(0, manager.getPrefsDir())
    sys.exit(orca.main())


if len(sys.argv) == 3 and sys.argv[1] == "--orca":
    run_orca(sys.argv[2])
    sys.exit(0)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_bus import (check, finish, focused, main_window, pyatspi, start, stop,  # noqa: E402
                         wait_until, walk, xdo)

NEEDED = (ORCA, "/usr/bin/speech-dispatcher", "/usr/lib/speech-dispatcher-modules/sd_espeak-ng",
          "/usr/bin/espeak-ng", "/usr/share/i18n/locales/ja_JP")
missing = [path for path in NEEDED if not os.path.exists(path)]
if missing:
    print(f"SKIP: not installed: {' '.join(missing)} (scripts/setup.sh installs them)",
          file=sys.stderr)
    sys.exit(77)


class SpeechLog:
    """Orca's speech log, read from a mark on."""

    def __init__(self, path):
        self.path = path
        self.start = 0

    def text(self):
        with open(self.path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def mark(self):
        self.start = len(self.text())

    def since(self):
        return self.text()[self.start:]

    def wait_for(self, *phrases, seconds=40):
        """True when every phrase was said, in this order, since the mark."""
        def said():
            heard, at = self.since(), 0
            for phrase in phrases:
                at = heard.find(phrase, at)
                if at < 0:
                    return False
                at += len(phrase)
            return True
        try:
            wait_until(said, seconds, f"Orca to say {phrases}")
            return True
        except SystemExit:
            print(f"Orca said since the mark:\n{self.since()}", file=sys.stderr)
            return False


def prepare(folder):
    """A Japanese locale of the test's own, speech into a silent sound device, and Orca's own
    preferences folder; the environment Orca and the program run with."""
    env = dict(os.environ)
    locales = os.path.join(folder, "locales")
    os.makedirs(locales)
    subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", os.path.join(locales, "ja_JP.UTF-8")],
                   check=True)
    home = os.path.join(folder, "home")
    speechd = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(home)
    os.makedirs(speechd, exist_ok=True)
    with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
        conf.write('AudioOutputMethod "alsa"\n'
                   'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                   'DefaultModule espeak-ng\n')
    # No sound card here: ALSA's null device takes the speech, as fast as it comes.
    with open(os.path.join(home, ".asoundrc"), "w") as asound:
        asound.write("pcm.!default { type null }\n")
    env.update(HOME=home, LOCPATH=locales, LANG="ja_JP.UTF-8", LANGUAGE="ja")
    env.pop("LC_ALL", None)
    # No printer: printing offers a PDF file instead.
    env["CUPS_SERVER"] = os.path.join(folder, "no-cups-here")
    return env


def main():
    program, sheet = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="orca-check.")
    try:
        env = prepare(folder)
        log = SpeechLog(os.path.join(folder, "speech.log"))
        open(log.path, "w").close()
        orca = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--orca", log.path],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not log.wait_for("Screen reader on", seconds=60):
                raise SystemExit("Orca did not start")
            process = start(program, sheet, env=env)
            try:
                work(log, process, folder)
            finally:
                stop(process)
        finally:
            stop(orca)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    finish("Orca: the focus and the new figures after an entry, every question and message")


def work(log, process, folder):
    app = main_window(process)
    # Orca has announced the window and the field; what it says from here on is checked.
    log.wait_for("ﾒﾓ1 テキスト")

    # One row typed in: the focus goes back to memo 1, which Orca names, and it says the new
    # figures of the sheet (1032.8333 + 12 over six rows).
    for text, next_field in (("a", "ﾒﾓ2"), ("b", "数値")):
        log.mark()
        xdo("type", "--delay", "30", text)
        xdo("key", "Return")
        log.wait_for(f"{next_field} テキスト")
    log.mark()
    xdo("type", "--delay", "30", "12")
    xdo("key", "Return")
    check(log.wait_for("ﾒﾓ1 テキスト", "合計 1044.83333333333 平均 174.138888888889"),
          "after the entry Orca names memo 1 and says the new total and average")

    # The questions of the dialogs, read with their captions.
    for keys, question in (("ctrl+q", "【ざぶきのすけ】を終了してよろしいですか？"),
                           ("ctrl+p", "プリンターの準備はよろしいですか？")):
        log.mark()
        xdo("key", keys)
        check(log.wait_for(f"ダイアログ {question}", "やっぱりダメ プッシュボタン"),
              f"Orca reads the question {question}")
        xdo("key", "Escape")
        log.wait_for("ﾒﾓ1 テキスト")

    # A refusal is a warning. 行削除 is reached with Tab, as a user who cannot see the mouse
    # would: from memo 1 past the other fields, the grid and the commands above it. (A mouse
    # click would race Orca: when it takes the button's release only after the warning came up,
    # it moves into the warning silently and says no more than its OK button.)
    xdo("key", "--delay", "50", *["Tab"] * 12)
    wait_until(lambda: any(n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "行削除"
                           for n in focused(app)), 40, "the focus on 行削除")
    log.wait_for("行削除 プッシュボタン")
    log.mark()
    xdo("key", "space")
    check(log.wait_for("警告", "その行は削除できません"), "a refusal is announced as a warning")
    xdo("key", "Return")
    log.wait_for("行削除 プッシュボタン")

    # A printout into a PDF file, with no printer: the end of it is news, not a warning.
    log.mark()
    xdo("key", "ctrl+p")
    log.wait_for("やっぱりダメ プッシュボタン")
    xdo("key", "shift+Tab")  # to いいよ
    wait_until(lambda: any(n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "いいよ"
                           for n in focused(app)), 40, "the focus on いいよ")
    xdo("key", "Return")
    check(log.wait_for("警告"), "no printer is announced as a warning")
    xdo("key", "Return")
    # The file dialog, once its name field has the focus.
    wait_until(lambda: any(n.getRole() == pyatspi.ROLE_DIALOG and n.name == "名前を付けて保存"
                           for n in walk(app)) and
               any(n.getRole() == pyatspi.ROLE_TEXT for n in focused(app)), 40,
               "the save dialog of the PDF file")
    pdf = os.path.join(folder, "printed.pdf")
    xdo("key", "ctrl+a")
    xdo("type", "--delay", "10", pdf)
    log.mark()
    xdo("key", "Return")
    wait_until(lambda: os.path.exists(pdf), 40, "the PDF file")
    check(log.wait_for("ダイアログ 印刷を終了しました。"),
          "the end of the printout is announced as a dialog with its message")
    check("警告" not in log.since(), f"the end of the printout is no warning: {log.since()}")
    xdo("key", "Return")


main()
