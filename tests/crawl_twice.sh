#!/usr/bin/env bash
# Two crawls of one scenario are the same: the same states by the same taps,
# in the same frames (each crawl's lines, its summary's frame count among
# them, alike to the letter). A login's timing that the network's settling
# does not pin shows as a frame more or less somewhere.
#   crawl_twice.sh BIN_DIR SOURCE_DIR OUT_DIR SCENARIO [BUDGET]
set -euo pipefail
bin="$1"
src="$2"
out="$3"
scenario="$4"
budget="${5:-100}"
rm -rf "$out"
mkdir -p "$out"
# Side by side: each loads the machine while the other runs, as CI does.
pids=()
for run in 1 2; do
  bash "$src/tests/crawl.sh" "$bin" "$src" "$out/$run" "$scenario" "$budget" >"$out/$run.txt" 2>&1 &
  pids+=($!)
done
for run in 1 2; do
  if ! wait "${pids[$((run - 1))]}"; then
    echo "FAILED: crawl $run of $scenario:"
    cat "$out/$run.txt"
    exit 1
  fi
done
if ! diff -u "$out/1/crawl.txt" "$out/2/crawl.txt" >"$out/diff.txt"; then
  echo "FAILED: two crawls of $scenario differ ($out/diff.txt):"
  head -n 40 "$out/diff.txt"
  exit 1
fi
echo "two crawls are the same: $(grep "^crawl: $scenario: " "$out/1/crawl.txt")"
