#!/usr/bin/env bash
# The real program, copied alone into an empty folder and started from there, against
# "L'ordinateur (parfait)": driven with the pointer on a private Xvfb display, it must answer the
# first move from the book inside it. Without a book that answer takes minutes; the bound below
# only tells an answer from none, it is no speed figure. Skipped (77) without Xvfb, xdotool or
# ImageMagick's import.
#   book_alone_test.sh ALIGNO
set -u
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
tmp=$(mktemp -d)
work=$tmp/dossier
mkdir "$work"
cp "$1" "$work/aligno"
Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
program=
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$tmp/display")
[ "$(ls -A "$work")" = aligno ] || { echo "the folder holds more than the program"; exit 1; }

(cd "$work" && exec env -u ALIGNO_LIVRE QT_QPA_PLATFORM=xcb ./aligno >"$tmp/log" 2>&1) &
program=$!
window=
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^ALIGNO' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the window never showed"; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
WX=$X WY=$Y MENU=18
click() { xdotool mousemove $((WX + $1)) $((WY + $2)) click 1; sleep 0.5; }
click 200 9   # OPTIONS
click 228 98  # Adversaire
click 68 186  # L'ordinateur (parfait)
click 40 9    # COMMENCER
column=$((WX + 17 + 3 * 47 + 20))
xdotool mousemove "$column" $((WY + MENU + 11)); sleep 0.2
xdotool mousemove "$column" $((WY + MENU + 41)); sleep 0.2
xdotool click 1

# Green has played the middle column; a red token in either of the two bottom rows is the answer.
red_in_bottom_rows() {
    import -window root "$tmp/shot.png" 2>/dev/null || return 1
    local k row
    for row in 0 1; do
        for k in 0 1 2 3 4 5 6; do
            convert "$tmp/shot.png" -crop "1x1+$((WX + 40 + 47 * k))+$((WY + 367 - 47 * row))" -depth 8 txt:- 2>/dev/null |
                grep -qE '\((2[0-9][0-9]|1[5-9][0-9]),([0-9]|[0-7][0-9]),([0-9]|[0-7][0-9])\)' && return 0
        done
    done
    return 1
}
for _ in $(seq 60); do
    red_in_bottom_rows && { echo "the computer answered the first move"; exit 0; }
    sleep 1
done
echo "no answer to the first move within 60 s; the program wrote:"
tail -n 30 "$tmp/log"
[ -n "${KEEP_SHOT:-}" ] && cp "$tmp/shot.png" "$KEEP_SHOT"
exit 1
