# Sourced, not run: the checks a road ends with, shared by the screen roads
# (tests/screen_road.sh) and the README's commands (tests/readme_roads.sh).
# The caller defines fail MESSAGE, which stops the road.
#
#   road_check LOG ERRORS REQUESTS PROOFS [CLIENT OPTIONS...]
# LOG is the program's log, ERRORS its error stream, REQUESTS the requests
# the server got ("" for a run without localserver); PROOFS, ";" between:
#   TEXT          a line of LOG holds it ("shots/NN-VIEW.png" is the picture
#                 of the NNth scene entered: its "scene shot saved" line)
#   server:TEXT   a request the server got holds it
#   !TEXT         no line of LOG holds it
# Every road also fails on a request its scenario has no rule for
# (localserver's "no rule for" line: a client waiting for that reply would
# wait for ever), an error line, a view not found, a script error reported
# to the server, a lost connection or a --press of the options that never
# came.

road_trim() {
  local s="$1"
  s="${s#"${s%%[![:space:]]*}"}"
  printf '%s' "${s%"${s##*[![:space:]]}"}"
}

road_check() {
  local log="$1" errors="$2" requests="$3" proofs="$4"
  shift 4
  local actions=("$@") i p
  # First: a reply that never came explains what fails after it.
  if [ -n "$requests" ]; then
    local norule
    norule="$(sed -n 's/^localserver: no rule for //p' "$requests" | sort -u | paste -sd';' | sed 's/;/; /g')"
    [ -z "$norule" ] || fail "the scenario has no rule for: $norule"
  fi
  # Error lines go to the error stream; the only other line there says that
  # no update server was named, which a loopback run never names.
  if grep -v -x "client: no update server is known; the game starts without a hot update" "$errors" >/dev/null; then
    fail "an error line was printed"
  fi
  if grep -qF "not found view" "$log"; then fail "a view was not found"; fi
  if [ -n "$requests" ] && grep -q "^\(BugReport\|Error\)(" "$requests"; then
    fail "the client reported an error to the server"
  fi
  if grep -qF "LoginManager: recv disconnect" "$log"; then fail "the connection was lost"; fi
  for ((i = 0; i < ${#actions[@]}; i++)); do
    if [ "${actions[$i]}" = "--press" ]; then
      grep -qxF "client: pressing ${actions[$((i + 1))]}" "$log" || fail "${actions[$((i + 1))]} was never pressed"
    fi
  done
  local list=()
  IFS=';' read -r -a list <<<"$proofs"
  for p in "${list[@]+"${list[@]}"}"; do
    p="$(road_trim "$p")"
    case "$p" in
      "") ;;
      server:*)
        [ -n "$requests" ] || fail "no server ran for ${p#server:}"
        grep -qF -- "${p#server:}" "$requests" || fail "the server got no ${p#server:}"
        ;;
      "!"*) if grep -qF -- "${p#!}" "$log"; then fail "the log has ${p#!}"; fi ;;
      *) grep -qF -- "$p" "$log" || fail "no line with: $p" ;;
    esac
  done
}
