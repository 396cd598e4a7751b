# Sourced, not run: the checks a road ends with, shared by the screen roads
# (tests/screen_road.sh) and the README's commands (tests/readme_roads.sh).
# The caller defines fail MESSAGE, which stops the road.
#
#   road_check LOG ERRORS REQUESTS PROOFS [CLIENT OPTIONS...]
# With ROAD_SCREEN set (the road's name), LOG holds the screen check of the
# last frame (GAME_SCREEN_CHECK): every finding fails the road but those
# tests/fixtures/screenroad/known_findings.txt lists for it, each with why.
# LOG is the program's log, ERRORS its error stream, REQUESTS the requests
# the server got ("" for a run without localserver); PROOFS, ";" between:
#   TEXT          a line of LOG holds it ("shots/NN-VIEW.png" is the picture
#                 of the NNth scene entered: its "scene shot saved" line)
#   server:TEXT   a request the server got holds it
#   !TEXT         no line of LOG holds it
# Every road also fails on a request its scenario has no rule for
# (localserver's "no rule for" line: a client waiting for that reply would
# wait for ever), an error line, a view not found, a script error reported
# to the server, a lost connection or a --press or --scroll of the options
# that never came.

# Every road's server clock starts at one instant, a Thursday at 19:00 in
# the scenarios' zone (UTC+8): the war's truces and the raids' hours follow
# the time of day, so a road run in them would see other screens. Set it
# to walk the roads at another time.
export LOCALSERVER_START_CLOCK="${LOCALSERVER_START_CLOCK:-1798714800}"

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
    if [ "${actions[$i]}" = "--scroll" ]; then
      grep -qxF "client: scrolling ${actions[$((i + 1))]}" "$log" || fail "${actions[$((i + 1))]} was never scrolled"
    fi
  done
  if [ -n "${ROAD_SCREEN:-}" ]; then
    grep -q "^screen check: [0-9]* findings$" "$log" || fail "the screen check did not run"
    local found
    found="$(sed -n '/^screen check: [0-9]* findings$/d; s/^screen check: //p' "$log" | road_unknown_findings "$ROAD_SCREEN")"
    [ -z "$found" ] || fail "what a player sees: $(printf '%s' "$found" | paste -sd';' | sed 's/;/; /g')"
  fi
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

# The findings on standard input that the known list holds for no road of
# that name: a line "ROAD | TEXT | WHY" holds a finding of ROAD ("*": of any
# road) that contains TEXT.
road_unknown_findings() {
  local road="$1" known="${ROAD_KNOWN_FINDINGS:-$(dirname "${BASH_SOURCE[0]}")/fixtures/screenroad/known_findings.txt}"
  local texts=() l r t
  if [ -f "$known" ]; then
    while IFS= read -r l; do
      case "$l" in "#"* | "") continue ;; esac
      IFS='|' read -r r t _ <<<"$l"
      r="$(road_trim "$r")"
      [ "$r" = "$road" ] || [ "$r" = "*" ] || continue
      texts+=("$(road_trim "$t")")
    done <"$known"
  fi
  local f known_one
  while IFS= read -r f; do
    known_one=""
    for t in "${texts[@]+"${texts[@]}"}"; do
      case "$f" in *"$t"*) known_one=1; break ;; esac
    done
    [ -n "$known_one" ] || printf '%s\n' "$f"
  done
}
