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
Printcap $cups/printcap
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
  on_exit 'kill "$cupsd_pid" 2>/dev/null'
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
  # Keys reach the window's shortcuts once it has drawn itself.
  wait_for 30 "the window to be drawn" drawn "$window"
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
# click WINDOW TWIPS_X TWIPS_Y: a press and release at that place of the window's client area,
# as the design gives it (96 dpi: 15 twips a pixel).
click() {
  local x y
  eval "$(xwininfo -id "$1" |
    awk '/Absolute upper-left X/ { print "x=" $NF } /Absolute upper-left Y/ { print "y=" $NF }')"
  xdotool mousemove --sync $((x + $2 / 15)) $((y + $3 / 15)) mousedown 1 mouseup 1
}
same_bytes() { cmp -s "$1" "$2" || fail "$3"; }

printing=1
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP printing: a private cupsd runs its file queue only as root"
  printing=0
elif [ ! -x /usr/sbin/cupsd ]; then
  # Under ZABUKI_REQUIRE_ALL=1 (CI) a missing package is a failure, not a skip.
  [ "${ZABUKI_REQUIRE_ALL:-}" != 1 ] || fail "cups is not installed (scripts/setup.sh installs it)"
  echo "SKIP printing: cups is not installed"
  printing=0
fi
[ "$printing" = 0 ] || start_cups
start_prefix
rm -rf "$sheets" "$work"/*.png "$work/zabuki.log"
mkdir -p "$sheets"

step "Japanese text drawn with an IPA font where ＭＳ Ｐゴシック is asked for"
# Wine has no ＭＳ fonts; Qt and Wine take the IPA fonts the tests install in their place.
# Wine's font trace names the face and the file each font the program selects comes from.
fonts="$work/fonts.log"
WINEDEBUG=trace+font "$WINE" "$program/zabuki.exe" "$(windows_path "$data/normal.123")" \
  </dev/null >/dev/null 2>"$fonts" &
window="$(wait_window 60 "$title  $(windows_path "$data/normal.123")")"
wait_for 30 "the window to be drawn" drawn "$window"
screenshot japanese "$window"
end_programs
grep -a 'select_font Chosen: L"IPA P\\30b4\\30b7\\30c3\\30af"' "$fonts" | grep -a -q 'ipagp\.ttf' ||
  fail "the window selected no IPA Pゴシック (ipagp.ttf); Wine's choices are in $fonts"
rm "$fonts"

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
same_bytes "$sheets/saved.123" "$sheets/again.123" \
  "again.123 differs from saved.123, which it was opened from"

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
  fail "saved.123 lost its read-only attribute"
end_programs

step "a sheet on a UNC path (\\\\server\\share, a blank and Japanese in its folder name)"
# Wine takes \\server\share\… from the prefix's dosdevices/unc/server/share. Its file dialog
# cannot go there (a UNC path typed into it is "パスが見つかりません"), so only the start-up
# load reads from one here.
unc="$WINEPREFIX/dosdevices/unc/zabuki-server/share/家計 2026"
mkdir -p "$unc"
cp "$sheets/saved.123" "$unc/unc.123"
unc_path='\\zabuki-server\share\家計 2026\unc.123'
start_zabuki "$unc_path" "$title  $unc_path"
screenshot unc "$window"
end_programs

step "a sheet on a path of more than 260 characters, opened at start"
# Wine's file dialog cannot take such a path: one typed into it ends the program in Wine's
# comdlg32 (a page fault in its own code), so only the start-up load reads from one here.
long="$sheets"
while [ ${#long} -lt 300 ]; do long="$long/a-folder-with-a-long-name-$((${#long} % 97))"; done
mkdir -p "$long"
cp "$sheets/saved.123" "$long/long.123"
long_path="$(windows_path "$long/long.123")"
echo "   ${#long_path} characters"
start_zabuki "$long_path" "$title  $long_path"
screenshot long "$window"
end_programs

step "the calculator button: the message for a missing calc.exe, then a stand-in started"
# Wine ships no calc.exe. The stand-in writes the file that ZABUKI_CALC_STARTED names, which the
# program hands on to what it starts.
calc_mark="$work/calc-started"
rm -f "$calc_mark"
export ZABUKI_CALC_STARTED="$(windows_path "$calc_mark")"
start_zabuki "" "$title  新規データ"
# 上等な電卓を呼び出す (Command9) in the middle: a new sheet's window has the design's size.
click "$window" $((3420 + 2535 / 2)) $((1500 + 375 / 2))
missing="$(wait_window 30 "上等な電卓")"
screenshot calculator-missing "$missing"
keys Return
cp "$standin" "$drive/windows/system32/calc.exe"
click "$window" $((3420 + 2535 / 2)) $((1500 + 375 / 2))
wait_for 30 "the stand-in calc.exe to start" test -e "$calc_mark"
window_named "上等な電卓" >/dev/null && fail "a message came although calc.exe started"

step "help: zabuki.wri handed to the shell, which opens it in WordPad"
press_in_window F1
help_window() { xdotool search --onlyvisible --name 'zabuki\.wri' | head -n 1 | grep .; }
wait_for 60 "a window showing zabuki.wri" help_window
screenshot help "$(help_window)"
"$WINE" taskkill /IM wordpad.exe </dev/null >/dev/null 2>&1 || true
end_programs

if [ "$printing" = 1 ]; then
  step "printing through Wine's spooler on the private B5 queue"
  start_zabuki "$(windows_path "$sheets/saved.123")" "$title  $(windows_path "$sheets/saved.123")"
  press_in_window ctrl+p
  confirm="$(wait_window 30 "$title  印刷")"
  wait_for 30 "the print dialog to be drawn" drawn "$confirm"
  # いいよ (Command1) in the middle; the dialog's default is やっぱりダメ.
  click "$confirm" $((600 + 1635 / 2)) $((960 + 495 / 2))
  printed() { [ -s "$cups/out/job.ps" ] && [ -z "$(lpstat -o 2>/dev/null)" ]; }
  wait_for 120 "the job in $cups/out/job.ps" printed
  # B5 as the queue gives it, 516 x 729 points: Wine's driver asks for it in the job (the print
  # service adds its own request of the queue's paper after it), and what is drawn lies on it.
  job="$cups/out/job.ps"
  sizes="$(grep -a '^%%BeginFeature: \*PageSize' "$job" | sort -u)"
  [ "$sizes" = "%%BeginFeature: *PageSize B5" ] || fail "the job asks for the paper: $sizes"
  read -r _ left bottom right top < <(grep -a '^%%BoundingBox: [0-9]' "$job" | tail -n 1)
  [ "$left" -ge 0 ] && [ "$bottom" -ge 0 ] && [ "$right" -le 516 ] && [ "$top" -le 729 ] &&
    [ "$right" -gt 400 ] && [ "$top" -gt 600 ] ||
    fail "the drawing's box $left $bottom $right $top is not that of a B5 page"
  # The printout's ＭＳ 明朝 is an IPA Mincho.
  grep -a -q '/IPAMincho' "$job" || fail "the job carries no IPA Mincho"
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r60 -dFirstPage=1 -dLastPage=1 \
    -sOutputFile="$work/printed.png" "$job"
  end_programs
fi

echo "All Windows desktop checks passed."
