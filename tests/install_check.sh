#!/usr/bin/env bash
# Installs the game into a scratch prefix and runs the installed binaries headless from another
# working directory: it must find its own assets (no placeholder pictures, no silent sounds), run
# its start-up scene into the title screen, and the desktop entry and icon must be in place.
#   install_check.sh BUILD_DIR OUT_DIR
set -uo pipefail
build="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out/elsewhere"
prefix="$out/prefix"
cmake --install "$build" --prefix "$prefix" >"$out/install.log" 2>&1 || {
    echo "FAIL: cmake --install"; cat "$out/install.log"; exit 1; }
for f in bin/orchard-chain bin/orchard-chain-headless share/orchard-chain/assets/atlas.json \
         share/applications/orchard-chain.desktop share/icons/hicolor/256x256/apps/orchard-chain.png; do
    [ -e "$prefix/$f" ] || { echo "FAIL: $f was not installed"; exit 1; }
done
cd "$out/elsewhere" || exit 1
# 300 frames: the 3.6 s start-up and its fade, then the title screen.
"$prefix/bin/orchard-chain" --log --headless --frames 300 --prefs "$out/prefs.json" \
    --screenshot "$out/title.png" >"$out/run.log" 2>&1 || {
    echo "FAIL: the installed game did not run"; cat "$out/run.log"; exit 1; }
if grep -E "cannot be read|is missing" "$out/run.log"; then
    echo "FAIL: the installed game did not find its assets"; exit 1
fi
[ -s "$out/title.png" ] || { echo "FAIL: no frame was saved"; exit 1; }
# The headless program finds the same assets, with no SDL to ask where it is.
"$prefix/bin/orchard-chain-headless" --log --frames 300 --prefs "$out/prefs.json" \
    >"$out/headless.log" 2>&1 || {
    echo "FAIL: the installed headless program did not run"; cat "$out/headless.log"; exit 1; }
if grep -E "cannot be read|is missing" "$out/headless.log"; then
    echo "FAIL: the installed headless program did not find its assets"; exit 1
fi
echo "installed game ran: $(tail -n 1 "$out/run.log")"
