#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# The Windows installer as a user meets it, under Wine in a Japanese locale (code page 932), run
# inside tests/desktop/desktop-session:
#   check-windows-install.sh SETUP.exe PORTABLE.zip WORK_DIR
# In a new Wine prefix: a silent install (/S) puts the portable zip's files into Program Files,
# the Start-menu entry and the .123 file type; a sheet file opened through the file type and the
# Start-menu entry each start the installed zabuki.exe with no WINEPATH or plugin path; then the
# silent uninstall leaves the prefix's files and registry as they were before the install.
# A screenshot of the started windows is left in WORK_DIR/installed.png.
set -euo pipefail
setup="$(realpath "$1")"
zip="$(realpath "$2")"
work="$3"

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }
# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_for() {
  local seconds="$1" what="$2"
  shift 2
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "gave up after $seconds s waiting for $what"
}

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINE" ] || WINE="$(command -v wine64 || command -v wine)"
[ -x "$WINESERVER" ] || WINESERVER="$(command -v wineserver)"
rm -rf "$work/wine" "$work/portable" "$work/sheets" "$work/home"
mkdir -p "$work/locale" "$work/sheets" "$work/wine" "$work/home"
# No Mono or Gecko (Wine would offer to download them), and no menu builder: it would copy the
# Start-menu entry and the file type into the desktop of the user running the check. HOME is
# the check's own all the same.
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
export LOCPATH="$work/locale" LANG=ja_JP.UTF-8
unset LC_ALL LANGUAGE WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
[ -d "$LOCPATH/$LANG" ] || localedef -i ja_JP -f UTF-8 "$LOCPATH/$LANG"
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
"$WINESERVER" -p </dev/null >/dev/null 2>&1
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1
wine() { "$WINE" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

drive="$WINEPREFIX/drive_c"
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
      grep -v -e '^$' -e '^#time=' -e '^\[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters' \
        >"$work/$1-$hive.txt"
  done
}
snapshot before

step "silent install"
"$WINE" "$setup" /S </dev/null >/dev/null 2>&1 || fail "the installer exited with status $?"
[ -f "$folder/zabuki.exe" ] || fail "no zabuki.exe in $folder"
[ -f "$shortcut" ] || fail "no Start-menu entry $shortcut"

step "the installed files are the portable zip's"
mkdir -p "$work/portable"
unzip -q "$zip" -d "$work/portable"
portable=("$work"/portable/*/)
[ ${#portable[@]} -eq 1 ] || fail "the zip holds ${#portable[@]} folders, not one"
diff -r -x uninstall.exe "${portable[0]}" "$folder" || fail "the installed files differ from the zip's"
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

# The processes of this prefix whose command line (as Wine names them: the Windows path of the
# program first) matches the extended regular expression.
prefix_processes() {
  local cmdline pid
  for cmdline in /proc/[0-9]*/cmdline; do
    pid="${cmdline#/proc/}"
    pid="${pid%/cmdline}"
    { tr '\0' ' ' <"$cmdline"; } 2>/dev/null | grep -Eq "$1" || continue
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      echo "$pid"
  done
}
installed_processes() { prefix_processes '^C:\\Program Files\\zabuki\\zabuki\.exe'; }
window_named() { xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[][\.*^$]/\\&/g')\$"; }

step "a sheet file opened through its type starts the installed program"
# A folder with a blank and Japanese letters in its name, as users have them.
mkdir -p "$work/sheets/家計 2026"
sheet="$work/sheets/家計 2026/normal.123"
cp "$(dirname "$0")/../data/normal.123" "$sheet"
windows_path="$(wine winepath -w "$sheet")"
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
gone() { [ ! -e "$folder" ] && [ ! -e "$shortcut" ]; }
wait_for 60 "the uninstaller to remove $folder" gone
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
