#!/usr/bin/env bash
# One screen's whole road as a player takes it: localserver on a scenario,
# the client off-screen over loopback from the login scene, the presses of
# the screen's line in tests/fixtures/screenroad/roads.txt, then the checks:
# the line's proofs, every press made, and no error on the way (an error
# line, a view not found, a script error reported to the server, a lost
# connection), and a picture that shows something. The picture of the
# screen is OUT_DIR/SCREEN.png (the last frame); each scene entered is in
# OUT_DIR/shots/.
#   screen_road.sh BIN_DIR SOURCE_DIR OUT_DIR SCREEN
set -euo pipefail
bin="$1"
src="$2"
out="$3"
screen="$4"
table="$src/tests/fixtures/screenroad/roads.txt"

trim() {
  local s="$1"
  s="${s#"${s%%[![:space:]]*}"}"
  printf '%s' "${s%"${s##*[![:space:]]}"}"
}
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
status=0
SDL_AUDIODRIVER=dummy GAME_WRITABLE_PATH="$out/userdata" "$bin/client" --root "$src" --headless --frames "$frames" \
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
# Error lines go to the error stream; the only other line there says that
# no update server was named, which a loopback run never names.
if grep -v -x "client: no update server is known; the game starts without a hot update" "$out/errors.log" >/dev/null; then
  fail "an error line was printed"
fi
if grep -qF "not found view" "$out/client.log"; then fail "a view was not found"; fi
if grep -q "^\(BugReport\|Error\)(" "$out/requests.log"; then fail "the client reported an error to the server"; fi
if grep -qF "LoginManager: recv disconnect" "$out/client.log"; then fail "the connection was lost"; fi
for ((i = 0; i < ${#actions[@]}; i++)); do
  if [ "${actions[$i]}" = "--press" ]; then
    grep -qxF "client: pressing ${actions[$((i + 1))]}" "$out/client.log" || fail "${actions[$((i + 1))]} was never pressed"
  fi
done
IFS=';' read -r -a proofs <<<"$proofs"
for p in "${proofs[@]}"; do
  p="$(trim "$p")"
  case "$p" in
    "") ;;
    server:*) grep -qF -- "${p#server:}" "$out/requests.log" || fail "the server got no ${p#server:}" ;;
    "!"*) if grep -qF -- "${p#!}" "$out/client.log"; then fail "the log has ${p#!}"; fi ;;
    *) grep -qF -- "$p" "$out/client.log" || fail "no line with: $p" ;;
  esac
done
[ -s "$out/$screen.png" ] || fail "no picture was saved"
drawn="$(bash "$src/tests/picture_drawn.sh" "$out/$screen.png")" || fail "$drawn"
echo "screen road passed: $screen, picture $out/$screen.png"
