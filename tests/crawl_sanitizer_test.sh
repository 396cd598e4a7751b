#!/usr/bin/env bash
# tests/crawl.sh fails a crawl on a sanitizer's report in the client's output
# (the crawl's lines) or in a server's (localserver.log), a leak's after the
# summary among them, and passes the same crawl without one: stand-in
# crawlers write a summary and, or not, a report.
#   crawl_sanitizer_test.sh SOURCE_DIR OUT_DIR
set -euo pipefail
src="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"

# name | where the report goes (client, server or none) | the report | exit code | passes
cases=(
  "clean|none||0|yes"
  "useafterfree|client|==7==ERROR: AddressSanitizer: heap-use-after-free on address 0x602|1|no"
  "overflow|client|app/x.cpp:3:5: runtime error: signed integer overflow|1|no"
  "serverub|server|SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior app/y.cpp:9:1|0|no"
  "leak|client|==7==ERROR: LeakSanitizer: detected memory leaks|23|no"
)
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r name where report code passes <<<"$c"
  bin="$out/$name/bin"
  mkdir -p "$bin"
  cat >"$bin/crawler" <<STANDIN
#!/usr/bin/env bash
work=.
while [ \$# -gt 0 ]; do [ "\$1" = --work ] && work="\$2"; shift; done
echo "crawl: default.json: 1 states, 1 taps (1 in all, 1 logins, 60 frames), 1 views, 0 findings"
case "$where" in
  client) echo "$report" >&2 ;;
  server) echo "$report" >>"\$work/localserver.log" ;;
esac
exit $code
STANDIN
  chmod +x "$bin/crawler"
  status=0
  bash "$src/tests/crawl.sh" "$bin" "$src" "$out/$name/run" default.json 1 >"$out/$name/result.txt" 2>&1 || status=$?
  if [ "$passes" = yes ] && [ "$status" -ne 0 ]; then
    echo "FAILED: $name: a crawl without a report failed:"
    cat "$out/$name/result.txt"
    failed=1
  elif [ "$passes" = no ] && { [ "$status" -eq 0 ] || ! grep -qF -- "$report" "$out/$name/result.txt"; }; then
    echo "FAILED: $name: the report did not fail the crawl with its line:"
    cat "$out/$name/result.txt"
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "sanitizer reports fail the crawl"
