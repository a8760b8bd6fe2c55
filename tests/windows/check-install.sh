#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# The Windows installer as a user meets it, under Wine in a Japanese locale (code page 932), run
# inside tests/desktop/desktop-session:
#   check-install.sh SETUP.exe PORTABLE.zip WORK_DIR
# In a new Wine prefix: a silent install (/S) puts the portable zip's files into Program Files,
# the Start-menu entry and the .123 file type; a sheet file opened through the file type and the
# Start-menu entry each start the installed zabuki.exe with no WINEPATH or plugin path; then the
# silent uninstall leaves the prefix's files and registry as they were before the install, the
# .123 files given back to the program that had them.
# A screenshot of the started windows is left in WORK_DIR/installed.png.
setup="$(realpath "$1")"
zip="$(realpath "$2")"
work="$3"
source "$(dirname "$0")/wine-prefix.sh"
start_prefix
rm -rf "$work/portable" "$work/sheets"
mkdir -p "$work/sheets"

folder="$drive/Program Files/zabuki"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/【ざぶきのすけ】.lnk"
title="【ざぶきのすけ】Ver.1.0"

# What an install may change and an uninstall must give back: every file of the drive, and the
# machine's and the user's registry. The temporary folder and the system parameters Wine keeps
# for the session are no part of it.
snapshot() {
  (cd "$drive" && find . -path ./users/*/Temp -prune -o -print | LC_ALL=C sort) >"$work/$1.files"
  local hive
  for hive in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
    "$WINE" reg export "$hive\\Software" "Z:$(echo "$work/$1-$hive.reg" | tr / '\\')" /y \
      </dev/null >/dev/null 2>&1
    iconv -f UTF-16LE -t UTF-8 "$work/$1-$hive.reg" | tr -d '\r' |
      grep -v -e '^$' -e '^#time=' \
        -e '^\[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters' >"$work/$1-$hive.txt"
  done
}
# Another program has the .123 files already, as a spreadsheet of the same extension would: the
# uninstall must give them back to it.
wine reg add 'HKLM\Software\Classes\.123' /ve /d Lotus123.Worksheet /f >/dev/null
snapshot before

step "silent install"
# Once in a few dozen runs here the silent installer ends at once with status 1 (NSIS's "aborted")
# and installs nothing; a second try then installs. A retry is said, with Wine's errors of the
# failed try kept in install-errors.log, so that a failure that stays is seen.
if ! WINEDEBUG=err+all "$WINE" "$setup" /S </dev/null >/dev/null 2>"$work/install-errors.log"; then
  echo "RETRY: the silent installer failed once (Wine's errors: $work/install-errors.log)"
  "$WINE" "$setup" /S </dev/null >/dev/null 2>&1 || fail "the installer exited with status $?"
fi
[ -f "$folder/zabuki.exe" ] || fail "no zabuki.exe in $folder"
[ -f "$shortcut" ] || fail "no Start-menu entry $shortcut"

step "the installed files are the portable zip's"
mkdir -p "$work/portable"
unzip -q "$zip" -d "$work/portable"
portable=("$work"/portable/*/)
[ ${#portable[@]} -eq 1 ] || fail "the zip holds ${#portable[@]} folders, not one"
diff -r -x uninstall.exe "${portable[0]}" "$folder" ||
  fail "the installed files differ from the zip's"
for file in zabuki.exe zabuki-cli.exe zabuki-cli-pdf.exe platforms/qwindows.dll qtbase_ja.qm \
  zabuki.wri LICENSE.txt licenses/Qt-LGPL-3.0.txt licenses/SOURCE-Qt.txt uninstall.exe; do
  [ -f "$folder/$file" ] || fail "$file is not installed"
done
compgen -G "$folder/styles/*.dll" >/dev/null || fail "no style is installed"

step "the .123 file type"
query() { wine reg query "$1" /ve | LC_ALL=C sed -n 's/^ .*REG_SZ *//p' | head -n 1; }
[ "$(query 'HKLM\Software\Classes\.123')" = zabuki.Sheet ] ||
  fail ".123 is not zabuki's: $(wine reg query 'HKLM\Software\Classes\.123')"
command_line="$(query 'HKLM\Software\Classes\zabuki.Sheet\shell\open\command')"
[ "$command_line" = '"C:\Program Files\zabuki\zabuki.exe" "%1"' ] ||
  fail "the open command is '$command_line'"

installed_processes() { prefix_processes '^C:\\Program Files\\zabuki\\zabuki\.exe'; }

step "a sheet file opened through its type starts the installed program"
# A folder with a blank and Japanese letters in its name, as users have them.
mkdir -p "$work/sheets/家計 2026"
sheet="$work/sheets/家計 2026/normal.123"
cp "$(dirname "$0")/../data/normal.123" "$sheet"
windows_path="$(windows_path "$sheet")"
"$WINE" start /unix "$sheet" </dev/null >/dev/null 2>&1
wait_for 60 "the window '$title  $windows_path'" window_named "$title  $windows_path"
[ -n "$(installed_processes)" ] || fail "no zabuki.exe runs from $folder"

step "the Start-menu entry starts it with a new sheet"
"$WINE" start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\【ざぶきのすけ】.lnk" \
  </dev/null >/dev/null 2>&1
wait_for 60 "the window '$title  新規データ'" window_named "$title  新規データ"
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$work/installed.png"

step "closing the windows ends the programs"
"$WINE" taskkill /IM zabuki.exe </dev/null >/dev/null 2>&1 || true
no_installed_process() { [ -z "$(installed_processes)" ]; }
wait_for 30 "the programs to end" no_installed_process

step "silent uninstall"
"$WINE" "C:\\Program Files\\zabuki\\uninstall.exe" /S </dev/null >/dev/null 2>&1 ||
  fail "the uninstaller exited with status $?"
# The uninstaller hands over to a copy of itself and returns at once: the copy removes the files.
gone() { [ ! -e "$folder" ]; }
wait_for 60 "the uninstaller to remove $folder" gone
[ ! -e "$shortcut" ] || fail "the uninstall left the Start-menu entry $shortcut"
no_uninstaller() { [ -z "$(prefix_processes 'Au_\.exe')" ]; }
wait_for 30 "the uninstaller's copy to end" no_uninstaller

step "nothing is left behind"
snapshot after
left=0
diff -u "$work/before.files" "$work/after.files" || left=1
for hive in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
  diff -u "$work/before-$hive.txt" "$work/after-$hive.txt" || left=1
done
[ "$left" = 0 ] || fail "the uninstall left the differences above"
echo "The installer installs, starts and uninstalls cleanly."
