#!/usr/bin/env bash
# Launches deal afresh: two launches without --seed deal different first boards, the seed each
# logs deals its board again, two launches with the same --seed deal the same board, and a
# recording keeps the seed it was dealt from.
#   launch_seed.sh GAME OUT_DIR
set -uo pipefail
game="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"

# The first board of level 1 (its seven rows), and the run's log beside it.
board() {
    local name="$1"
    shift
    "$game" --log --headless --level 1 --print-board --frames 3 --prefs "$out/$name.json" "$@" \
        >"$out/$name.out" 2>"$out/$name.log" || { echo "FAIL: launch $name failed"; cat "$out/$name.log"; exit 1; }
    awk '/^board 0 /{on = 1; next} on && /^[0-6] \|/{print} on && ++n == 7{exit}' "$out/$name.out"
}
logged_seed() {
    sed -n -E 's/^seed ([0-9]+) .*/\1/p' "$out/$1.log"
}

a=$(board fresh-a)
b=$(board fresh-b)
[ "$(printf '%s\n' "$a" | wc -l)" -eq 7 ] || { echo "FAIL: no board printed"; cat "$out/fresh-a.out"; exit 1; }
seed_a=$(logged_seed fresh-a)
[ -n "$seed_a" ] || { echo "FAIL: the launch did not log its seed"; cat "$out/fresh-a.log"; exit 1; }
[ "$(grep -c '^seed ' "$out/fresh-a.log")" -eq 1 ] || { echo "FAIL: the seed is not one line"; exit 1; }
[ "$a" != "$b" ] || { echo "FAIL: two launches without --seed dealt the same board"; echo "$a"; exit 1; }

again=$(board again --seed "$seed_a")
[ "$again" = "$a" ] || { echo "FAIL: --seed $seed_a from the log did not deal that board again"; exit 1; }
[ "$(logged_seed again)" = "$seed_a" ] || { echo "FAIL: a given seed is not logged as given"; exit 1; }

s1=$(board seven-a --seed 7)
s2=$(board seven-b --seed 7)
[ "$s1" = "$s2" ] || { echo "FAIL: two launches with --seed 7 dealt different boards"; exit 1; }

board recorded --record "$out/run.replay" >/dev/null
grep -qx "seed $(logged_seed recorded)" "$out/run.replay" ||
    { echo "FAIL: the recording does not keep the logged seed"; head -3 "$out/run.replay"; exit 1; }
echo "launch seed test passed (seed $seed_a)"
