# Sourced by the tests that start the real program on a private Xvfb display and drive it with
# the pointer. They set tmp (a folder of their own) first; the caller's EXIT trap calls
# real_window_cleanup.

# Exits 77 (skipped) when one of the tools named is missing.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
    done
}

xvfb= program=
real_window_cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}

# Starts Xvfb and exports its DISPLAY.
start_display() {
    Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 9>&- &
    xvfb=$!
    local _
    for _ in $(seq 200); do
        [ -s "$tmp/display" ] && break
        sleep 0.05
    done
    [ -s "$tmp/display" ] || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=:$(head -n1 "$tmp/display")
}

# Waits up to $1 seconds for the window of the program $program; sets window (empty if none),
# and WX, WY its place.
wait_window() {
    local _
    window=
    for _ in $(seq $(($1 * 10))); do
        window=$(xdotool search --onlyvisible --name '^ALIGNO' 2>/dev/null | head -n1)
        [ -n "$window" ] && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$window" ] || return 1
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    WX=$X WY=$Y
}

# COMMENCER, then a green token dropped in the middle column; true once it shows in the bottom row.
play_first_move() {
    xdotool mousemove $((WX + 40)) $((WY + 9)) click 1
    sleep 0.5
    local column=$((WX + 17 + 3 * 47 + 20)) _
    xdotool mousemove "$column" $((WY + 18 + 11)); sleep 0.2
    xdotool mousemove "$column" $((WY + 18 + 41)); sleep 0.2
    xdotool click 1
    for _ in $(seq 20); do
        sleep 0.5
        import -window root "$tmp/shot.png" 2>/dev/null || continue
        convert "$tmp/shot.png" -crop "1x1+$((WX + 40 + 47 * 3))+$((WY + 367))" -depth 8 txt:- 2>/dev/null |
            grep -qE '\(([0-9]|[0-7][0-9]),(1[5-9][0-9]|2[0-9][0-9]),([0-9]|[0-7][0-9])\)' && return 0
    done
    return 1
}
