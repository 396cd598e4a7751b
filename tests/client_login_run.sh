#!/usr/bin/env bash
# The client against localserver, off-screen, as the README's run command
# starts it: the login scene shows, the developer login goes through, the
# player's records arrive and the first scene is entered. With --window the
# same in a real X window on a virtual display (virtual_display.sh); without
# Xvfb that run is skipped (exit status 77).
#   client_login_run.sh BIN_DIR SOURCE_DIR OUT_DIR [--window]
set -euo pipefail
bin="$1"
src="$2"
out="$3"
mode=(--headless)
launcher=()
if [ "${4:-}" = "--window" ]; then
  if ! command -v Xvfb >/dev/null; then
    echo "skipped: Xvfb is not installed (scripts/setup installs it)"
    exit 77
  fi
  mode=()
  launcher=(bash "$src/tests/virtual_display.sh")
fi
rm -rf "$out"
mkdir -p "$out/shots" "$out/userdata"

source "$src/scripts/localserver.sh"
start_localserver "$bin/localserver" "$out/localserver.log" "$out/port" ||
  { echo "localserver did not start:"; cat "$out/localserver.log"; exit 1; }

status=0
GAME_WRITABLE_PATH="$out/userdata" "${launcher[@]}" "$bin/client" --root "$src" "${mode[@]}" --frames 420 \
  --set SERVER_IP=127.0.0.1 --set "SERVER_PORT=$port" --press btLogin --shots "$out/shots" \
  >"$out/client.log" 2>&1 || status=$?

fail() {
  echo "FAILED: $1"
  echo "--- client log ($out/client.log)"
  tail -n 60 "$out/client.log"
  exit 1
}
[ "$status" -eq 0 ] || fail "the client exited with $status"
expect() { grep -qF -- "$1" "$out/client.log" || fail "no line with: $1"; }

if [ ${#launcher[@]} -gt 0 ]; then expect "client: window, "; fi
expect "scene shot saved to $out/shots/01-MainScene.png"
expect "client: pressing btLogin"
expect "LoginManager: login accountid:17053"
expect "loginManager login complete"
# The home city is the first scene of the sample player; it is not built
# yet, so the scene stack's own error for an unknown view is the end.
expect 'not found view "city.uicity"'
if grep -qF "pluventaroks" "$out/client.log" "$out/localserver.log"; then
  fail "the developer password was logged"
fi
[ -s "$out/userdata/savedLogin.xml" ] || fail "no savedLogin.xml was written"
if grep -qF "pluventaroks" "$out/userdata/savedLogin.xml"; then fail "the password was saved"; fi
echo "login run passed: shots in $out/shots"
