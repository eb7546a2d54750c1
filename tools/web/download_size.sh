#!/bin/sh
# Prints the page's files and their gzip -9 sizes: what a player downloads from a server that
# compresses.
set -eu
dir=$1
total=0
for f in "$dir"/index.html "$dir"/icon.png "$dir"/orchard-chain.js "$dir"/orchard-chain.wasm "$dir"/orchard-chain.data; do
    [ -f "$f" ] || continue
    raw=$(wc -c < "$f")
    packed=$(gzip -9 -c "$f" | wc -c)
    total=$((total + packed))
    printf 'web download: %-22s %9d B raw, %9d B gzipped\n' "$(basename "$f")" "$raw" "$packed"
done
awk -v t="$total" 'BEGIN { printf "web download: total %d B gzipped (%.2f MiB)\n", t, t / 1048576 }'
