#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# What only Windows has, tried on the real zabuki.exe under Wine in a Japanese locale, driven
# from outside by keys and clicks (xdotool), inside tests/desktop/desktop-session:
#   check-desktop.sh PROGRAM_FOLDER CALC_STANDIN.exe WORK_DIR
# PROGRAM_FOLDER holds zabuki.exe as it is shipped (the portable zip's folder). Each step says
# what it checks; the screenshots are left in WORK_DIR/*.png to be looked at.
program="$(realpath "$1")"
standin="$(realpath "$2")"
work="$3"
source "$(dirname "$0")/wine-prefix.sh"
data="$(realpath "$(dirname "$0")/../data")"
title="【ざぶきのすけ】Ver.1.0"
sheets="$work/sheets"

# A private print service with a B5 queue that prints to a file: Wine's printers are the queues
# of the service that CUPS_SERVER names, and its default queue is Wine's default printer. The
# prefix is made after it, so that Wine finds the queue.
cups="$work/cups"
start_cups() {
  rm -rf "$cups"
  mkdir -p "$cups"/{conf,spool,cache,state,log,out}
  chmod 755 "$cups" "$cups/out"
  chmod 777 "$cups/out"
  cat >"$cups/conf/cups-files.conf" <<CONF
ServerRoot $cups/conf
RequestRoot $cups/spool
TempDir $cups/spool
CacheDir $cups/cache
StateDir $cups/state
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
SystemGroup root
FileDevice Yes
CONF
  cat >"$cups/conf/cupsd.conf" <<CONF
Listen $cups/socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  /usr/sbin/cupsd -f -c "$cups/conf/cupsd.conf" -s "$cups/conf/cups-files.conf" \
    >"$cups/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  trap 'kill "$cupsd_pid" 2>/dev/null || true; "$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
  export CUPS_SERVER="$cups/socket"
  wait_for 20 "the private cupsd" sh -c 'LC_ALL=C lpstat -r | grep -q "is running"'
  lpadmin -p wineB5 -E -v "file://$cups/out/job.ps" -m drv:///sample.drv/generic.ppd \
    -o PageSize=B5
  lpadmin -d wineB5
}

# make_sheet NAME TOP LEFT HEIGHT WIDTH: the sample sheet with this window place, in twips.
make_sheet() {
  LC_ALL=C sed -e "2s/.*/ $2 \r/" -e "3s/.*/ $3 \r/" -e "4s/.*/ $4 \r/" -e "5s/.*/ $5 \r/" \
    "$data/normal.123" >"$sheets/$1"
}
# start_zabuki ARGUMENT EXPECTED_TITLE: starts the program with a sheet and waits for its window.
start_zabuki() {
  "$WINE" "$program/zabuki.exe" "$1" </dev/null >>"$work/zabuki.log" 2>&1 &
  window="$(wait_window 60 "$2")"
  xdotool windowactivate --sync "$window"
}
# Each program ends by closing its windows; the next step starts from none.
end_programs() {
  "$WINE" taskkill /IM zabuki.exe </dev/null >/dev/null 2>&1 || true
  no_program() { [ -z "$(prefix_processes 'zabuki\.exe')" ]; }
  wait_for 30 "zabuki.exe to end" no_program
}
# keys KEY...: typed into the window that has the focus, as a user types them.
keys() { xdotool key --delay 30 "$@"; }
# press_in_window KEY: a shortcut of the main window, given the focus first.
press_in_window() {
  xdotool windowactivate --sync "$window"
  keys "$1"
}
# answer_dialog TITLE TEXT: replaces the file name of the file dialog and presses Enter; the
# dialog's window is left in $dialog.
answer_dialog() {
  dialog="$(wait_window 30 "$1")"
  xdotool windowactivate --sync "$dialog"
  keys End shift+Home BackSpace
  xdotool type --delay 15 "$2"
  keys Return
}
# click TWIPS_X TWIPS_Y: a press and release at that place of the window's client area (96 dpi).
click() {
  local x y
  eval "$(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ { print "x=" $NF } /Absolute upper-left Y/ { print "y=" $NF }')"
  xdotool mousemove --sync $((x + $1 / 15)) $((y + $2 / 15)) mousedown 1 mouseup 1
}
same_bytes() { cmp -s "$1" "$2" || fail "$3"; }

mkdir -p "$work"
work="$(realpath "$work")"
sheets="$work/sheets"
printing=1
if [ "$(id -u)" -ne 0 ] || [ ! -x /usr/sbin/cupsd ]; then
  echo "SKIP printing: a private cupsd runs its file queue only as root, with cups installed"
  printing=0
fi
[ "$printing" = 0 ] || start_cups
start_prefix
rm -rf "$sheets" "$work"/*.png "$work/zabuki.log"
mkdir -p "$sheets"

step "the native Save dialog: its caption, .123 added, the window place written back"
# A place the window can take on this screen, above its least size.
make_sheet place.123 1500 3000 7500 10500
start_zabuki "$(windows_path "$sheets/place.123")" "$title  $(windows_path "$sheets/place.123")"
press_in_window ctrl+s
answer_dialog "名前を付けて保存" "$(windows_path "$sheets/saved")"
wait_window 30 "$title  saved.123" >/dev/null
head_lines() { sed -n 2,5p "$1"; }
[ "$(head_lines "$sheets/saved.123")" = "$(head_lines "$sheets/place.123")" ] ||
  fail "the window place saved is $(head_lines "$sheets/saved.123" | tr -d '\r\n'), not" \
    "$(head_lines "$sheets/place.123" | tr -d '\r\n')"
screenshot saved "$window"

step "the native Open dialog, .123 added"
make_sheet other.123 1500 3000 7500 10500
press_in_window ctrl+o
answer_dialog "開く" "$(windows_path "$sheets/other")"
wait_window 30 "$title  other.123" >/dev/null
end_programs

step "started again from the saved sheet, the window saves the same bytes"
start_zabuki "$(windows_path "$sheets/saved.123")" "$title  $(windows_path "$sheets/saved.123")"
press_in_window ctrl+s
answer_dialog "名前を付けて保存" "$(windows_path "$sheets/again")"
wait_window 30 "$title  again.123" >/dev/null
same_bytes "$sheets/saved.123" "$sheets/again.123" "again.123 differs from saved.123, which it was opened from"

step "a read-only sheet file is refused and stays read-only"
# Wine keeps the read-only attribute as the file's lack of write permission.
wine cmd /c attrib +r "$(windows_path "$sheets/saved.123")" >/dev/null
stat -c %A "$sheets/saved.123" | grep -q '^-r-.r-.r-' || fail "attrib +r left saved.123 writable"
cp "$sheets/saved.123" "$work/saved.before"
press_in_window ctrl+s
answer_dialog "名前を付けて保存" "$(windows_path "$sheets/saved")"
# The dialog asks before it replaces a file (Wine maps that question box but leaves it unpainted
# on this X server; it takes its keys all the same): Enter is はい. The program then refuses.
wait_window 30 "名前を付けて保存" "$dialog" >/dev/null
keys Return
refusal="$(wait_window 30 "データを保存できません。")"
screenshot read-only-refused "$refusal"
keys Return
same_bytes "$work/saved.before" "$sheets/saved.123" "the read-only saved.123 was changed"
wine cmd /c attrib "$(windows_path "$sheets/saved.123")" | grep -q '^ *A* *R' ||
  fail "saved.123 lost its read-only attribute: $(wine cmd /c attrib "$(windows_path "$sheets/saved.123")")"
end_programs

echo "All Windows desktop checks passed."
