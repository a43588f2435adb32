#!/usr/bin/env bash
# The real program, started with XDG_CONFIG_HOME at a folder of the test's own whose
# aligno/aligno.ini is not a settings file: a FIFO nobody writes, a link to a device node of the
# test's own (/dev/null where the test may not make one), a 50 MB file. Each time the window must
# show within the time a window takes in the other tests, and nothing be written there.
# Skipped (77) without Xvfb or xdotool.
#   settings_file_start_test.sh ALIGNO
set -u
program_file=$1
tmp=$(mktemp -d)
source "$(dirname "$0")/../support/real_window.sh"
trap 'real_window_cleanup; rm -rf "$tmp"' EXIT
need_tools Xvfb xdotool
start_display
failures=0
for kind in fifo device large; do
    config=$tmp/$kind
    file=$config/aligno/aligno.ini
    mkdir -p "$config/aligno"
    case $kind in
    fifo) mkfifo "$file" ;;
    device)
        if mknod "$config/periph" c 1 3 2>/dev/null; then ln -s "$config/periph" "$file"; else ln -s /dev/null "$file"; fi ;;
    large) printf '[monoposte]\npseudoVerts=Geant\n' >"$file" && truncate -s 50M "$file" ;;
    esac
    before=$(stat -c '%i %F %s %Y' "$file"; stat -L -c '%i %F %s %Y' "$file")
    (exec env XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb "$program_file" >"$tmp/log" 2>&1 9>&-) &
    program=$!
    if wait_window 30; then
        echo "$kind: the window showed"
    else
        echo "FAIL: with a $kind as the settings file, no window within 30 s; the program wrote:"
        tail -n 20 "$tmp/log"
        failures=$((failures + 1))
    fi
    # A program held in open() never gets to its handler of SIGTERM.
    kill "$program" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$program" 2>/dev/null
    wait "$program" 2>/dev/null
    program=
    after=$(stat -c '%i %F %s %Y' "$file"; stat -L -c '%i %F %s %Y' "$file")
    [ "$before" = "$after" ] || { echo "FAIL: the $kind was changed: $before / $after"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ]
