#!/usr/bin/env bash
# The widget sample scene draws its number displays, progress bar and recycling list off
# screen, and after a drag the list's cells show other data.
set -u
bin="$1"
source "$(dirname "$0")/lib/samples.sh"

cat >"$work/script" <<SCRIPT
wait 0.5
screenshot $work/before.png
drag Canvas/Scroll/Viewport/Content/Cell4 0 300 0.3
wait 0.5
screenshot $work/after.png
quit
SCRIPT
run_sample Samples/Widgets
[ -s "$work/before.png" ] && [ -s "$work/after.png" ] || fail "no screenshots"

# The digits are drawn in the sample font's yellow; the bar's fill is green.
holds "$(share "$work/before.png" '#ffd933')" ">" 0.003 || fail "no digits drawn"
holds "$(share "$work/before.png" '#3cc46a')" ">" 0.01 || fail "no progress bar fill"
# The list's area (540x960 window) changes with the scroll.
list="360x300+90+540"
convert "$work/before.png" -crop "$list" "$work/b.png"
convert "$work/after.png" -crop "$list" "$work/a.png"
diff=$(compare -metric AE "$work/b.png" "$work/a.png" null: 2>&1 | cut -d' ' -f1)
holds "$diff" ">" 2000 || fail "the list did not move ($diff)"
