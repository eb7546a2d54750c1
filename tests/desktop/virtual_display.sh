# Sourced by the window tests: starts Xvfb on a free display number of FIRST..LAST (each test has
# its own range, so tests running side by side never share one) and sets up the cleanup that
# stops the game (its pid in $game_pid, once started) before the display.
#   start_virtual_display FIRST LAST OUT_DIR     sets $display and $xvfb; exits 77 if none is free
start_virtual_display() {
    local first="$1" last="$2" out="$3"
    display=""
    for n in $(seq "$first" "$last"); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || { echo "skipped: no free display number"; exit 77; }

    Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    xvfb=$!
    game_pid=""
    trap stop_virtual_display EXIT
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.1
    done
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
