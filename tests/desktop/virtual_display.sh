# Sourced by the window tests: starts Xvfb on a display number it picks itself (-displayfd, so
# tests and other X servers running side by side never race for one) and sets up the cleanup
# that stops the game (its pid in $game_pid, once started) before the display.
#   start_virtual_display OUT_DIR     sets $display and $xvfb
start_virtual_display() {
    local out="$1"
    : >"$out/display"
    Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
    xvfb=$!
    game_pid=""
    trap stop_virtual_display EXIT
    # Xvfb writes the number once it takes connections; a loaded machine may take a while.
    for _ in $(seq 300); do
        [ -s "$out/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$out/display" ]; then
        echo "FAIL: Xvfb did not start"; cat "$out/xvfb.log"; exit 1
    fi
    display=":$(head -n 1 "$out/display")"
}

stop_virtual_display() {
    # The game goes first, so that it never sees its display vanish.
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
