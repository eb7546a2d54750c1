#!/usr/bin/env bash
# scripts/balance end to end on a short run: the CSV and the chart are written, and a bad option
# is refused with status 2 before anything is played.
#   balance_script.sh ORCHARD_BALANCE_EXECUTABLE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export ORCHARD_BALANCE="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

"$root/scripts/balance" --no-build --out "$out" --levels 1-2 --plays 2 --jobs 2 --quiet
head -1 "$out/balance.csv" | grep -q '^level,profile,plays,win_rate,'
[ "$(wc -l < "$out/balance.csv")" -eq 7 ]
[ "$(head -c 8 "$out/balance.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]

status=0
"$ORCHARD_BALANCE" --levels 0-3 --csv "$out/bad.csv" 2>/dev/null || status=$?
[ "$status" -eq 2 ] && [ ! -e "$out/bad.csv" ]
echo "balance script: ok"
