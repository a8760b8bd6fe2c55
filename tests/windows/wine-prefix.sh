# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# Sourced by the checks of the Windows programs under Wine (tests/windows/check-*.sh), which
# run inside tests/desktop/desktop-session: a new Wine prefix in "$work/wine" for a Japanese
# Windows (code page 932), with a HOME of its own, and the waits and window look-ups they share.
# Needs $work set; ends the prefix's Wine server on exit.
set -euo pipefail

# A failure leaves the screen as it was in $work/failure.png.
# on_exit COMMAND: run when the check ends, the last one given first.
cleanups=()
on_exit() { cleanups=("$1" "${cleanups[@]}"); }
run_cleanups() {
  local command
  for command in "${cleanups[@]}"; do eval "$command" || true; done
}
trap run_cleanups EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -z "${DISPLAY:-}" ] || xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$work/failure.png"
  exit 1
}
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

mkdir -p "$work"
work="$(realpath "$work")"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINE" ] || WINE="$(command -v wine64 || command -v wine)"
[ -x "$WINESERVER" ] || WINESERVER="$(command -v wineserver)"
# No Mono or Gecko (Wine would offer to download them), and no menu builder: it would copy
# Start-menu entries and file types into the desktop of the user running the check.
export WINEPREFIX="$work/wine" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
export LOCPATH="$work/locale" LANG=ja_JP.UTF-8
unset LC_ALL LANGUAGE WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
drive="$WINEPREFIX/drive_c"

# start_prefix: a new prefix with a server of its own that outlives the programs.
start_prefix() {
  rm -rf "$WINEPREFIX" "$HOME"
  mkdir -p "$WINEPREFIX" "$HOME" "$LOCPATH"
  [ -d "$LOCPATH/$LANG" ] || localedef -i ja_JP -f UTF-8 "$LOCPATH/$LANG"
  on_exit '"$WINESERVER" -k >/dev/null 2>&1'
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 || fail "the Wine server of $WINEPREFIX does not start"
  "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || fail "Wine does not set up $WINEPREFIX"
}
# wine ARG...: a Windows program's output without its CRs, its errors dropped.
wine() { "$WINE" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# windows_path UNIX_PATH: the absolute path as Windows programs of the prefix name it, on the
# drive Z: that Wine gives the whole file system (winepath cuts paths at 260 characters).
windows_path() { local p="$1"; echo "Z:${p//\//\\}"; }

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
# window_named TITLE [OTHER_THAN]: a shown X window with exactly this title (but that one).
window_named() {
  xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$" |
    grep -vxF "${2:-none}" | head -n 1 | grep .
}
# wait_window SECONDS TITLE [OTHER_THAN]: waits for it and prints its id.
wait_window() {
  wait_for "$1" "the window '$2'" window_named "$2" "${3:-}"
  window_named "$2" "${3:-}"
}
# drawn WINDOW: whether the window shows more than a few colours, that is more than its empty
# background: what a screenshot is taken after.
drawn() {
  local colours
  colours="$(xwd -id "$1" -silent | xwdtopnm 2>/dev/null | ppmhist -noheader | wc -l)"
  [ "$colours" -gt 4 ]
}
# screenshot NAME [WINDOW]: the window, once drawn, or else the whole screen, as $work/NAME.png
# to look at. (A grab of the screen leaves the windows of another depth than the screen's, such
# as Wine's message boxes, black.)
screenshot() {
  local target=(-root)
  if [ -n "${2:-}" ]; then
    wait_for 30 "window $2 to be drawn" drawn "$2"
    target=(-id "$2")
  fi
  xwd "${target[@]}" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$work/$1.png"
}
