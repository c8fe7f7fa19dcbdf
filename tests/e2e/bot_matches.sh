#!/usr/bin/env bash
# Headless bot matches through the screens: five decided matches whose maps and gold follow
# the rules, the store's gold grown by what the finish screens paid, no rewarded video taken,
# and the same report byte for byte on a second run with the same seed.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"

for run in 1 2; do
  "$bin" --headless --autoplay --matches 5 --seed 11 --data-dir "$work/d$run" --report "$work/R$run.json" 2>"$work/log$run" \
    || fail "run $run exited $? ($(tail -3 "$work/log$run"))"
done
cmp -s "$work/R1.json" "$work/R2.json" || fail "two runs with seed 11 differ"
gold=$(python3 - "$work/R1.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
t = r["tuning"]
assert r["seed"] == 11 and len(r["matches"]) == 5
paid = 0
for i, m in enumerate(r["matches"]):
    assert m["outcome"] in ("win", "lose"), m["outcome"]
    allowed = {9, 11, 12} if i < 3 else {7, 12, 13} if i == 3 else set(range(2, 100))
    assert m["map"] in allowed, (i, m["map"])
    gold = m["kills"] * t["killGold"] + t["rankingGold"][m["rank"] - 1]
    gold += gold * m["skinGoldAddition"] / 100
    assert abs(m["addGoldNum"] - gold) < 1e-3, (m["addGoldNum"], gold)
    # The finish screen multiplies the gold by the kills minus one from three kills on.
    mult = m["kills"] - 1 if m["kills"] >= 3 else 1
    assert 0 <= m["addGoldNum"] * mult - m["paid"] < 1 + 1e-3, (m["addGoldNum"], mult, m["paid"])
    assert (m["outcome"] == "win") == (m["rank"] == 1)
    change = m["forceAfter"] - m["forceBefore"]
    assert (-3 <= change <= -1 or m["forceAfter"] == 0) if m["outcome"] == "win" else \
        (1 <= change <= 3 or m["forceAfter"] in (10, 5)), m
    assert len(m["balls"]) == t["chairsNumber"]
    # Without --autoplay-video the bot takes no rewarded video; interstitials may follow.
    assert all(a["rule"] == 1 and a["kind"] == "interstitial" for a in m["adverts"]), m["adverts"]
    paid += m["paid"]
assert r["goldAfter"] == r["goldBefore"] + paid
print(r["goldAfter"])
PY
) || fail "report"
stored=$(setting "$work/d1" ballGold)
[ "$stored" = "$gold" ] || fail "settings.db holds $stored gold, the report $gold"

"$bin" --headless --dump-ai >/dev/null 2>&1; [ $? -eq 2 ] || fail "--dump-ai without --autoplay must exit 2"
"$bin" --headless --autoplay --map 99 >/dev/null 2>&1; [ $? -eq 2 ] || fail "--map of no map variant must exit 2"
"$bin" --headless --matches 1 >/dev/null 2>&1; [ $? -eq 2 ] || fail "--matches without --autoplay must exit 2"
"$bin" --headless --autoplay --matches 0 >/dev/null 2>&1; [ $? -eq 2 ] || fail "--matches 0 must exit 2"
exit 0
