#!/usr/bin/env bash
# Installs the build into a fresh prefix, then checks that the program, its desktop entry,
# both icons and the metainfo land under the names desktops look for, agree with one
# another, and pass the freedesktop and AppStream validators. Needs no display, no network.
#   check_install.sh <cmake> <build dir> <bin dir> <data dir> <app id>
set -euo pipefail
cmake=$1 build=$2 bindir=$3 datadir=$4 id=$5

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

program=$prefix/$bindir/aligno
desktop=$prefix/$datadir/applications/$id.desktop
metainfo=$prefix/$datadir/metainfo/$id.metainfo.xml
svg=$prefix/$datadir/icons/hicolor/scalable/apps/$id.svg
png=$prefix/$datadir/icons/hicolor/32x32/apps/$id.png

[ -x "$program" ] || fail "no executable program at $program"
for f in "$desktop" "$metainfo" "$svg" "$png"; do
    [ -s "$f" ] || fail "missing or empty: ${f#"$prefix"/}"
done
[ "$failures" -eq 0 ] || exit 1

grep -q '<svg' "$svg" || fail "the scalable icon is not an SVG picture"

# PNG: 8-byte signature, then the IHDR chunk whose first fields are width and height (big-endian).
signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
[ "$signature" = 89504e470d0a1a0a ] || fail "the 32x32 icon is not a PNG (starts with $signature)"
chunk=$(od -An -c -j12 -N4 "$png" | tr -d ' \n')
[ "$chunk" = IHDR ] || fail "the PNG does not begin with its IHDR chunk (found '$chunk')"
width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
height=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
[ "$width" = 32 ] && [ "$height" = 32 ] || fail "the PNG icon is ${width}x${height}, not 32x32"

# The validators look at one file at a time; the names that tie the files together are checked here.
key() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
[ "$(key Icon)" = "$id" ] || fail "desktop entry Icon=$(key Icon) names no installed icon ($id)"
[ "$(key Exec)" = aligno ] || fail "desktop entry Exec=$(key Exec) is not the installed program"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo component id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "metainfo does not launch $id.desktop"

# desktop-file-validate exits 0 on warnings, so any output at all counts as a failure.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate:"; echo "$out" >&2
fi
# --strict fails on anything above pedantic; the one pedantic hint left is the capitals of the id.
if ! out=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then
    fail "appstreamcli validate:"; echo "$out" >&2
fi
if ! out=$(appstreamcli validate-tree --no-net --strict "$prefix" 2>&1); then
    fail "appstreamcli validate-tree:"; echo "$out" >&2
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed and valid: $id"
