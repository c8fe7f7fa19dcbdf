#!/usr/bin/env bash
# The ad center of a headless run downloads its rules from the local configuration host;
# the simulated networks' settings come from --ads, and a malformed setting exits 2.
set -euo pipefail
bin="$1"
src="$2"
source "$(dirname "$0")/lib/devserver.sh"

cat >"$work/rules.json" <<'JSON'
{"ADInfo": [{"Id": 1, "ADMgrType": 2, "ADId": "210001"}], "RuleInfo": [{"Id": 0, "Ads": [1], "PlayDur": 7}]}
JSON
start_devserver --adcfg "$work/rules.json"

# The primary host is down: the mirror serves the rules.
cat >"$work/rondafel.json" <<JSON
{"statisticsHost": "127.0.0.1:$port", "adRuleHosts": ["127.0.0.1:1", "127.0.0.1:$port"]}
JSON
"$bin" -v --headless --data-dir "$work/data" --config "$work/rondafel.json" --frames 120 \
    --ads "admob:fill=0.9,latency=0.8;mintegral:fill=0.5,latency=2" >"$work/run.log" 2>&1 \
    || fail "run exited $? ($(tail -3 "$work/run.log"))"
grep -q "ad rules: downloaded http://127.0.0.1:$port/Config/1/3/ADRuleCfg_Android.json" "$work/run.log" \
    || fail "no download from the mirror: $(grep 'ad rules' "$work/run.log")"
grep -q "ad rules: 1 adverts, 1 rules" "$work/run.log" || fail "the downloaded rules were not loaded"

rc=0
"$bin" --headless --frames 1 --data-dir "$work/data" --ads "admob:fill=2" >/dev/null 2>"$work/err" || rc=$?
[ $rc -eq 2 ] || fail "a bad --ads must exit 2, got $rc"
grep -q -- "--ads" "$work/err" || fail "the error must name --ads"
echo "1 passed, 0 failed"
