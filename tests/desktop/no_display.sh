#!/usr/bin/env bash
# With no display and no video driver asked for, the game says so in one line (naming
# --headless) and exits non-zero instead of running in a window nobody sees; without --log that
# line is all of standard error (no library's complaint about a missing Wayland folder before
# it); a driver asked for by name (dummy, offscreen) still runs.
#   no_display.sh GAME OUT_DIR
set -uo pipefail
game="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"

# No X, no Wayland (nor the default socket under XDG_RUNTIME_DIR), no sound card. In a sanitizer
# build the video stack leaks at exit; the game's own leaks are checked by the headless tests.
run() {
    local name="$1" driver="$2" log="${3---log}"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
        ${driver:+SDL_VIDEODRIVER=$driver} SDL_AUDIODRIVER=dummy \
        timeout 60 "$game" $log --frames 30 --prefs "$out/$name.json" >"$out/$name.out" 2>"$out/$name.log"
}

run none ""
status=$?
said=$(grep '^orchard-chain:' "$out/none.log")
echo "no driver asked for: exit $status; $said"
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] ||
    { echo "FAIL: with no display the game did not stop with an error (exit $status)"; exit 1; }
[ "$(printf '%s\n' "$said" | grep -c .)" -eq 1 ] ||
    { echo "FAIL: not one line about the display"; cat "$out/none.log"; exit 1; }
printf '%s\n' "$said" | grep -q -- '--headless' || { echo "FAIL: the line does not name --headless"; exit 1; }

run quiet "" ""
if [ "$(cat "$out/quiet.log")" != "$said" ]; then
    echo "FAIL: without --log, standard error holds more than the game's line:"
    cat "$out/quiet.log"
    exit 1
fi
echo "without --log: standard error is the game's line alone"

for driver in dummy offscreen; do
    run "$driver" "$driver"
    status=$?
    [ "$status" -eq 0 ] ||
        { echo "FAIL: SDL_VIDEODRIVER=$driver, asked for, did not run (exit $status)"; cat "$out/$driver.log"; exit 1; }
    echo "SDL_VIDEODRIVER=$driver: ran"
done
echo "no display test passed"
