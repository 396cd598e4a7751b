#!/usr/bin/env bash
# A README that drifts from what the program does fails its road: a copy of
# the README whose mail command presses btMial instead of btMail still has a
# check for every command, and its mail road fails on that press.
#   readme_road_drift.sh SOURCE_DIR BUILD_DIR OUT_DIR
set -uo pipefail
src="$1"
build="$2"
out="$3"
rm -rf "$out" && mkdir -p "$out" || exit 2
command='scripts/run --scenario mail.json --press btMail'
grep -qF "\`$command\`" "$src/README.md" || { echo "the README has no \`$command\`"; exit 1; }
sed "s|\`$command\`|\`${command/btMail/btMial}\`|" "$src/README.md" >"$out/README.md"
[ "$(diff "$src/README.md" "$out/README.md" | grep -c '^>')" = 1 ] || { echo "the copy does not differ in one line"; exit 1; }
bash "$src/tests/readme_roads.sh" "$src" "$out/README.md" "$build" "$out/list" >"$out/list.log" 2>&1 ||
  { cat "$out/list.log"; echo "the copy lost a check"; exit 1; }
bash "$src/tests/readme_roads.sh" "$src" "$out/README.md" "$build" "$out/mail" mail >"$out/mail.log" 2>&1
status=$?
cat "$out/mail.log"
[ "$status" -ne 0 ] || { echo "the drifted road passed"; exit 1; }
grep -qF "btMial was never pressed" "$out/mail.log" || { echo "the drifted road failed for another reason"; exit 1; }
echo "the planted drift fails its road"
