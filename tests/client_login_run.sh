#!/usr/bin/env bash
# The client against localserver, off-screen, as the README's run command
# starts it: the login scene shows, the developer login goes through, the
# player's records arrive and the home city is entered; the server's request
# log shows that the city told it the player is in the city. With --window the
# same in a real X window on a virtual display (virtual_display.sh); without
# Xvfb that run is skipped (exit status 77). With --fake-channel NAME the
# client signs in as scripts/run --fake-channel NAME has it do, with the same
# options and presses (scripts/localserver.sh): the channel's chooser, its
# backend on localserver's HTTP side, then the game login.
#   client_login_run.sh BIN_DIR SOURCE_DIR OUT_DIR [--window] [--scenario NAME] [--fake-channel NAME]
set -euo pipefail
bin="$1"
src="$2"
out="$3"
shift 3
source "$src/scripts/localserver.sh"
mode=(--headless)
launcher=()
# --scenario NAME: localserver answers from tools/localserver/scenarios/NAME.
scenario=()
scenarioName=""
channelName=""
while [ $# -gt 0 ]; do
  case "$1" in
    --window)
      if ! command -v Xvfb >/dev/null; then
        echo "skipped: Xvfb is not installed (scripts/setup installs it)"
        exit 77
      fi
      mode=()
      launcher=(bash "$src/tests/virtual_display.sh")
      shift
      ;;
    --scenario)
      scenarioName="$2"
      scenario=(--scenario "$src/tools/localserver/scenarios/$scenarioName")
      shift 2
      ;;
    --fake-channel)
      channelName="$2"
      shift 2
      ;;
    *)
      echo "client_login_run.sh: unknown option $1" >&2
      exit 2
      ;;
  esac
done
http=()
channel=()
presses=(--press btLogin)
# The war-map player lands on the war map and leaves it for the home city.
if [ "$scenarioName" = "warmap.json" ]; then presses+=(--press btnEnterCity); fi
account=17053
if [ -n "$channelName" ]; then
  httpPort="$(free_port)"
  http=(--http-port "$httpPort")
  fake_channel_options "$httpPort" "$channelName"
  channel=("${channel_options[@]}" --fake-channel "$channelName")
  presses=("${channel_presses[@]}" --press btLogin)
  account=mv-account
fi
rm -rf "$out"
mkdir -p "$out/shots" "$out/userdata"

# Every request the server received is in requests.log at the end.
if ! start_logged_localserver "$bin/localserver" "$out" "${http[@]+"${http[@]}"}" "${scenario[@]+"${scenario[@]}"}"; then
  echo "localserver did not start:"
  cat "$out/localserver.log"
  exit 1
fi

status=0
GAME_WRITABLE_PATH="$out/userdata" "${launcher[@]+"${launcher[@]}"}" "$bin/client" --root "$src" \
  "${mode[@]+"${mode[@]}"}" --frames 420 --set SERVER_IP=127.0.0.1 --set "SERVER_PORT=$port" "${presses[@]}" \
  --shots "$out/shots" "${channel[@]+"${channel[@]}"}" >"$out/client.log" 2>&1 || status=$?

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
if [ -n "$channelName" ]; then
  # The chooser's button first: the game's login button shows only after it.
  expect "client: pressing btHv"
  pressed="$(grep -o "client: pressing bt[A-Za-z]*" "$out/client.log" | tr '\n' ' ')"
  [ "$pressed" = "client: pressing btHv client: pressing btLogin " ] || fail "pressed in this order: $pressed"
fi
expect "client: pressing btLogin"
expect "LoginManager: login accountid:$account"
expect "loginManager login complete"
# The home city is the first scene of the sample player; the world-map
# player lands on map 1.
first="city.uicity"
inCity=1
if [ "$scenarioName" = "worldmap.json" ]; then first="worldmap.mapscene"; inCity=0; fi
if [ "$scenarioName" = "warmap.json" ]; then first="campaignmap.mapscene"; fi
expect "scene shot saved to $out/shots/02-$first.png"
if [ "$scenarioName" = "warmap.json" ]; then
  expect "client: pressing btnEnterCity"
  expect "scene shot saved to $out/shots/03-city.uicity.png"
fi
expect "create const view worldmap.ui.uimain"
expect "create const view city.uicitymainui"
expect "create const view city.uicitymainuicurrency"
drawn="$(bash "$src/tests/picture_drawn.sh" "$out/shots/01-MainScene.png" "$out/shots/02-$first.png")" || fail "$drawn"
if grep -qF "not found view" "$out/client.log"; then fail "a view was not found"; fi
stop_logged_localserver
grep -qF "Map_InCity($inCity)" "$out/requests.log" || { tail -n 20 "$out/requests.log"; fail "the server got no Map_InCity($inCity)"; }
if [ "$scenarioName" = "warmap.json" ]; then
  grep -q "^War_Enter([0-9.-]*, [0-9.-]*, [0-9.]*, [0-9.]*)" "$out/requests.log" || fail "the server got no War_Enter rectangle"
  grep -q "^War_Leave()" "$out/requests.log" || fail "the server got no War_Leave"
fi
# Any error report, the war map's markers' included, fails the run.
reports="$(grep "^\(BugReport\|Error\)(" "$out/requests.log" || true)"
if [ -n "$reports" ]; then echo "$reports"; fail "the client sent an error report"; fi
if [ -n "$channelName" ] && ! grep -qF "http /mvLogin.do: 200" "$out/requests.log" "$out/localserver.log"; then
  fail "the channel backend did not verify the sign-in"
fi
# The developer password, and the channel's from its backend.
password=pluventaroks
if [ -n "$channelName" ]; then password=mv-password; fi
if grep -qF "$password" "$out/client.log" "$out/localserver.log" "$out/requests.log"; then
  fail "the password was logged"
fi
[ -s "$out/userdata/savedLogin.xml" ] || fail "no savedLogin.xml was written"
if grep -qF "$password" "$out/userdata/savedLogin.xml"; then fail "the password was saved"; fi
echo "login run passed: shots in $out/shots"
