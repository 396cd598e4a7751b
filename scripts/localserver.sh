# Sourced, not run: starts localserver on a free loopback port in the
# background and stops it when the calling script exits.
#   start_localserver BINARY LOG PORT_FILE [MORE LOCALSERVER OPTIONS...]
# Sets server (its process id) and port; fails when no port was written.
# The channel run's client options come from here too, so that scripts/run
# and its test press the same buttons.
start_localserver() {
  "$1" --port 0 --port-file "$3" $(start_clock_option) "${@:4}" >"$2" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
  await_port "$3"
}

# The same for a test that reads the requests the server got: it takes
# control commands from OUT/control, held open until
# stop_logged_localserver asks for the request log, OUT/requests.log
# (without the login request, which carries the password); the server's
# own lines go to OUT/localserver.log, its port to OUT/port.
#   start_logged_localserver BINARY OUT [MORE LOCALSERVER OPTIONS...]
start_logged_localserver() {
  mkfifo "$2/control"
  "$1" --port 0 --port-file "$2/port" --control $(start_clock_option) "${@:3}" <"$2/control" 2>"$2/localserver.log" |
    grep --line-buffered -v "^MsgTpChannelLogin(" >"$2/requests.log" &
  server=$!
  exec 3>"$2/control"
  trap 'exec 3>&- 2>/dev/null || true; kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
  await_port "$2/port"
}

stop_logged_localserver() {
  echo log >&3
  exec 3>&-
  wait "$server" || true
}

# With LOCALSERVER_START_CLOCK set (seconds since 1970 UTC), the server
# clock starts at that instant: the tests set it, so that a road meets the
# same time of day (the war's truces, the raids' hours) whenever it runs.
start_clock_option() {
  [ -z "${LOCALSERVER_START_CLOCK:-}" ] || printf -- '--start-clock %s' "$LOCALSERVER_START_CLOCK"
}

# Until the server has written its port or has gone; sets port.
await_port() {
  for _ in $(seq 100); do
    [ -s "$1" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$1" ] || return 1
  port="$(cat "$1")"
}

# The client options of a --fake-channel run whose channel backend is
# localserver's HTTP side on HTTP_PORT. The login-style chooser's button
# comes first (only "morvant" shows the chooser): btLogin stays hidden until
# the channel's sign-in is done.
#   fake_channel_options HTTP_PORT [CHANNEL]
# Sets channel_options and channel_presses; exports a report key for this run.
fake_channel_options() {
  MORVANT_REPORT_KEY="$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' | head -c 17)_"
  export MORVANT_REPORT_KEY
  channel_options=(--developer
                   --set CHANNEL_BACKEND_1=127.0.0.1 --set CHANNEL_BACKEND_2=127.0.0.1 --set CHANNEL_BACKEND_3=127.0.0.1
                   --set "CHANNEL_BACKEND_PORT=$1" --set MORVANT_REPORT_HOST=127.0.0.1)
  channel_presses=()
  case "${2:-morvant}" in morvant*) channel_presses=(--press btHv) ;; esac
}

# A free loopback port, for a server option that must be known before it starts.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
