#!/usr/bin/env bash
# Once everything is loaded, the window's steady frames allocate nothing: a play of level 1, its
# clock ticking and the ads' events arriving, counted by the process's own allocation counter. (A
# clearing's effects are new objects, so a cascade's frames do allocate; --report-frames with
# the cascade's replay shows how much.) Without Xvfb it reports itself skipped (exit 77).
#   window_allocations.sh GAME OUT_DIR
set -uo pipefail
game="$1"
out="$2"
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
mkdir -p "$out"

. "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
start_virtual_display "$out"

status=0
count() { # LABEL ARGS...
    local label="$1"; shift
    rm -f "$out/prefs.json"
    local report
    report="$(DISPLAY="$display" SDL_AUDIODRIVER=dummy SDL_RENDER_VSYNC=0 "$game" --report-frames \
        --prefs "$out/prefs.json" "$@" 2>"$out/$label.log" | grep '^frames:')"
    echo "$label: $report"
    case "$report" in
    *"allocations a frame (0 in all)") ;;
    *) echo "FAIL: $label allocates in its frames (or was not counted)"; cat "$out/$label.log"
       status=1 ;;
    esac
}
count level1 --level 1 --frames 1500
[ "$status" -eq 0 ] && echo "window frames allocate nothing"
exit "$status"
