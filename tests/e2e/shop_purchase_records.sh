#!/usr/bin/env bash
# A car bought in the shop reaches the local statistics server as one GameBuyGoods record
# (kind 2 for a car, level 2, place 4, one piece, its price) and the analytics file as one
# "Car_2_4" event after the hall's "skin".
set -euo pipefail
bin="$1"
source "$(dirname "$0")/lib/devserver.sh"

start_devserver
devserver_config
analytics_file_content

first_launch "$work/data" 120
set_setting "$work/data" ballGold 2000
printf '%s\n' "wait 1.5" "click Canvas/**/skinBtn" "wait 0.3" "click Canvas/**/UIBallSkin/Panel/Tabs/Car" \
    "wait 0.3" "click Canvas/**/Content/CarLevel_2_4" "wait 0.3" "quit" >"$work/script.txt"
RONDAFEL_CONTENT="$work/content" "$bin" --headless --frames 2000 --data-dir "$work/data" \
    --config "$work/rondafel.json" --script "$work/script.txt" >"$work/run.log" 2>&1 ||
    { echo "run failed"; cat "$work/run.log"; exit 1; }
[ "$(setting "$work/data" nowCar)" = CarLevel_2_4 ] ||
    { echo "the car was not bought"; exit 1; }

python3 - "$port" "$work/data/events.jsonl" <<'PY'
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
