#!/bin/sh
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# check-mime.sh PACKAGE.xml SHEET.123: with the file type package in a private MIME database, a
# sheet file is ours whatever its name, and a Lotus 1-2-3 file named .123 stays Lotus. Without
# the package the same sheet file is taken for Lotus, which shows the package is what decides.
set -eu
package=$1 sheet=$2
ours=application/x-zabuki-sheet lotus=application/vnd.lotus-1-2-3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for db in with without; do
  mkdir -p "$tmp/$db/mime/packages"
  cp /usr/share/mime/packages/freedesktop.org.xml "$tmp/$db/mime/packages/"
done
cp "$package" "$tmp/with/mime/packages/"
for db in with without; do XDG_DATA_DIRS="$tmp/$db" update-mime-database "$tmp/$db/mime"; done

mkdir "$tmp/files" "$tmp/home"
cp "$sheet" "$tmp/files/sheet.123"
cp "$sheet" "$tmp/files/sheet renamed.dat"
printf '\000\000\002\000\006\004\006\000' >"$tmp/files/lotus-wk1.123"
printf '\000\000\032\000\000\020\004\000' >"$tmp/files/lotus-wk3.123"

failed=0
# expect DB FILE TYPE: both xdg-mime and gio see TYPE.
expect() {
  for tool in xdg-mime gio; do
    if [ "$tool" = xdg-mime ]; then
      got=$(XDG_DATA_HOME="$tmp/home" XDG_DATA_DIRS="$tmp/$1" xdg-mime query filetype "$tmp/files/$2")
    else
      got=$(XDG_DATA_HOME="$tmp/home" XDG_DATA_DIRS="$tmp/$1" gio info -a standard::content-type \
              "$tmp/files/$2" | sed -n 's/^ *standard::content-type: //p')
    fi
    if [ "$got" != "$3" ]; then
      echo "$tool, $1 the package: '$2' is '$got', expected '$3'" >&2
      failed=1
    fi
  done
}
expect with sheet.123 "$ours"
expect with "sheet renamed.dat" "$ours"
expect with lotus-wk1.123 "$lotus"
expect with lotus-wk3.123 "$lotus"
expect without sheet.123 "$lotus"
[ "$failed" -eq 0 ] && echo "MIME detection: sheet files are $ours, Lotus files stay $lotus"
exit "$failed"
