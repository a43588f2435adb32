#!/usr/bin/env bash
# Runs the program as a screen reader meets it: a private session bus, at-spi2-core's accessibility
# bus and registry, a private Xvfb display; then tests/accessibility/bus_test.py drives it through
# the AT-SPI client library. Skipped (77), with the reason, where one of them cannot start.
#   bus_test.sh PROGRAM
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "skipped: $*"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb missing (package xvfb)"
command -v xdotool >/dev/null || skip "xdotool missing (package xdotool)"
command -v dbus-daemon >/dev/null || skip "dbus-daemon missing (package dbus)"
launcher=/usr/libexec/at-spi-bus-launcher
registry=/usr/libexec/at-spi2-registryd
[ -x "$launcher" ] && [ -x "$registry" ] || skip "at-spi2-core missing (package at-spi2-core)"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null ||
    skip "the AT-SPI client library for Python is missing (package gir1.2-atspi-2.0)"

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || skip "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")

# A session bus of our own, at an address nobody else uses.
dbus-daemon --session --nofork --print-address=4 --address="unix:path=$work/session-bus" 4>"$work/address" \
    >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/address" ] && break
    sleep 0.05
done
[ -s "$work/address" ] || skip "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/address")
unset AT_SPI_BUS_ADDRESS

# The accessibility bus and its registry, as a desktop session starts them.
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
/usr/bin/python3 "$here/bus_test.py" "$program" "$work"
