#!/usr/bin/env bash
# road_check's screen check on a made-up log: a road fails on each finding
# the known list does not hold for it, naming the findings, and passes when
# every finding is known (for the road or for any road) or none was made;
# a log without the check's count line fails.
#   road_checks_test.sh SOURCE_DIR
set -euo pipefail
src="$1"
source "$src/tests/road_checks.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/errors.log"
: >"$tmp/requests.log"
cat >"$tmp/known.txt" <<'EOF2'
# road | text | why
hero | covered text: hero/lbName | the name plate under the frame
*    | for missing icon/head/1101.png | no head art yet
EOF2
export ROAD_KNOWN_FINDINGS="$tmp/known.txt"

failures=0
# expect NAME ROAD WANTED LOG-LINES...: road_check on that log fails with a
# message holding WANTED ("" : passes).
expect() {
  local name="$1" road="$2" wanted="$3"
  shift 3
  printf '%s\n' "$@" >"$tmp/client.log"
  local got
  # As the roads run it: a step that fails stops the road.
  got="$(
    set -euo pipefail
    fail() {
      echo "FAILED: $1"
      exit 1
    }
    ROAD_SCREEN="$road" road_check "$tmp/client.log" "$tmp/errors.log" "$tmp/requests.log" ""
    echo "PASSED"
  )" || true
  if { [ -z "$wanted" ] && [ "$got" != PASSED ]; } || { [ -n "$wanted" ] && ! grep -qF -- "$wanted" <<<"$got"; }; then
    echo "case failed: $name: got \"$got\", wanted \"${wanted:-nothing}\""
    failures=$((failures + 1))
  fi
}

expect "clean" hero "" "screen check: 0 findings"
expect "known for the road and for every road" hero "" \
  "screen check: covered text: hero/lbName (1,1 2x2) \"阿尔文\" under hero/frame (0,0 9x9)" \
  "screen check: placeholder: hero/head (0,0 9x9) for missing icon/head/1101.png" "screen check: 2 findings"
expect "known for another road only" bag "what a player sees: covered text: hero/lbName" \
  "screen check: covered text: hero/lbName (1,1 2x2) \"阿尔文\" under hero/frame (0,0 9x9)" "screen check: 1 findings"
expect "unknown beside known" hero "what a player sees: off-screen tap: hero/btFar (1200,0 9x9) outside the screen" \
  "screen check: off-screen tap: hero/btFar (1200,0 9x9) outside the screen (0,0 1136x640)" \
  "screen check: placeholder: hero/head (0,0 9x9) for missing icon/head/1101.png" "screen check: 2 findings"
expect "no check ran" hero "the screen check did not run" "client: ran 300 frame(s), exiting"
if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "road check self-test passed"
