#!/bin/sh
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# check-installed.sh ROOT PREFIX ID VERSION SHEET.123 [stripped]: an installed zabuki under
# ROOT/PREFIX (ROOT empty for a plain prefix) is complete: every file in its place, the programs
# start from there, the desktop entry and the metainfo validate, the file type works. With
# "stripped" the programs must carry no debugging sections and no compiler comment either.
set -eu
root=$1 prefix=$2 id=$3 version=$4 sheet=$5 stripped=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
top=$root$prefix
failed=0
fail() { echo "installed tree $top: $*" >&2; failed=1; }

programs="bin/zabuki bin/zabuki-cli libexec/zabuki/zabuki-cli-pdf"
for f in $programs \
         share/applications/$id.desktop \
         share/mime/packages/$id.xml \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/metainfo/$id.metainfo.xml \
         share/zabuki/zabuki.wri share/zabuki/zabuki.html \
         share/man/man1/zabuki.1.gz share/man/man1/zabuki-cli.1.gz \
         share/doc/zabuki/copyright share/doc/zabuki/changelog.gz; do
  [ -f "$top/$f" ] || fail "$f is missing"
done
# The PDF helper is no command of the user's.
[ ! -e "$top/bin/zabuki-cli-pdf" ] || fail "bin/zabuki-cli-pdf is in the user's PATH"
[ "$failed" -eq 0 ] || exit 1

# The manual pages and the change log are gzip files a reader opens.
for f in share/man/man1/zabuki.1.gz share/man/man1/zabuki-cli.1.gz; do
  gzip -dc "$top/$f" | grep -q '^\.TH ' || fail "$f is no compressed manual page"
done
gzip -dc "$top/share/doc/zabuki/changelog.gz" | head -n 1 | grep -q "^zabuki ($version)" ||
  fail "the change log does not begin with release $version"
grep -q '^License: MIT$' "$top/share/doc/zabuki/copyright" || fail "the copyright file names no MIT licence"

# The help document is Rich Text, which a word processor opens by its content.
[ "$(head -c 6 "$top/share/zabuki/zabuki.wri")" = '{\rtf1' ] || fail "zabuki.wri is not RTF"
# The web page is the same help: a page of its own with as many sections as the document.
help="$top/share/zabuki"
[ "$(head -n 1 "$help/zabuki.html")" = '<!DOCTYPE html>' ] || fail "zabuki.html is no web page"
sections_wri="$(grep -c 'sb360' "$help/zabuki.wri")"
sections_html="$(grep -c '^<h2>' "$help/zabuki.html")"
[ "$sections_wri" -gt 0 ] && [ "$sections_wri" = "$sections_html" ] ||
  fail "zabuki.wri has $sections_wri sections, zabuki.html $sections_html"

# Both programs answer without a display.
# Both name their version first, then the licence.
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$top/bin/zabuki" --version) || fail "zabuki --version failed"
[ "$(echo "$got" | head -n 1)" = "zabuki $version" ] || fail "zabuki --version said '$got'"
case $got in *"MIT License"*) ;; *) fail "zabuki --version names no licence: '$got'" ;; esac
got=$("$top/bin/zabuki-cli" --version) || fail "zabuki-cli --version failed"
[ "$(echo "$got" | head -n 1)" = "zabuki-cli $version" ] || fail "zabuki-cli --version said '$got'"
case $got in *"MIT License"*) ;; *) fail "zabuki-cli --version names no licence: '$got'" ;; esac
got=$("$top/bin/zabuki-cli" check "$sheet") || fail "zabuki-cli check failed: $got"
case $got in "ok: "*" rows") ;; *) fail "zabuki-cli check said '$got'" ;; esac
# The pdf command finds its helper in the helpers' folder.
pdf=$(mktemp -d)
env -u DISPLAY -u WAYLAND_DISPLAY "$top/bin/zabuki-cli" pdf "$sheet" "$pdf/sheet.pdf" >/dev/null ||
  fail "zabuki-cli pdf failed"
[ "$(head -c 5 "$pdf/sheet.pdf" 2>/dev/null)" = "%PDF-" ] || fail "zabuki-cli pdf wrote no PDF"
rm -rf "$pdf"

if [ "$stripped" = stripped ]; then
  for p in $programs; do
    if readelf -S "$top/$p" | grep -q -e '\.debug_' -e '\.symtab' -e '\.comment'; then
      fail "$p is not stripped"
    fi
  done
fi

desktop-file-validate "$top/share/applications/$id.desktop" || fail "the desktop entry does not validate"
grep -qx "Icon=$id" "$top/share/applications/$id.desktop" || fail "the desktop entry names another icon"
appstreamcli validate --no-net --no-color "$top/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "the metainfo does not validate"
"$here/check-mime.sh" "$top/share/mime/packages/$id.xml" "$sheet" >/dev/null || fail "the file type does not work"

[ "$failed" -eq 0 ] && echo "installed tree $top: complete"
exit "$failed"
