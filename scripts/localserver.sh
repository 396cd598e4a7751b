# Sourced, not run: starts localserver on a free loopback port in the
# background and stops it when the calling script exits.
#   start_localserver BINARY LOG PORT_FILE [OPTION...]
# Sets server (its process id) and port; fails when no port was written.
start_localserver() {
  "$1" --port 0 --port-file "$3" "${@:4}" >"$2" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [ -s "$3" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$3" ] || return 1
  port="$(cat "$3")"
}
