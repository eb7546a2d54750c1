#!/usr/bin/env bash
# The commit the game says it was built from: git's for a checkout, ORCHARD_COMMIT or "unknown"
# without git, and the generated source rewritten only when the commit changes (a build with
# nothing new links nothing again).
#   build_commit.sh SOURCE_DIR OUT_DIR
set -uo pipefail
script="$1/cmake/BuildCommit.cmake"
out="$2"
rm -rf "$out"
mkdir -p "$out/tarball" "$out/checkout"
fail() { echo "FAIL: $*"; exit 1; }
commit_of() { sed -n -E 's/.*kBuildCommit = "(.*)";/\1/p' "$1"; }
write() { cmake -DSOURCE_DIR="$1" -DOUT="$2" -DVERSION=1.2.3 -P "$script" || fail "the script failed in $1"; }

write "$out/tarball" "$out/tarball.cpp"
[ "$(commit_of "$out/tarball.cpp")" = unknown ] || fail "no git: not 'unknown'"
grep -q 'kGameVersion = "1.2.3"' "$out/tarball.cpp" || fail "the version is not written"
ORCHARD_COMMIT='v1.2.3 "packaged"' write "$out/tarball" "$out/packaged.cpp"
[ "$(commit_of "$out/packaged.cpp")" = 'v1.2.3__packaged_' ] || fail "ORCHARD_COMMIT not taken, or not made safe"

git -C "$out/checkout" init -q
echo a >"$out/checkout/a"
git -C "$out/checkout" add a
git -C "$out/checkout" -c user.name=t -c user.email=t@t commit -qm first
write "$out/checkout" "$out/checkout.cpp"
first=$(git -C "$out/checkout" rev-parse --short=12 HEAD)
[ "$(commit_of "$out/checkout.cpp")" = "$first" ] || fail "not the checkout's commit $first"
touch -d '2001-01-01' "$out/checkout.cpp"
write "$out/checkout" "$out/checkout.cpp"
[ "$(stat -c %Y "$out/checkout.cpp")" = "$(date -d 2001-01-01 +%s)" ] || fail "rewritten with nothing changed"
echo b >"$out/checkout/a"
write "$out/checkout" "$out/checkout.cpp"
[ "$(commit_of "$out/checkout.cpp")" = "$first-dirty" ] || fail "uncommitted changes not marked"
echo "build commit test passed"
