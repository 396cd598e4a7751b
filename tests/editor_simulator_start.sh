#!/usr/bin/env bash
# "start" on the simulator page, off-screen: the battle is fought to its
# result and its "close" brings a new simulator page; a give-up brings one
# too and a second "start" fights again. Each run saves its last picture.
#   tests/editor_simulator_start.sh EDITOR SOURCE_DIR WORK_DIR
set -uo pipefail
editor=$1 src=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 2
run() {  # name frames presses...
  local name=$1 frames=$2
  shift 2
  local args=()
  for p in "$@"; do args+=(--press "$p"); done
  GAME_WRITABLE_PATH="$work/userdata" "$editor" --root "$src" --headless --frames "$frames" "${args[@]}" \
    --screenshot "$work/$name.png" > "$work/$name.log" 2>&1 || { echo "$name: exit code $?"; exit 1; }
  if grep -q "Still in combat" "$work/$name.log"; then echo "$name: the field refused a setting"; exit 1; fi
  bash "$src/tests/picture_drawn.sh" "$work/$name.png" > /dev/null || { echo "$name: nothing drawn"; exit 1; }
}
count() { grep -c "create view $2 " "$work/$1.log"; }

# "start" draws a new seed, so the battle's length varies from run to run
# (about 1000 to 1500 frames): the close run leaves it twice that.
run close 3000 start btnClose
grep -q "create view combat.uicombatresult" "$work/close.log" || { echo "no result screen"; exit 1; }
[ "$(count close editor.simulator.simulatorview)" = 2 ] || { echo "close: no new simulator page"; exit 1; }
run again 700 start btnGiveup start
[ "$(count again editor.simulator.simulatorview)" = 2 ] || { echo "give-up: no new simulator page"; exit 1; }
[ "$(count again combat.combatscene)" = 2 ] || { echo "give-up: the second start fought nothing"; exit 1; }
echo "the simulator's battles come back to the page"
