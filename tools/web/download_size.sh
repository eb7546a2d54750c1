#!/bin/sh
# Prints the page's files and their gzip -9 sizes: what a player downloads from a server that
# compresses. The first download is what the game waits for; the late files (under late/: the
# pictures' sources, the music) follow once it runs, and count in all. With OUT, the same lines
# are also written to OUT (whole, or not at all).
#   download_size.sh PAGE_DIR [OUT]
set -eu
dir=$1
out=${2:-}
if [ -n "$out" ]; then
    sh "$0" "$dir" >"$out.part"
    mv "$out.part" "$out"
    cat "$out"
    exit 0
fi
first=0
# The program's files, by their plain names or named by their hash (tools/web/hash_names.py).
for f in "$dir"/index.html "$dir"/orchard-chain*.js "$dir"/orchard-chain*.wasm \
         "$dir"/orchard-chain*.data; do
    [ -f "$f" ] || continue
    raw=$(wc -c < "$f")
    packed=$(gzip -9 -c "$f" | wc -c)
    first=$((first + packed))
    printf 'web download: %-28s %9d B raw, %9d B gzipped\n' "${f#"$dir"/}" "$raw" "$packed"
done
late=0
# The files for installing and offline play are fetched after the start too.
for f in $(find "$dir/late" "$dir/icons" "$dir/manifest.webmanifest" "$dir/sw.js" -type f \
               -not -name '*.gz' -not -name '*.br' 2>/dev/null | sort); do
    raw=$(wc -c < "$f")
    packed=$(gzip -9 -c "$f" | wc -c)
    late=$((late + packed))
    printf 'web download: %-28s %9d B raw, %9d B gzipped (after the start)\n' "${f#"$dir"/}" \
        "$raw" "$packed"
done
# The install dialog's screenshots: fetched only when a player opens it, so not in the sums.
for f in $(find "$dir/screenshots" -type f 2>/dev/null | sort); do
    printf 'web download: %-28s %9d B raw (the install dialog only)\n' "${f#"$dir"/}" \
        "$(wc -c < "$f")"
done
awk -v f="$first" -v l="$late" 'BEGIN {
    printf "web download: first %d B gzipped (%.2f MiB), in all %d B (%.2f MiB)\n",
           f, f / 1048576, f + l, (f + l) / 1048576 }'
