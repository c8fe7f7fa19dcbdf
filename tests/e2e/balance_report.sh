#!/usr/bin/env bash
# tools/balance on a few matches: every plot and table of the report is written, from real
# runs of the game (its chains, the video chains, a one-day week and an idle player).
set -u
bin="$1"
src="$2"
source "$(dirname "$0")/lib/scratch.sh"

python3 "$src/tools/balance/balance.py" "$bin" --matches 2 --jobs 2 --days 1 --day-matches 1 \
    --idle-matches 1 --out "$work/report" >"$work/out.txt" 2>"$work/err.txt" ||
    fail "balance exited $?: $(tail -5 "$work/err.txt")"
html="$work/report/report.html"
for png in match_length decided_stuck push_eliminations rank_kills gold_by_rank force_walk \
    economy week_income idle_survival; do
    grep -q "src=\"$png.png\"" "$html" || fail "the report does not show $png.png"
    size=$(stat -c %s "$work/report/$png.png" 2>/dev/null || echo 0)
    [ "$size" -gt 10000 ] || fail "$png.png is missing or empty ($size bytes)"
done
grep -q "2 bot matches in 2 chains, 2 more with rewarded videos, a simulated week of 1 day" \
    "$html" || fail "the report's summary: $(grep -o '<p>[^<]*' "$html" | head -1)"
# The maps by name, the shop's levels, the week's sources.
grep -q "<td>[0-9]* [A-Z][A-Za-z]*</td>" "$html" || fail "no map is named in the report"
grep -q "<th>shop level</th>" "$html" || fail "no price tiers in the report"
grep -q "<td>share</td>" "$html" || fail "no income shares in the report"
grep -q "all maps" "$html" || fail "no total over the maps"
grep -q " all " "$work/out.txt" || fail "no summary table on the terminal: $(cat "$work/out.txt")"
python3 "$src/tools/balance/balance.py" "$bin" --matches 0 >/dev/null 2>&1
[ $? -eq 2 ] || fail "--matches 0 was not refused with exit 2"
python3 "$src/tools/balance/balance.py" --help | grep -q "unstruck  falls of balls nobody had struck" ||
    fail "--help does not explain the columns"
echo "1 passed, 0 failed"
