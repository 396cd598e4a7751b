#!/usr/bin/env bash
# Every view the client registers (client --list-views) is created on some
# screen road ("create view NAME useTime" in ROAD_DIR/SCREEN/client.log, for
# every screen of tests/fixtures/screenroad/roads.txt), or is listed with a
# reason in tests/fixtures/screenroad/unreached.txt ("view.name  # reason").
# Fails on a view that is neither, on a listed view that a road creates (the
# list only shrinks), on a listed name that is not registered, and on a road
# that left no log. Runs after the roads.
#   screen_road_coverage.sh BIN_DIR SOURCE_DIR ROAD_DIR
#   screen_road_coverage.sh --write-missing BIN_DIR SOURCE_DIR ROAD_DIR
#     prints the views neither created nor listed as list lines to fill in
# ROADS names another road table, UNREACHED another list.
set -euo pipefail
write_missing=false
if [ "${1:-}" = "--write-missing" ]; then
  write_missing=true
  shift
fi
[ $# -eq 3 ] || { echo "usage: screen_road_coverage.sh [--write-missing] BIN_DIR SOURCE_DIR ROAD_DIR" >&2; exit 2; }
bin="$1"
src="$2"
roads="$3"
table="${ROADS:-$src/tests/fixtures/screenroad/roads.txt}"
list="${UNREACHED:-$src/tests/fixtures/screenroad/unreached.txt}"

fail() {
  echo "FAILED: $1"
  exit 1
}
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

"$bin/client" --list-views >"$tmp/registered" 2>"$tmp/list-errors" || fail "client --list-views exited with $?: $(cat "$tmp/list-errors")"
[ -s "$tmp/registered" ] || fail "client --list-views printed no view"
LC_ALL=C sort -u -c "$tmp/registered" 2>/dev/null || fail "client --list-views printed its views unsorted or twice"

# The screens of the table, as screen_road.sh reads them.
screens=()
while IFS= read -r l; do
  case "$l" in "#"* | "") continue ;; esac
  s="${l%%|*}"
  s="${s//[[:space:]]/}"
  screens+=("$s")
done <"$table"
[ ${#screens[@]} -gt 0 ] || fail "no road in $table"
: >"$tmp/created"
for s in "${screens[@]}"; do
  log="$roads/$s/client.log"
  [ -f "$log" ] || fail "road $s left no log ($log): run its road first"
  sed -n 's/.*create view \([^ ]*\) useTime .*/\1/p' "$log" >>"$tmp/created"
done
LC_ALL=C sort -u -o "$tmp/created" "$tmp/created"

# The list: a view name, then its reason after "#"; comment lines and empty
# ones between.
: >"$tmp/listed"
n=0
if [ -f "$list" ]; then
  while IFS= read -r l; do
    n=$((n + 1))
    case "$l" in "#"* | "") continue ;; esac
    name="${l%%#*}"
    name="${name//[[:space:]]/}"
    reason=""
    if [[ "$l" == *"#"* ]]; then reason="${l#*#}"; fi
    reason="${reason//[[:space:]]/}"
    [ -n "$name" ] || fail "$list:$n: no view name before the reason"
    [ -n "$reason" ] || fail "$list:$n: $name has no reason (\"$name  # why no road reaches it\")"
    echo "$name" >>"$tmp/listed"
  done <"$list"
elif ! $write_missing; then
  fail "no list $list"
fi
dups="$(LC_ALL=C sort "$tmp/listed" | uniq -d)"
[ -z "$dups" ] || fail "listed twice in $list: $(paste -sd " " <<<"$dups")"
LC_ALL=C sort -u -o "$tmp/listed" "$tmp/listed"
LC_ALL=C sort -u -o "$tmp/accounted" "$tmp/created" "$tmp/listed"

missing="$(LC_ALL=C comm -23 "$tmp/registered" "$tmp/accounted")"
reached="$(LC_ALL=C comm -12 "$tmp/listed" "$tmp/created")"
unknown="$(LC_ALL=C comm -23 "$tmp/listed" "$tmp/registered")"

if $write_missing; then
  [ -z "$reached" ] || echo "listed but created on a road (take them off the list): $(paste -sd " " <<<"$reached")" >&2
  [ -z "$unknown" ] || echo "listed but not registered (take them off the list): $(paste -sd " " <<<"$unknown")" >&2
  [ -z "$missing" ] || sed 's/$/  # /' <<<"$missing"
  exit 0
fi

status=0
if [ -n "$missing" ]; then
  echo "FAILED: views on no road and not in $list (a road that creates them, or a line with the reason):"
  sed 's/^/  /' <<<"$missing"
  status=1
fi
if [ -n "$reached" ]; then
  echo "FAILED: views in $list that a road creates (take them off the list):"
  sed 's/^/  /' <<<"$reached"
  status=1
fi
if [ -n "$unknown" ]; then
  echo "FAILED: names in $list that no view is registered under:"
  sed 's/^/  /' <<<"$unknown"
  status=1
fi
[ $status -eq 0 ] || exit 1
echo "every view is on a road or listed: $(wc -l <"$tmp/registered") registered, $(LC_ALL=C comm -12 "$tmp/registered" "$tmp/created" | wc -l) created on ${#screens[@]} roads, $(wc -l <"$tmp/listed") listed"
