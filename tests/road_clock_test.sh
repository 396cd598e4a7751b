#!/usr/bin/env bash
# The roads' server clock: started through scripts/localserver.sh with the
# road checks sourced, localserver's clock stands at the roads' instant
# (not the wall clock's), a run without the setting keeps the wall clock,
# and a malformed instant stops localserver instead of running on another
# clock.
#   road_clock_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
bad() { echo "FAILED: $1"; failures=$((failures + 1)); }

# The server's "now" through its control channel, in a subshell of its own.
server_now() (
  source "$src/scripts/localserver.sh"
  out="$tmp/$1"
  mkdir -p "$out"
  start_logged_localserver "$bin/localserver" "$out" >/dev/null || exit 1
  echo now >&3
  stop_logged_localserver
  grep -m1 -E '^[0-9]+$' "$out/requests.log"
)

wall="$(date +%s)"
unset LOCALSERVER_START_CLOCK
[ -z "$(source "$src/scripts/localserver.sh"; start_clock_option)" ] || bad "an unset clock gave an option"
plain="$(server_now wall)" || bad "localserver did not start on the wall clock"
[ "${plain:-0}" -ge "$wall" ] && [ "${plain:-0}" -le $((wall + 60)) ] || bad "the plain run's clock $plain is not the wall clock $wall"

source "$src/tests/road_checks.sh"
pinned="$LOCALSERVER_START_CLOCK"
road="$(server_now road)" || bad "localserver did not start on the roads' clock"
[ "${road:-0}" -ge "$pinned" ] && [ "${road:-0}" -le $((pinned + 60)) ] || bad "the road's clock $road is not $pinned"

for value in soon -5 0 99999999999999999999; do
  if LOCALSERVER_START_CLOCK="$value" server_now "bad$failures" >/dev/null 2>&1; then
    bad "localserver ran with --start-clock $value"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "road clock self-test passed"
