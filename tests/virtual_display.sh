#!/usr/bin/env bash
# Runs a command on a virtual X display of its own:
#   virtual_display.sh COMMAND [ARGS...]
# Xvfb chooses a free display number itself (-displayfd), so runs started
# side by side, by this suite or another, never share or lose a display.
# Without Xvfb the run is skipped (exit status 77).
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  echo "skipped: Xvfb is not installed (scripts/setup installs it)"
  exit 77
fi
dir="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
# -noreset: a test program opens and closes several windows in turn; a
# server that resets when its last client leaves refuses the next one.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
# The server writes its display number once it accepts connections; the
# read ends when it does, or when it exits without one.
display=""
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "Xvfb did not start:"
  cat "$dir/xvfb.log"
  exit 1
fi
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
