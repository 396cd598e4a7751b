#!/usr/bin/env bash
# screen_road_coverage.sh on small made-up inputs: a stand-in client that
# lists three views, two roads' logs and a list; each fault it must name,
# and the clean case.
#   screen_road_coverage_test.sh SOURCE_DIR
set -euo pipefail
src="$1"
check="$src/tests/screen_road_coverage.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/bin" "$tmp/roads/city" "$tmp/roads/bag"
cat >"$tmp/bin/client" <<'EOF'
#!/usr/bin/env bash
[ "$1" = --list-views ] || exit 2
[ -z "${LIST_FAILS:-}" ] || { echo "broken" >&2; exit 3; }
printf '%s\n' bag.uibag city.uicity hero.uihero
EOF
chmod +x "$tmp/bin/client"
cat >"$tmp/roads.txt" <<'EOF'
# screen | scenario | options | frames | proofs
city | default.json |  | 300 | x
bag  | battle.json  | --press btComp:8 | 360 | y
EOF
echo "create view city.uicity useTime 0.1/0.2 total 0.3" >"$tmp/roads/city/client.log"
# A longer name that starts like a registered one does not count for it.
printf '%s\n' "create view bag.uibagitem useTime 0/0 total 0" "create view bag.uibag useTime 0/0 total 0" \
  >"$tmp/roads/bag/client.log"

failures=0
# expect NAME STATUS TEXT LIST-LINES...: the check over that list exits with
# STATUS and prints TEXT.
expect() {
  local name="$1" status="$2" text="$3"
  shift 3
  printf '%s\n' "# hero" "$@" >"$tmp/unreached.txt"
  local out got=0
  out="$(ROADS="$tmp/roads.txt" UNREACHED="$tmp/unreached.txt" bash "$check" "$tmp/bin" "$src" "$tmp/roads" 2>&1)" || got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "case failed: $name: exit $got (wanted $status), no \"$text\" in:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "case passed: $name"
  fi
}

expect "every view created or listed" 0 "3 registered, 2 created on 2 roads, 1 listed" \
  "hero.uihero  # opened by nothing in the product"
expect "a view neither created nor listed" 1 "  hero.uihero"
expect "a listed view that a road creates" 1 "views in $tmp/unreached.txt that a road creates (take them off the list):
  bag.uibag" "hero.uihero  # no road yet" "bag.uibag  # no road yet"
expect "a listed name no view has" 1 "names in $tmp/unreached.txt that no view is registered under:
  hero.uiold" "hero.uihero  # no road yet" "hero.uiold  # renamed"
expect "a listed view without a reason" 1 "unreached.txt:2: hero.uihero has no reason" "hero.uihero  #"
expect "a view listed twice" 1 "listed twice" "hero.uihero  # one" "hero.uihero  # two"
LIST_FAILS=1 expect "the client cannot list its views" 1 "client --list-views exited with 3: broken" \
  "hero.uihero  # no road yet"
rm "$tmp/roads/bag/client.log"
expect "a road that left no log" 1 "road bag left no log" "hero.uihero  # no road yet"
echo "create view bag.uibag useTime 0/0 total 0" >"$tmp/roads/bag/client.log"

# --write-missing prints the unlisted views as lines to fill in, and says
# which listed ones to take off.
printf '%s\n' "bag.uibag  # no road yet" >"$tmp/unreached.txt"
out="$(ROADS="$tmp/roads.txt" UNREACHED="$tmp/unreached.txt" bash "$check" --write-missing "$tmp/bin" "$src" "$tmp/roads" 2>"$tmp/notes")"
if [ "$out" = "hero.uihero  # " ] && grep -qF "take them off the list): bag.uibag" "$tmp/notes"; then
  echo "case passed: --write-missing"
else
  echo "case failed: --write-missing printed \"$out\", notes: $(cat "$tmp/notes")"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "coverage check self-test passed"
