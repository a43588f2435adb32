#!/usr/bin/env bash
# Every text of the program has its translation: each .ts, refreshed from the sources in a
# temporary copy as update_translations does, stays as it is and compiles with none unfinished.
# Usage: translations_test.sh LUPDATE LRELEASE SOURCE_DIR
set -euo pipefail
lupdate=$1 lrelease=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$source"/translations/aligno_*.ts; do
    name=$(basename "$ts")
    cp "$ts" "$work/$name"
    options=(-no-obsolete -locations none)
    [ "$name" = aligno_fr.ts ] && options+=(-pluralonly)
    updated=$("$lupdate" "${options[@]}" "$source/src" -ts "$work/$name" 2>&1)
    # A text lupdate cannot place in its context would land in another.
    if ! cmp -s "$ts" "$work/$name" || grep -q 'Qualifying with unknown' <<<"$updated"; then
        echo "$name is not that of the sources (cmake --build --preset default --target update_translations):"
        echo "$updated"
        diff "$ts" "$work/$name" || true
        status=1
    fi
    released=$("$lrelease" "$work/$name" -qm "$work/${name%.ts}.qm" 2>&1)
    if ! grep -q ' 0 unfinished)' <<<"$released" || grep -qi 'untranslated' <<<"$released"; then
        echo "$name: texts left unfinished:"
        echo "$released"
        status=1
    fi
done
exit $status
