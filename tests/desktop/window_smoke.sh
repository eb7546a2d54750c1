#!/usr/bin/env bash
# The desktop smoke test: the game opens its real window under a virtual display, and a
# screenshot of that window shows the showcase, not a blank frame. Without Xvfb it reports
# itself skipped (exit 77).
#   window_smoke.sh GAME REFERENCE_PNG OUT_DIR
set -uo pipefail
game="$1"
reference="$2"
out="$3"
for tool in Xvfb import convert compare xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"

. "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
start_virtual_display "$out"

DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" --log --showcase --prefs "$out/prefs.json" >"$out/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 300); do # up to 30 s on a loaded machine
    window=$(DISPLAY="$display" xdotool search --name "Orchard Chain" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "FAIL: no window appeared"; cat "$out/game.log"; exit 1
fi
# The title bar names the version and the commit, as --version prints them.
title=$(DISPLAY="$display" xdotool getwindowname "$window")
[ "$title" = "$("$game" --version)" ] || { echo "FAIL: the window's title is '$title'"; exit 1; }
# Past the opening fade the window shows the showcase: compared small, the live window and the
# headless reference agree on the whole picture. Grabbed until they do, for a minute at most.
convert "$reference" -resize 90x160! "$out/reference-small.png"
rmse=1
for _ in $(seq 200); do
    kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game exited"; cat "$out/game.log"; exit 1; }
    DISPLAY="$display" import -window "$window" "$out/window.png" 2>/dev/null || continue
    convert "$out/window.png" -resize 90x160! "$out/window-small.png"
    rmse=$(compare -metric RMSE "$out/window-small.png" "$out/reference-small.png" null: 2>&1 |
        sed -E 's/.*\(([0-9.e-]+)\).*/\1/')
    awk -v r="$rmse" 'BEGIN { exit !(r < 0.12) }' && break
    sleep 0.3
done
colours=$(convert "$out/window.png" -format %k info:)
echo "window screenshot: $out/window.png, $colours colours"
if [ "$colours" -lt 500 ]; then
    echo "FAIL: the window looks blank"; exit 1
fi
echo "normalised RMSE against the reference: $rmse"
awk -v r="$rmse" 'BEGIN { exit !(r < 0.12) }' || { echo "FAIL: the window does not show the showcase"; exit 1; }
echo "window smoke test passed"
