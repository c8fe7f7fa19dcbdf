#!/usr/bin/env bash
# The tour a player makes, in a real GL window drawn off screen: hall -> start -> boosts
# closed -> ready-go -> the player drives off the edge -> finish -> continue -> hall. The
# script waits real seconds, so the run takes about 20 s.
set -u
bin="$1"
src="$2"
source "$(dirname "$0")/lib/scratch.sh"

# The same tour, with a picture of the finish screen taken on the way.
sed "s|^expect Canvas/\*\*/UIBallFinish/\*\*/continueBtn$|&\nscreenshot $work/finish.png|" \
    "$src/tests/e2e/hall_match_finish.script" >"$work/tour.script"
grep -q "screenshot" "$work/tour.script" || fail "the tour script no longer expects the finish screen"

SDL_VIDEODRIVER=offscreen "$bin" --window 540x960 --data-dir "$work/d" --seed 1 \
    --script "$work/tour.script" >"$work/run.log" 2>&1
rc=$?
skip_without_gl $rc "$work/run.log"
[ $rc -eq 0 ] || fail "the tour exited $rc: $(tail -3 "$work/run.log")"
grep -q "windowed" "$work/run.log" || fail "the run was not windowed: $(head -3 "$work/run.log")"
# A drawn finish screen is a picture of some size, not an empty frame.
size=$(stat -c %s "$work/finish.png" 2>/dev/null || echo 0)
[ "$size" -gt 20000 ] || fail "the finish screenshot is missing or blank ($size bytes)"
echo "1 passed, 0 failed"
