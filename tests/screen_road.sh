#!/usr/bin/env bash
# One screen's whole road as a player takes it: localserver on a scenario,
# the client off-screen over loopback from the login scene, the presses of
# the screen's line in tests/fixtures/screenroad/roads.txt, then the checks:
# the line's proofs, every press made, and no error on the way (an error
# line, a view not found, a script error reported to the server, a lost
# connection, a request the scenario has no rule for), and a picture that
# shows something. The picture of the screen is OUT_DIR/SCREEN.png (the
# last frame); each scene entered is in OUT_DIR/shots/.
#   screen_road.sh BIN_DIR SOURCE_DIR OUT_DIR SCREEN
# ROADS names another table of the same form (a road being written).
# localserver logs "localserver: no rule for NAME (N)" for each request no
# rule of its scenario ran for (": none of its rules held" after it when the
# message has rules): a client waiting for that reply would wait for ever,
# so any such line fails the road, naming the messages. A message a real
# server takes without answering gets a rule with no actions, {}.
set -euo pipefail
bin="$1"
src="$2"
out="$3"
screen="$4"
table="${ROADS:-$src/tests/fixtures/screenroad/roads.txt}"

source "$src/tests/road_checks.sh"
trim() { road_trim "$1"; }
line=""
while IFS= read -r l; do
  case "$l" in "#"* | "") continue ;; esac
  if [ "$(trim "${l%%|*}")" = "$screen" ]; then line="$l"; fi
done <"$table"
[ -n "$line" ] || { echo "screen_road.sh: no screen $screen in $table" >&2; exit 2; }
IFS='|' read -r _ scenario options frames proofs <<<"$line"
scenario="$(trim "$scenario")"
frames="$(trim "$frames")"
read -r -a options <<<"$options"
if [ -f "$src/tools/localserver/scenarios/$scenario" ]; then scenario="$src/tools/localserver/scenarios/$scenario"; else
  scenario="$src/$scenario"; fi

rm -rf "$out"
mkdir -p "$out/shots" "$out/userdata"
source "$src/scripts/localserver.sh"
if ! start_logged_localserver "$bin/localserver" "$out" --scenario "$scenario"; then
  echo "localserver did not start:"
  cat "$out/localserver.log"
  exit 1
fi

actions=(--press btLogin "${options[@]+"${options[@]}"}")
# A road over a fake channel (--fake-channel) signs in through the channel's
# own chooser, which shows no login button: only its options are pressed.
case " ${options[*]-} " in *" --fake-channel "*) actions=("${options[@]}") ;; esac
status=0
SDL_AUDIODRIVER=dummy GAME_SCREEN_CHECK=1 GAME_WRITABLE_PATH="$out/userdata" "$bin/client" --root "$src" --headless --frames "$frames" \
  --set SERVER_IP=127.0.0.1 --set "SERVER_PORT=$port" "${actions[@]}" \
  --shots "$out/shots" --screenshot "$out/$screen.png" >"$out/client.log" 2>"$out/errors.log" || status=$?
stop_logged_localserver

fail() {
  echo "FAILED: $screen: $1"
  echo "--- error lines ($out/errors.log)"
  tail -n 20 "$out/errors.log"
  echo "--- client log ($out/client.log)"
  tail -n 40 "$out/client.log"
  exit 1
}
[ "$status" -eq 0 ] || fail "the client exited with $status"
# The server's lines, its "no rule for" lines among them, go to its output
# (requests.log).
ROAD_SCREEN="$screen" road_check "$out/client.log" "$out/errors.log" "$out/requests.log" "$proofs" "${actions[@]}"
[ -s "$out/$screen.png" ] || fail "no picture was saved"
drawn="$(bash "$src/tests/picture_drawn.sh" "$out/$screen.png")" || fail "$drawn"
echo "screen road passed: $screen, picture $out/$screen.png"
