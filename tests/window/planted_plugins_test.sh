#!/usr/bin/env bash
# A copy of the real program in a folder that a partner can write (a shared one), with plugins of
# the test's own in each plugin folder Qt would look for beside it and a qt.conf beside it that names
# another plugin folder holding them too. The environment asks for them by name, as a person's may
# name a theme or a style that is not installed. The program must start and play a move on a private
# Xvfb display, and none of those plugins may ever be loaded: each leaves a mark when it is.
# Skipped (77) without Xvfb, xdotool or ImageMagick.
#   planted_plugins_test.sh ALIGNO PLANTED_DIR
set -u
program_file=$1 planted=$2
tmp=$(mktemp -d)
source "$(dirname "$0")/../support/real_window.sh"
trap 'real_window_cleanup; rm -rf "$tmp"' EXIT
need_tools Xvfb xdotool import convert

# A colon in its name, as QT_PLUGIN_PATH separates its folders with one.
work=$tmp/partage:commun
mkdir -p "$work" "$tmp/config"
cp "$program_file" "$work/aligno"
for kind in platforms platformthemes styles imageformats iconengines; do
    [ -f "$planted/libplanted_$kind.so" ] || { echo "the plugin $planted/libplanted_$kind.so is missing"; exit 1; }
    for folder in "$work/$kind" "$tmp/ailleurs/plugins/$kind"; do
        mkdir -p "$folder"
        cp "$planted/libplanted_$kind.so" "$folder/"
    done
done
printf '[Paths]\nPrefix=%s\nPlugins=plugins\nTranslations=translations\n' "$tmp/ailleurs" >"$work/qt.conf"

start_display
(cd "$work" && exec env ALIGNO_PLANTED_MARK="$tmp/mark" XDG_CONFIG_HOME="$tmp/config" \
    QT_QPA_PLATFORM='planted;xcb' QT_QPA_PLATFORMTHEME=planted QT_STYLE_OVERRIDE=planted \
    ./aligno >"$tmp/log" 2>&1 9>&-) &
program=$!
failures=0
if ! wait_window 60; then
    echo "FAIL: the window never showed; the program wrote:"
    tail -n 30 "$tmp/log"
    failures=1
elif ! play_first_move; then
    echo "FAIL: the first move never showed on the board"
    failures=1
fi
if [ -e "$tmp/mark" ]; then
    echo "FAIL: plugins of the folder were loaded: $(tr '\n' ' ' <"$tmp/mark")"
    failures=1
fi
[ "$failures" -eq 0 ] || exit 1
echo "the program started and played; no plugin beside it was loaded"
