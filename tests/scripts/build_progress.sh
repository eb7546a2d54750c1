#!/usr/bin/env bash
# The build's progress: a few hundred steps of `cmake --build` output become about a dozen plain
# lines that name each step with its count and the build's percentage, or one line updated in
# place on a terminal; the compiler's messages (the build's standard error) are shown whole.
#   build_progress.sh SOURCE_DIR OUT_DIR
set -uo pipefail
filter="$1/scripts/lib/build-progress"
out="$2"
rm -rf "$out"
mkdir -p "$out/build/CMakeFiles/game.dir"
fail() { echo "FAIL: $*"; exit 1; }

# A build of 300 files, 4 links, 40 pictures and 10 sounds, its totals in its makefile.
{
    for i in $(seq 300); do echo "	@echo \"Building CXX object CMakeFiles/game.dir/src/f$i.cpp.o\""; done
    for i in $(seq 4); do echo "	@echo \"Linking CXX executable p$i\""; done
    for i in $(seq 40); do echo "	@echo \"Rasterising art/p$i.svg\""; done
    for i in $(seq 10); do echo "	@echo \"Synthesising s$i\""; done
} >"$out/build/CMakeFiles/game.dir/build.make"
{
    n=0
    step() { n=$((n + 1)); printf '[%3d%%] %s\n' $((n * 100 / 354)) "$1"; }
    for i in $(seq 40); do step "Rasterising art/p$i.svg"; done
    for i in $(seq 10); do step "Synthesising s$i"; done
    echo "packed 40 pictures"
    for i in $(seq 150); do step "Building CXX object CMakeFiles/game.dir/src/f$i.cpp.o"; done
    printf '\x1e%s\n' "src/f150.cpp:3:1: warning: unused variable 'x' [-Wunused-variable]" \
        "    3 | int x;"
    for i in $(seq 151 300); do step "Building CXX object CMakeFiles/game.dir/src/f$i.cpp.o"; done
    for i in $(seq 4); do step "Linking CXX executable p$i"; done
} >"$out/output.txt"

"$filter" "$out/build" "$out/log.txt" <"$out/output.txt" >"$out/plain.txt" || fail "the filter failed"
cat "$out/plain.txt"
lines=$(wc -l <"$out/plain.txt")
[ "$lines" -le 20 ] || fail "$lines plain lines for 354 steps"
grep -q "pictures 1/40 (art/p1.svg)" "$out/plain.txt" || fail "the pictures step is not named with its count"
grep -q "sounds 1/10" "$out/plain.txt" || fail "the sounds step is not named"
grep -Eq "build +[0-9]+%: compiling [0-9]+/300 \(src/f[0-9]+\.cpp\)" "$out/plain.txt" || fail "no compile count"
grep -q "linking 1/4 (p1)" "$out/plain.txt" || fail "the linking step is not named"
grep -qx "src/f150.cpp:3:1: warning: unused variable 'x' \[-Wunused-variable\]" "$out/plain.txt" ||
    fail "the compiler's message is not shown whole"
grep -qx "    3 | int x;" "$out/plain.txt" || fail "the compiler's message is not shown whole"
tail -n 1 "$out/plain.txt" | grep -qx "build: compiled 300, linked 4, pictures 40, sounds 10" ||
    fail "no summary at the end"
[ "$(wc -l <"$out/log.txt")" -eq "$(wc -l <"$out/output.txt")" ] || fail "the log does not keep every line"
grep -qx "packed 40 pictures" "$out/log.txt.quiet" || fail "a tool's words are not kept for a failure"

# On a terminal: one line, rewritten in place, every step; the warning on lines of its own.
script -q -e -c "COLUMNS=200 '$filter' '$out/build' '$out/log-tty.txt' <'$out/output.txt'" \
    "$out/tty.txt" >/dev/null || fail "the filter failed on a terminal"
updates=$(grep -o $'\r\033\[K' "$out/tty.txt" | wc -l)
[ "$updates" -ge 354 ] || fail "the status line was rewritten $updates times for 354 steps"
newlines=$(sed '1d;$d' "$out/tty.txt" | wc -l) # script(1) adds a first and a last line
[ "$newlines" -le 4 ] || fail "$newlines lines on a terminal"
echo "build progress test passed"
