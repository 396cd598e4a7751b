#!/usr/bin/env bash
# The example battle over a fresh copy of the sample work folder, run twice:
# exit code 0, the result line and a line per attacking stack, the two
# casts on a stack made and the two on tiles off the map skipped, and the
# same lines both times. Without the sample's team record the check fails
# with exit code 1.
#   tests/editor_check_combatexample.sh EDITOR SOURCE_DIR WORK_DIR
set -uo pipefail
editor=$1 src=$2 work=$3
rm -rf "$work" && mkdir -p "$work/empty" && cp -r "$src/tools/editor/sample" "$work/sample" || exit 2
run() {  # name work-folder
  GAME_WRITABLE_PATH="$work/userdata" "$editor" --root "$src" --headless --frames 5 --check combatexample \
    --set WORKING_PATH="$2" > "$work/$1.log" 2>&1
  echo $? > "$work/$1.rc"
  grep "^战斗结果：\|^soldier .* count: \|^record frame \|^spell .* hit!\|^example battle\|^check combatexample" \
    "$work/$1.log" > "$work/$1.lines"
}
run first "$work/sample/"
run second "$work/sample/"
for name in first second; do
  [ "$(cat "$work/$name.rc")" = 0 ] || { echo "$name run: exit code $(cat "$work/$name.rc")"; exit 1; }
done
cmp -s "$work/first.lines" "$work/second.lines" || { echo "the two runs differ"; diff "$work/first.lines" "$work/second.lines"; exit 1; }
l="$work/first.lines"
[ "$(grep -c '^spell 9001 hit! targetType:0$' "$l")" = 2 ] || { echo "the casts of frames 27 and 42 are not made"; exit 1; }
grep -q '^record frame 104: tile (7.0, 1.0, -8.0) is not on the map, skipped$' "$l" || { echo "frame 104 not skipped"; exit 1; }
grep -q '^record frame 122: tile (6.0, 3.0, -9.0) is not on the map, skipped$' "$l" || { echo "frame 122 not skipped"; exit 1; }
grep -q '^战斗结果：[12]\.0$' "$l" || { echo "no result line"; exit 1; }
# The team's stack first, then the stacks its skills summoned.
[ "$(grep -m1 '^soldier ' "$l" | cut -d' ' -f1-3)" = "soldier 1101.0 count:" ] || { echo "no line for the attacking stack"; exit 1; }
run none "$work/empty/"
[ "$(cat "$work/none.rc")" = 1 ] || { echo "without the team record: exit code $(cat "$work/none.rc")"; exit 1; }
grep -q "team record 1002 gives no team" "$work/none.log" || { echo "without the team record: no error named"; exit 1; }
cat "$l"
echo "the example battle repeats"
