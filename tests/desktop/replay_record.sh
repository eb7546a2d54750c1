#!/usr/bin/env bash
# Record in the real window, play back headless and in the window: a play of level 1 driven by
# real mouse events under a virtual display is recorded to a replay, and both playbacks end
# with the same "replay:" line as the recorded run. Without Xvfb or xdotool it reports itself
# skipped (exit 77).
#   replay_record.sh GAME OUT_DIR
set -uo pipefail
game="$1"
out="$2"
for tool in Xvfb xdotool awk; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out"

. "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
start_virtual_display "$out"
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
# In a sanitizer build, the display stack (D-Bus, the Mesa driver) leaks at exit in windowed
# runs; the headless playback below keeps the leak check on for the game itself.
window_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A fresh preference file: the play opens on the tutorial panel, which is closed first. The run
# has no frame limit of its own: it ends when this script closes it (SDL takes SIGTERM as the
# window's close), 400 frames after the window was found and once the drags are in.
ASAN_OPTIONS="$window_asan" "$game" --log --level 1 --seed 7 --prefs "$out/prefs.json" --record "$out/run.replay" \
    >"$out/record.out" 2>"$out/record.log" &
game_pid=$!
# The frames recorded so far: the recorder writes each frame's line as the frame runs, into a
# file beside the replay that takes the replay's name when the run ends.
recorded_frames() {
    for f in "$out"/run.replay.partial-* "$out/run.replay"; do
        [ -f "$f" ] && awk 'NR > 5' "$f"
    done | wc -l
}
# Waits (up to two minutes, however slow the machine) until the run has recorded $1 frames.
await_frames() {
    for _ in $(seq 2400); do
        [ "$(recorded_frames)" -ge "$1" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
window=""
for _ in $(seq 300); do # up to 30 s on a loaded machine
    window=$(xdotool search --name "Orchard Chain" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "FAIL: no window appeared"; cat "$out/record.log"; exit 1
fi
found_at=$(recorded_frames)
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
echo "window $WIDTH x $HEIGHT at $X,$Y, found at frame $found_at"

# Screen pixels (top-left origin) of a board cell: the camera shows 10 world units from the
# bottom of the window to its top, centred on the origin.
cell() {
    awk -v cx="$1" -v cy="$2" -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
        ppu = h / 10; wx = -1.98 + 0.658 * cx; wy = -1.92 + 0.65 * cy
        printf "%d %d", x + w / 2 + wx * ppu, y + h / 2 - wy * ppu }'
}
# The tutorial's close control: a 600 x 760 card centred on the 720 x 1280 canvas, its
# control 668 below the card's top, on a canvas scaled by the shorter fit.
close_spot() {
    awk -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
        k = w / 720 < h / 1280 ? w / 720 : h / 1280
        printf "%d %d", x + w / 2, y + h / 2 + 288 * k }'
}
# A drag from the first cell through the others; each cell is "X Y" in the board's columns
# and rows.
drag() {
    local args=(mousemove $(cell $1 $2) sleep 0.1 mousedown 1 sleep 0.1)
    shift 2
    while [ $# -ge 2 ]; do
        args+=(mousemove $(cell $1 $2) sleep 0.12)
        shift 2
    done
    args+=(mouseup 1 sleep 0.2)
    xdotool "${args[@]}"
}

# The level start opens the play, whose tutorial panel shows in the play's first frame: wait for
# the game to say so (a loaded machine may take seconds), then for a second of frames after the
# window was found, so the panel is on screen.
for _ in $(seq 300); do
    grep -q "show tutorial screen" "$out/record.log" && break
    sleep 0.1
done
await_frames $((found_at + 60)) || { echo "FAIL: the run stopped"; cat "$out/record.log"; exit 1; }
xdotool mousemove $(close_spot) sleep 0.1 click 1 sleep 0.4
# Seed 7 deals level 1 five apples and five grapes in a row (if the deal changes, these
# are just drags; the replay must still agree), then a drag across unlike fruits.
drag 2 1 2 2 3 2 4 2 4 1
await_frames $(($(recorded_frames) + 48)) || { echo "FAIL: the run stopped"; exit 1; } # the cleared column settles
drag 5 2 6 2 6 1 5 0 4 0
drag 0 6 1 6 2 6 3 5

# The last release must reach a recorded frame too.
after_drags=$(($(recorded_frames) + 30))
end_at=$((found_at + 400 > after_drags ? found_at + 400 : after_drags))
await_frames "$end_at" || { echo "FAIL: the run stopped before frame $end_at"; cat "$out/record.log"; exit 1; }
kill -TERM "$game_pid"
for _ in $(seq 600); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL: the recording did not end when its window was closed"; exit 1
fi
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || { echo "FAIL: the recording exited with $status"; cat "$out/record.log"; exit 1; }

recorded=$(grep '^replay:' "$out/record.out")
presses=$(awk 'NR > 5 && $2 ~ /D/' "$out/run.replay" | wc -l)
echo "recorded: $recorded ($presses presses in $out/run.replay)"
[ -n "$recorded" ] || { echo "FAIL: the recording printed no replay line"; exit 1; }
[ "$presses" -ge 4 ] || { echo "FAIL: the recording missed the mouse (too fast a machine?)"; exit 1; }
grep -q '{"int":1,"key":"FT"}' "$out/prefs.json" ||
    { echo "FAIL: the tutorial's close control was not hit"; exit 1; }

"$game" --log --headless --replay "$out/run.replay" >"$out/headless.out" 2>"$out/headless.log"
headless=$(grep '^replay:' "$out/headless.out")
echo "headless: $headless"
ASAN_OPTIONS="$window_asan" "$game" --log --replay "$out/run.replay" >"$out/window.out" 2>"$out/window.log"
window_line=$(grep '^replay:' "$out/window.out")
echo "window:   $window_line"

[ "$headless" = "$recorded" ] || { echo "FAIL: the headless playback differs"; exit 1; }
[ "$window_line" = "$recorded" ] || { echo "FAIL: the window playback differs"; exit 1; }
echo "replay record test passed"
