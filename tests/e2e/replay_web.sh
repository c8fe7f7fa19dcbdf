#!/usr/bin/env bash
# A replay answers the game's web requests from its file: bot matches recorded with the
# statistics and ad rules served by the dev server replay to the same report and save with
# the server gone quiet, and the replay sends nothing.
set -u
bin="$1"
src="$2"
source "$(dirname "$0")/lib/devserver.sh"
accepted() { curl -s "http://127.0.0.1:$port/stats" | sed -n 's/.*"accepted":\([0-9]*\).*/\1/p'; }

start_devserver --adcfg "$src/content/Resources/ADRuleCfg_Android.json"
devserver_config
"$bin" --headless --autoplay --matches 2 --seed 3 --config "$work/rondafel.json" \
    --data-dir "$work/rec" --report "$work/rec.json" --record "$work/run.replay" \
    >"$work/rec.log" 2>&1 || fail "the recorded run exited $?"
sent=$(accepted)
[ "${sent:-0}" -ge 5 ] || fail "the recorded run sent ${sent:-no} records"
# The served rules are in the file, as the game received them.
grep -aq '"ADMgrType": 0, "ADId": "ca-app-pub-0000000000000000/1000000001"' "$work/run.replay" ||
    fail "the ad rules' answer is not in the replay"

# The replay's own endpoint settings point at the same server: nothing may arrive there.
mkdir -p "$work/play"
cp "$work/rondafel.json" "$work/play/rondafel.json"
"$bin" --headless --replay "$work/run.replay" --data-dir "$work/play" --report "$work/play.json" \
    >"$work/play.log" 2>&1 || fail "the replay exited $?"
grep -q "replay: played" "$work/play.log" || fail "no replay summary: $(tail -3 "$work/play.log")"
cmp -s "$work/rec.json" "$work/play.json" || fail "the replay's report differs"
[ "$(whole_save "$work/play")" = "$(whole_save "$work/rec")" ] || fail "the replay's save differs"
sleep 0.3
[ "$(accepted)" = "$sent" ] || fail "the replay sent records: $sent before, $(accepted) after"
echo "1 passed, 0 failed"
