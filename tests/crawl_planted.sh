#!/usr/bin/env bash
# The crawl finds what it is for, each with the line that repeats it, on
# faults planted in copies: a scenario whose shared rules lost the mail
# request's rule, and a hot update's files (the download folder leads the
# search paths) that place the ranking button off the screen, cover the chat
# button's label and break the inbox's layout, so the mail button's handler
# raises.
#   crawl_planted.sh BIN_DIR SOURCE_DIR OUT_DIR
set -euo pipefail
bin="$1"
src="$2"
out="$3"
source "$src/tests/road_checks.sh"
rm -rf "$out"
mkdir -p "$out/rules/common" "$out/layouts/userdata/tolvupdate/res/ui/city" "$out/layouts/userdata/tolvupdate/res/ui/mail"

fail() {
  echo "FAILED: $1"
  [ -f "${2:-}" ] && grep '^crawl: ' "$2" | grep -v '^crawl: tap ' | tail -n 30
  exit 1
}

crawl() {
  local dir="$1" scenario="$2" name="$3"
  (cd "$src" && SDL_AUDIODRIVER=dummy GAME_WRITABLE_PATH="$dir/userdata" CRAWL_CLIENT_LOG="$dir/client.log" \
    "$bin/crawler" --root "$src" --scenario "$scenario" --name "$name" --budget 40 \
    --start-clock "$LOCALSERVER_START_CLOCK" --work "$dir") >"$dir/crawl.txt" 2>&1 || true
}

# A finding holding TEXT, and the repeat line after it holding REPEAT.
found() {
  local log="$1" text="$2" repeat="$3"
  grep -A1 -F "crawl: finding: " "$log" | grep -A1 -F -- "$text" | grep -F "crawl:   repeat: " | grep -qF -- "$repeat"
}

# The shared rules without the mail request's.
python3 - "$src/tools/localserver/scenarios" "$out/rules" <<'PY'
import json, os, sys
src, out = sys.argv[1], sys.argv[2]
for name in sorted(os.listdir(os.path.join(src, "common"))):
    if not name.endswith(".json"):
        continue
    with open(os.path.join(src, "common", name), encoding="utf-8") as f:
        doc = json.load(f)
    doc.get("replies", {}).pop("Mail_Request", None)
    with open(os.path.join(out, "common", name), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False)
with open(os.path.join(src, "default.json"), encoding="utf-8") as f:
    doc = json.load(f)
doc["replies"].pop("Mail_Request", None)
with open(os.path.join(out, "default.json"), "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False)
PY
crawl "$out/rules" "$out/rules/default.json" "$out/rules/default.json"
found "$out/rules/crawl.txt" "no rule for Mail_Request" "--press '#btMail'" ||
  fail "the removed mail rule was not found with its repeat line" "$out/rules/crawl.txt"
found "$out/rules/crawl.txt" "a wait past its bound: still wait msg 2700" "--press '#btMail'" ||
  fail "the mail window's wait was not found" "$out/rules/crawl.txt"

# The city's buttons moved and covered, the inbox's layout broken.
python3 - "$src/res/ui/city/city_main_ui.json" "$out/layouts/userdata/tolvupdate/res/ui/city/city_main_ui.json" <<'PY'
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    doc = json.load(f)
root = doc["root"]
for child in root["children"]:
    if child.get("name") == "#btnRank":
        child["position"] = [1300, 530]
root["children"].append({"type": "Layout", "name": "plantedCover", "position": [20, 120], "size": [100, 100],
                         "backgroundColourType": "solid", "backgroundColour": [0, 0, 0]})
with open(sys.argv[2], "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False)
PY
printf '{"version": 1, "root": ' >"$out/layouts/userdata/tolvupdate/res/ui/mail/mail_inbox.json"
crawl "$out/layouts" "$src/tools/localserver/scenarios/default.json" default.json
log="$out/layouts/crawl.txt"
grep -q "^crawl: finding: what a player sees: off-screen tap: .*#btnRank" "$log" ||
  fail "the button off the screen was not found" "$log"
grep -q "covered text: .*#btChat.* under .*plantedCover" "$log" || fail "the covered label was not found" "$log"
found "$log" "an error line: " "--press '#btMail'" || fail "the mail button's raising handler was not found" "$log"
echo "the planted faults are found"
