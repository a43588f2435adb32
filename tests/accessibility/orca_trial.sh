#!/usr/bin/env bash
# A trial with Orca itself, by keyboard alone, as a blind player would play: the same private
# display and buses as bus_test.sh, Orca started on them with its debug log, then orca_trial.py
# plays and prints, step by step, what Orca said. Not a pass/fail test: a record to read.
#   orca_trial.sh PROGRAM [fr|en]
set -u
program=$1 lang=${2:-fr}
here=$(cd "$(dirname "$0")" && pwd)
command -v orca >/dev/null || { echo "orca missing (package orca)"; exit 77; }
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    [ -n "${ORCA_LOG:-}" ] && cp "$work/orca.log" "$ORCA_LOG"
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
dbus-daemon --session --nofork --print-address=4 --address="unix:path=$work/session-bus" 4>"$work/address" \
    >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/address")
unset AT_SPI_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# No sound card here: speech-dispatcher's silent module, so that no speech waits on an audio output
# that cannot open; Orca's log still records every utterance.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
sleep 1
orca --replace -d braille -d main-window -d splash-window --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
pids+=($!)
sleep 4
/usr/bin/python3 "$here/orca_trial.py" "$program" "$work" "$lang"
