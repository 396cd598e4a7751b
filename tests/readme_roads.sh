#!/usr/bin/env bash
# The README's commands as written, each checked against the README's own
# sentence about it. A command is a line of an indented code block, or a
# text in backticks (it may wrap over two lines), that starts with scripts/
# or build/apps/; scripts/test (the CI run itself, which runs these) and
# scripts/setup (it installs packages) are not run. Each command's check is
# a comment after its paragraph, one a command in their order:
#   <!-- road NAME: PROOF; PROOF; ... -->
# with the proofs of tests/road_checks.sh ("server:TEXT" looks in the
# requests localserver got, at the end of RUN_DIR/requests.log). A
# command without its check, or a check without its command, fails.
#   readme_roads.sh SOURCE_DIR README BUILD_DIR OUT_DIR        checks that
#                                                               every command has its check
#   readme_roads.sh SOURCE_DIR README BUILD_DIR OUT_DIR NAME   runs that road
# The road runs from SOURCE_DIR with no display (window runs go off-screen),
# its run folder OUT_DIR/run (RUN_DIR) and the programs already built in
# BUILD_DIR (RUN_BUILD_DIR, which also skips the build; a command naming
# build/apps/ gets BUILD_DIR/apps/), so roads run side by side.
set -euo pipefail
src="$1"
readme="$2"
build="$3"
out="$4"
name="${5:-}"

# One line a road: NAME, the command, the proofs, the names it presses, tab
# between; the faults of the README's checks on the error stream.
roads() {
  python3 - "$1" <<'PY'
import re, shlex, sys

NOT_RUN = {"scripts/test", "scripts/setup"}
COMMAND = re.compile(r"^(scripts/[\w.-]+|build/apps/[\w.-]+)(\s|$)")
ROAD = re.compile(r"^\s*<!-- road ([a-z0-9_-]+): (.*?) -->\s*$")

def commands(lines):
    if all(l.startswith("    ") for l in lines):
        found = [re.sub(r"\s+#.*$", "", l).strip() for l in lines]
    else:
        found = [" ".join(m.split()) for m in re.findall(r"`([^`]+)`", " ".join(l.strip() for l in lines))]
    return [c for c in found if COMMAND.match(c) and c.split()[0] not in NOT_RUN]

blocks, paragraph = [], []
for number, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
    line = line.rstrip("\n")
    road = ROAD.match(line)
    if road or not line.strip():
        if paragraph:
            blocks.append(("text", paragraph))
            paragraph = []
        if road:
            blocks.append(("road", number, road.group(1), road.group(2)))
    else:
        paragraph.append(line)
if paragraph:
    blocks.append(("text", paragraph))

faults, pending, names = [], [], set()
for block in blocks:
    if block[0] == "text":
        faults += ["no check for: " + c for c in pending]
        pending = commands(block[1])
        continue
    _, number, name, proofs = block
    if name in names:
        faults.append("line %d: a second road %s" % (number, name))
    names.add(name)
    if not pending:
        faults.append("line %d: road %s follows no command" % (number, name))
        continue
    command = pending.pop(0)
    words = shlex.split(command)
    presses = [words[i + 1] for i in range(len(words) - 1) if words[i] == "--press"]
    print("\t".join([name, command, proofs, " ".join(presses)]))
faults += ["no check for: " + c for c in pending]
for f in faults:
    print("README road: " + f, file=sys.stderr)
if faults:
    print("README road: (a paragraph's checks follow it, one a command in their order)", file=sys.stderr)
sys.exit(1 if faults else 0)
PY
}

if [ -z "$name" ]; then
  list="$(roads "$readme")" || exit 1
  printf '%s\n' "$list" | cut -f1,2
  echo "every README command has its check: $(printf '%s\n' "$list" | wc -l) roads"
  exit 0
fi

line="$(roads "$readme" | awk -F'\t' -v n="$name" '$1 == n')" || true
[ -n "$line" ] || { echo "readme_roads.sh: no road $name in $readme (or the README's checks are faulty)" >&2; roads "$readme" >/dev/null; exit 2; }
IFS=$'\t' read -r _ command proofs presses <<<"$line"
actions=()
for p in $presses; do actions+=(--press "$p"); done
case "$command" in build/apps/*) run_command="$build/apps/${command#build/apps/}" ;; *) run_command="$command" ;; esac

rm -rf "$out"
mkdir -p "$out/run" "$out/userdata"
status=0
(cd "$src" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy RUN_DIR="$out/run" RUN_BUILD_DIR="$build" \
  GAME_WRITABLE_PATH="$out/userdata" bash -c "$run_command") >"$out/output.log" 2>"$out/errors.log" </dev/null || status=$?
cat "$out/output.log" "$out/errors.log" >"$out/road.log"
requests=""
[ -f "$out/run/requests.log" ] && requests="$out/run/requests.log"

source "$src/tests/road_checks.sh"
fail() {
  echo "FAILED: README road $name: $command"
  echo "  $1"
  echo "--- error lines ($out/errors.log)"
  tail -n 20 "$out/errors.log"
  echo "--- output ($out/output.log)"
  tail -n 40 "$out/output.log"
  exit 1
}
[ "$status" -eq 0 ] || fail "it exited with $status"
road_check "$out/road.log" "$out/errors.log" "$requests" "$proofs" "${actions[@]+"${actions[@]}"}"
echo "README road passed: $name: $command"
