#!/usr/bin/env bash
# orchard-chain-headless links no SDL library (read from its ELF header, so nothing is loaded to
# find out), plays a replay to the same result as `orchard-chain --headless`, and refuses
# --screenshot, which only the program with SDL can draw, instead of running without it.
#   headless_program.sh HEADLESS GAME REPLAY OUT_DIR
set -uo pipefail
headless="$1"
game="$2"
replay="$3"
out="$4"
rm -rf "$out"
mkdir -p "$out"
export TMPDIR="$out" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
# The same reading of the game itself names SDL: the check reads what it means to.
needed "$game" | grep -qi sdl || { echo "FAIL: no SDL library read from $game"; needed "$game"; exit 1; }
if needed "$headless" | grep -i sdl; then
    echo "FAIL: orchard-chain-headless links the libraries above"; exit 1
fi

"$game" --headless --replay "$replay" >"$out/game.out" 2>"$out/game.log" || {
    echo "FAIL: orchard-chain --headless --replay failed"; cat "$out/game.log"; exit 1; }
"$headless" --replay "$replay" >"$out/headless.out" 2>"$out/headless.log" || {
    echo "FAIL: orchard-chain-headless --replay failed"; cat "$out/headless.log"; exit 1; }
grep -q '^replay: ' "$out/game.out" || { echo "FAIL: no replay line"; cat "$out/game.out"; exit 1; }
diff "$out/game.out" "$out/headless.out" || { echo "FAIL: the two programs played differently"; exit 1; }

"$headless" --frames 1 --prefs "$out/prefs.json" --screenshot "$out/shot.png" 2>"$out/shot.log"
status=$?
[ "$status" -eq 2 ] || { echo "FAIL: --screenshot exited $status, not 2"; cat "$out/shot.log"; exit 1; }
grep -q -- 'orchard-chain --headless' "$out/shot.log" || { echo "FAIL: the refusal names no way out"; cat "$out/shot.log"; exit 1; }
[ ! -e "$out/shot.png" ] && [ ! -e "$out/prefs.json" ] || { echo "FAIL: the refused run wrote files"; exit 1; }
echo "orchard-chain-headless: no SDL library, $(cat "$out/headless.out")"
