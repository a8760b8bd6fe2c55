#!/bin/sh
# check-installed.sh ROOT PREFIX ID VERSION SHEET.123 [stripped]: an installed zabuki under
# ROOT/PREFIX (ROOT empty for a plain prefix) is complete: every file in its place, the programs
# start from there, the desktop entry and the metainfo validate, the file type works. With
# "stripped" the programs must carry no debugging sections either.
set -eu
root=$1 prefix=$2 id=$3 version=$4 sheet=$5 stripped=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
top=$root$prefix
failed=0
fail() { echo "installed tree $top: $*" >&2; failed=1; }

for f in bin/zabuki bin/zabuki-cli bin/zabuki-cli-pdf \
         share/applications/$id.desktop \
         share/mime/packages/$id.xml \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/metainfo/$id.metainfo.xml \
         share/zabuki/zabuki.wri \
         share/man/man1/zabuki.1 share/man/man1/zabuki-cli.1; do
  [ -f "$top/$f" ] || fail "$f is missing"
done
[ "$failed" -eq 0 ] || exit 1

# The help document is Rich Text, which a word processor opens by its content.
[ "$(head -c 6 "$top/share/zabuki/zabuki.wri")" = '{\rtf1' ] || fail "zabuki.wri is not RTF"

# Both programs answer without a display.
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$top/bin/zabuki" --version) || fail "zabuki --version failed"
[ "$got" = "zabuki $version" ] || fail "zabuki --version said '$got'"
got=$("$top/bin/zabuki-cli" --version) || fail "zabuki-cli --version failed"
[ "$got" = "zabuki-cli $version" ] || fail "zabuki-cli --version said '$got'"
got=$("$top/bin/zabuki-cli" check "$sheet") || fail "zabuki-cli check failed: $got"
case $got in "ok: "*" rows") ;; *) fail "zabuki-cli check said '$got'" ;; esac
# The pdf command runs its helper from zabuki-cli's own folder.
pdf=$(mktemp -d)
env -u DISPLAY -u WAYLAND_DISPLAY "$top/bin/zabuki-cli" pdf "$sheet" "$pdf/sheet.pdf" >/dev/null ||
  fail "zabuki-cli pdf failed"
[ "$(head -c 5 "$pdf/sheet.pdf" 2>/dev/null)" = "%PDF-" ] || fail "zabuki-cli pdf wrote no PDF"
rm -rf "$pdf"

if [ "$stripped" = stripped ]; then
  for p in zabuki zabuki-cli zabuki-cli-pdf; do
    if readelf -S "$top/bin/$p" | grep -q -e '\.debug_' -e '\.symtab'; then
      fail "bin/$p is not stripped"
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
