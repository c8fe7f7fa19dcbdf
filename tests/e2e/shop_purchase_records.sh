#!/usr/bin/env bash
# A car bought in the shop reaches the local statistics server as one GameBuyGoods record
# (kind 2 for a car, level 2, place 4, one piece, its price) and the analytics file as one
# "Car_2_4" event after the hall's "skin".
set -euo pipefail
bin="$1"
source "$(dirname "$0")/lib/devserver.sh"

start_devserver
devserver_config
mkdir -p "$tmp/content/Resources"
cat >"$tmp/content/Resources/ICConfig_File.json" <<JSON
{"record": "ICConfigBase", "fields": {"isEnabled": true, "IcMgrPath": "InformationCollection.ICMgr_File"}}
JSON

"$bin" --headless --frames 120 --data-dir "$tmp/data" >/dev/null 2>&1  # seeds the save data
sqlite3 "$tmp/data/settings.db" "UPDATE settings SET value = 2000 WHERE key = 'ballGold'"
printf '%s\n' "wait 1.5" "click Canvas/**/skinBtn" "wait 0.3" "click Canvas/**/UIBallSkin/Panel/Tabs/Car" \
    "wait 0.3" "click Canvas/**/Content/CarLevel_2_4" "wait 0.3" "quit" >"$tmp/script.txt"
RONDAFEL_CONTENT="$tmp/content" "$bin" --headless --frames 2000 --data-dir "$tmp/data" \
    --config "$tmp/rondafel.json" --script "$tmp/script.txt" >"$tmp/run.log" 2>&1 ||
    { echo "run failed"; cat "$tmp/run.log"; exit 1; }
[ "$(sqlite3 "$tmp/data/settings.db" "SELECT value FROM settings WHERE key = 'nowCar'")" = CarLevel_2_4 ] ||
    { echo "the car was not bought"; exit 1; }

python3 - "$port" "$tmp/data/events.jsonl" <<'PY'
import json, sys, urllib.request
port, events_file = sys.argv[1], sys.argv[2]
records = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/records", timeout=5))
buys = [r["record"] for r in records if r["kind"] == "GameBuyGoods"]
assert len(buys) == 1, [r["kind"] for r in records]
b = buys[0]
assert (b["ParentType"], b["Type1"], b["Type2"], b["Num"], b["CostValue"]) == (2, 2, 4, 1, 2000), b
events = [json.loads(line)["key"] for line in open(events_file)]
assert events.count("Car_2_4") == 1 and events.index("skin") < events.index("Car_2_4"), events
PY
