#!/usr/bin/env bash
# One shipped scenario crawled (build/apps/crawler): every button of every
# screen it reaches tapped within a budget of taps. Fails on a finding that
# tests/fixtures/crawl/known_findings.txt does not list for the scenario,
# printing each with the scripts/run line that repeats it, and on any
# sanitizer's report in the client's or the servers' output (the sanitizer
# build's crawl), printing its first lines and the last taps before it.
#   crawl.sh BIN_DIR SOURCE_DIR OUT_DIR SCENARIO [BUDGET]
# KNOWN names another list.
set -euo pipefail
bin="$1"
src="$2"
out="$3"
scenario="$4"
budget="${5:-100}"
known="${KNOWN:-$src/tests/fixtures/crawl/known_findings.txt}"
source "$src/tests/road_checks.sh"

rm -rf "$out"
mkdir -p "$out/userdata"
file="$scenario"
[ -f "$src/tools/localserver/scenarios/$scenario" ] && file="$src/tools/localserver/scenarios/$scenario"
status=0
(cd "$src" && SDL_AUDIODRIVER=dummy GAME_WRITABLE_PATH="$out/userdata" CRAWL_CLIENT_LOG="$out/client.log" \
  "$bin/crawler" --root "$src" --scenario "$file" --name "$scenario" --budget "$budget" \
  --start-clock "$LOCALSERVER_START_CLOCK" --work "$out" --unreached "$src/tests/fixtures/screenroad/unreached.txt") \
  >"$out/crawl.txt" 2>&1 || status=$?
# The client's sanitizer reports go to the crawl's lines (its error stream),
# every server's to localserver.log; a report that halts ends the crawl
# before its summary, a leak's comes after it.
reports="$(cat "$out/crawl.txt" "$out/localserver.log" 2>/dev/null |
  grep -E -m 5 "(ERROR|WARNING): [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer|runtime error: " || true)"
if [ -n "$reports" ]; then
  echo "FAILED: $scenario: a sanitizer's report (the crawl ended with $status):"
  printf '%s\n' "$reports"
  echo "  its last taps:"
  grep '^crawl: tap ' "$out/crawl.txt" | tail -n 3 | sed 's/^/  /'
  exit 1
fi
summary="$(grep "^crawl: $scenario: " "$out/crawl.txt" || true)"
if [ -z "$summary" ]; then
  echo "FAILED: $scenario: the crawl ended with $status before its summary; its last taps:"
  grep '^crawl: tap ' "$out/crawl.txt" | tail -n 3
  tail -n 20 "$out/crawl.txt"
  exit 1
fi

# The findings the list does not hold for this scenario ("*": for any), as
# the roads read their known list.
unknown=0
while IFS= read -r finding; do
  unknown=1
  echo "FAILED: $scenario: $finding"
  grep -A1 -F -x "crawl: finding: $finding" "$out/crawl.txt" | sed -n 's/^crawl:   repeat: /  repeat: /p' | head -n 1
done < <(sed -n 's/^crawl: finding: //p' "$out/crawl.txt" | ROAD_KNOWN_FINDINGS="$known" road_unknown_findings "$scenario")
[ "$unknown" = 0 ] || { echo "$summary"; exit 1; }
echo "$summary"
echo "crawl passed: $scenario"
