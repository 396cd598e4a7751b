#!/usr/bin/env bash
# The editor over a copy of the game's files whose "resource.json" is not
# JSON: the error is logged, no page shows and the exit code is 1.
#   tests/editor_bad_resources.sh EDITOR SOURCE_DIR WORK_DIR
set -uo pipefail
editor=$1 src=$2 work=$3
rm -rf "$work" && mkdir -p "$work/root/res" || exit 2
ln -s "$src/config" "$work/root/config"
for f in "$src"/res/*; do
  [ "$(basename "$f")" = resource.json ] || ln -s "$f" "$work/root/res/$(basename "$f")"
done
printf '{"resources": [' > "$work/root/res/resource.json"
GAME_WRITABLE_PATH="$work/userdata" "$editor" --root "$work/root" --headless --frames 3 > "$work/log" 2>&1
status=$?
cat "$work/log"
[ "$status" -eq 1 ] || { echo "exit code $status, not 1"; exit 1; }
grep -q "resource.json" "$work/log" || { echo "the error is not logged"; exit 1; }
if grep -q "create view editor.pagetab" "$work/log"; then echo "a page bar was made"; exit 1; fi
echo "bad resources stop the editor"
