#!/usr/bin/env bash
# The two manual pages as man shows them: not one warning from man or groff, and the tool's page
# names every option and every exit status of the tool's own help, so the two cannot drift apart.
# Skipped (77) where man is missing.
#   manual_test.sh <folder of the pages> <aligno-solveur>
set -u
dir=$1 solveur=$2
command -v man >/dev/null || { echo "man missing: skipped"; exit 77; }
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
shown() { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$1"; }

for page in aligno.6 aligno-solveur.6; do
    warnings=$(shown "$dir/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $page:"$'\n'"$warnings"
    [ "$(shown "$dir/$page" 2>/dev/null | wc -l)" -gt 20 ] || fail "$page shows almost nothing"
done

page=$(shown "$dir/aligno-solveur.6" 2>/dev/null | col -b)
help=$("$solveur" --help) || fail "aligno-solveur --help ended with status $?"
options=$(grep -oE '^  -(-[a-z-]+|-)' <<<"$help" | tr -d ' ')
[ -n "$options" ] || fail "no option found in aligno-solveur --help"
for option in $options; do
    grep -qE "^ +${option}( |,|$)" <<<"$page" || fail "the page of aligno-solveur does not describe $option"
done
for status in $(grep -oE '^  [0-9]  ' <<<"$help"); do
    grep -qE "^ +$status " <<<"$page" || fail "the page of aligno-solveur does not give exit status $status"
done

# The program speaks French or English: its page and the package's description say both, and the
# page names what the language follows.
game=$(shown "$dir/aligno.6" 2>/dev/null | col -b | tr -s ' \n' '  ')
grep -q "en français ou en anglais" <<<"$game" || fail "the page of aligno does not say both languages"
for variable in LANGUAGE LC_ALL LC_MESSAGES LANG; do
    grep -qw "$variable" <<<"$game" || fail "the page of aligno does not name $variable"
done
description=$(tr -s ' \n' '  ' <"$(dirname "$0")/../../packaging/description.txt")
grep -q "in French or in English" <<<"$description" || fail "the package's description does not say both languages"

[ "$failures" -eq 0 ] || exit 1
echo "both pages show cleanly; the tool's page follows its help"
