#!/usr/bin/env bash
# The editor over fresh copies of the sample work folder, off-screen:
# "CheckCombatRes" finds every picture; with one map whose background is
# missing (placeholder art on) it lists that one file; "CombatAutoTest"
# fights the sample's 435 battles to the end.
#   tests/editor_sample.sh EDITOR SOURCE_DIR WORK_DIR
set -uo pipefail
editor=$1 src=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 2
run() {  # name frames press [extra settings...]
  local name=$1 frames=$2 press=$3
  shift 3
  rm -rf "$work/$name" && cp -r "$src/tools/editor/sample" "$work/$name" || exit 2
  [ "$name" = missing ] && printf 'return {id = 9009, rows = 5, cols = 9, hexsize = {x = 55, y = 41}, centeroffset = {x = 0, y = 0}, maporig = {x = 0, y = 0}, bgimage = 9, obstacles = {}}\n' > "$work/$name/res/config/combatmap/9009"
  # Only the tool's own lines are kept: a sweep logs every battle.
  GAME_WRITABLE_PATH="$work/userdata" "$editor" --root "$src" --headless --frames "$frames" \
    --set WORKING_PATH="$work/$name/" --press "$press" "$@" 2>&1 | grep "^all combat\|^combat index\|^combat init\|^check res\|^file not found\|ERROR" > "$work/$name.log"
  [ "${PIPESTATUS[0]}" = 0 ] || { echo "$name: exit code ${PIPESTATUS[0]}"; exit 1; }
}
run succ 20 CheckCombatRes
grep -q "^check res succ!!!$" "$work/succ.log" || { echo "the sample's check failed"; exit 1; }
run missing 20 CheckCombatRes --set PLACEHOLDER_ART=true
grep -A2 "^check res find error!!!$" "$work/missing.log" > "$work/missing.end"
[ "$(sed -n 2p "$work/missing.end")" = "file not found: combat/map/background/9.jpg" ] || { echo "the missing background is not listed"; exit 1; }
run sweep 900 CombatAutoTest
grep -q "^all combat 435 complete totle use time" "$work/sweep.log" || { echo "the sweep did not end"; exit 1; }
echo "the sample checks and sweeps"
