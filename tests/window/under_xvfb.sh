#!/usr/bin/env bash
# Runs a test program on a private Xvfb display, on Qt's X11 platform; skipped (77) when Xvfb or
# xprop is missing.
set -u
if ! command -v Xvfb >/dev/null || ! command -v xprop >/dev/null; then
    echo "Xvfb or xprop missing: skipped"
    exit 77
fi
work=$(mktemp -d)
# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=:$(head -n1 "$work/display") QT_QPA_PLATFORM=xcb "$@"
