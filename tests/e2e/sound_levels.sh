#!/usr/bin/env bash
# The sound a player hears, recorded through SDL's disk audio driver in a window drawn off
# screen: the hall's music, signing day 1 (twenty coins fly to the gold counter, each with
# its sound) and the gift box's free award (the coins again). No sample may clip and the
# peak stays below -1 dBFS. The script waits real seconds: about 11 s, run alone.
set -u
bin="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin" --headless --frames 300 --data-dir "$work/d" >/dev/null 2>&1 || fail "first launch"
sqlite3 "$work/d/settings.db" "UPDATE settings SET value = 0.001 WHERE key = 'awardResidueMinutes'"
cat >"$work/script.txt" <<'SCRIPT'
wait 2.5
click Canvas/**/leftColumn/signInBtn
wait 0.6
click Canvas/**/SignView/Day1
wait 2.5
click Canvas/**/UISign_In/Panel/CloseBtn
wait 0.8
click Canvas/**/leftColumn/giftBoxBtn
wait 0.4
click Canvas/**/GifBoxBtnPanle/Box/FreeBtn
wait 0.8
click Canvas/**/UIAward/Panel/CloseBtn
wait 2.5
quit
SCRIPT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
    "$bin" --window 540x960 --data-dir "$work/d" --script "$work/script.txt" >"$work/run.log" 2>&1
rc=$?
if [ $rc -ne 0 ] && grep -q "no video:\|cannot open a window\|no OpenGL" "$work/run.log"; then
    echo "SKIP: no off-screen GL on this machine"
    exit 77
fi
[ $rc -eq 0 ] || fail "the run exited $rc: $(tail -3 "$work/run.log")"
[ "$(sqlite3 "$work/d/settings.db" "SELECT value FROM settings WHERE key = 'SignNum'")" = 1 ] \
    || fail "day 1 was not signed"
# Ten seconds of stereo floats at least: the device was open the whole run.
size=$(stat -c %s "$work/sound.raw" 2>/dev/null || echo 0)
[ "$size" -gt 3000000 ] || fail "the recording holds $size bytes"
python3 "$src/tools/audio-check/clipping.py" "$work/sound.raw" f32 --max-peak-db -1 \
    || fail "the sound clipped or peaked at full scale"
