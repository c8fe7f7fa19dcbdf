#!/usr/bin/env bash
# --record / --replay: a scripted session in a window drawn off screen is recorded and
# replayed headless to the same save and the same scene; a replay cut off in the middle
# plays up to where it ends (in a window at the recorded pace, and headless, alike); a
# damaged replay or one from another version is refused with exit 2. About 20 s.
set -u
bin="$1"
src="$2"
source "$(dirname "$0")/lib/scratch.sh"
played() { sed -n 's/.*replay: played \([0-9]*\) of \([0-9]*\) frames.*/\1 \2/p' "$1"; }

SDL_VIDEODRIVER=offscreen "$bin" --window 540x960 --data-dir "$work/rec" \
    --script "$src/tests/e2e/replay.script" --record "$work/session.replay" \
    --dump-scene "$work/rec.json" >"$work/rec.log" 2>&1
rc=$?
skip_without_gl $rc "$work/rec.log"
[ $rc -eq 0 ] || fail "the recorded session exited $rc: $(tail -3 "$work/rec.log")"
grep -q "windowed" "$work/rec.log" || fail "the session was not windowed"
size=$(stat -c %s "$work/session.replay")
[ "$size" -lt 20000 ] || fail "a 15 s session took $size bytes"

# Headless, on a fresh save: the same end.
"$bin" --headless --replay "$work/session.replay" --data-dir "$work/play" \
    --dump-scene "$work/play.json" >"$work/play.log" 2>&1 || fail "the replay exited $?: $(tail -2 "$work/play.log")"
read -r n total <<<"$(played "$work/play.log")"
[ -n "$total" ] && [ "$n" = "$total" ] || fail "the replay did not play every frame: $(tail -2 "$work/play.log")"
[ "$(whole_save "$work/play")" = "$(whole_save "$work/rec")" ] || fail "the replay's save differs: $(diff <(whole_save "$work/rec") <(whole_save "$work/play"))"
[ -n "$(whole_save "$work/play")" ] || fail "the save is empty"
cmp -s "$work/rec.json" "$work/play.json" || fail "the replay's scene differs"
grep -q "script line 6: click Canvas/\*\*/UIAdditionAttribute" "$work/play.log" || fail "the script's lines were not replayed"

# Cut off in the middle: plays what there is, in a window and headless to the same point.
head -c $((size / 2)) "$work/session.replay" >"$work/cut.replay"
"$bin" --headless --replay "$work/cut.replay" --data-dir "$work/cut" \
    --dump-scene "$work/cut.json" >"$work/cut.log" 2>&1 || fail "the cut-off replay exited $?"
grep -q "cut off" "$work/cut.log" || fail "the cut-off replay did not say so: $(tail -2 "$work/cut.log")"
read -r n half <<<"$(played "$work/cut.log")"
[ "$n" = "$half" ] && [ "$half" -gt 0 ] && [ "$half" -lt "$total" ] ||
    fail "the cut-off replay played $n of $half frames (the whole has $total)"
SDL_VIDEODRIVER=offscreen "$bin" --replay "$work/cut.replay" --data-dir "$work/cutw" \
    --dump-scene "$work/cutw.json" >"$work/cutw.log" 2>&1 || fail "the windowed replay exited $?"
grep -q "windowed" "$work/cutw.log" || fail "the windowed replay was not windowed"
[ "$(whole_save "$work/cutw")" = "$(whole_save "$work/cut")" ] || fail "the windowed replay's save differs"
cmp -s "$work/cut.json" "$work/cutw.json" || fail "the windowed replay's scene differs"

# Damaged or from another version: refused, exit 2, nothing played.
refused() {  # FILE TEXT
    "$bin" --headless --replay "$1" --data-dir "$work/bad" >"$work/bad.log" 2>&1
    local code=$?
    [ $code -eq 2 ] || fail "$(basename "$1") exited $code, not 2"
    grep -q "$2" "$work/bad.log" || fail "$(basename "$1"): no \"$2\" in: $(cat "$work/bad.log")"
    [ ! -e "$work/bad/settings.db" ] || fail "$(basename "$1") was played"
}
python3 - "$work/session.replay" "$work/flipped.replay" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[len(data) // 2] ^= 0x5A
open(sys.argv[2], 'wb').write(data)
PY
refused "$work/flipped.replay" "is damaged"
sed '1s/"version":"[^"]*"/"version":"0.0.1"/' "$work/session.replay" >"$work/old.replay"
refused "$work/old.replay" "was recorded by rondafel 0.0.1"
echo "not a replay" >"$work/text.replay"
refused "$work/text.replay" "is not a rondafel replay"
"$bin" --headless --replay "$work/session.replay" --seed 3 >"$work/bad.log" 2>&1
[ $? -eq 2 ] && grep -q "\-\-seed cannot be given with --replay" "$work/bad.log" ||
    fail "--seed with --replay was not refused: $(cat "$work/bad.log")"
echo "1 passed, 0 failed"
