#!/usr/bin/env bash
# Fifty headless bot matches with nobody steering the player's ball, as a newcomer who never
# touches the screen: it drives straight ahead from the start signal and must survive a
# median of 4 s, every match reporting its survival.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"

"$bin" --headless --autoplay --autoplay-idle --matches 50 --seed 1 --data-dir "$work/d" --report "$work/R.json" 2>"$work/log" \
  || fail "exited $? ($(tail -3 "$work/log"))"
python3 - "$work/R.json" <<'PY' || fail "idle survival"
import json, statistics, sys
r = json.load(open(sys.argv[1]))
seconds = [m["idleSurvivalSeconds"] for m in r["matches"]]
assert len(seconds) == 50 and all(s > 0 for s in seconds), seconds
median = statistics.median(seconds)
assert abs(r["idleSurvivalMedianSeconds"] - median) < 1e-3, (r["idleSurvivalMedianSeconds"], median)
assert median >= 4, f"an idle player survives a median of {median} s"
print(f"idle survival median {median} s over {len(seconds)} matches")
PY
"$bin" --headless --autoplay-idle >/dev/null 2>&1; [ $? -eq 2 ] || fail "--autoplay-idle without --autoplay must exit 2"
exit 0
