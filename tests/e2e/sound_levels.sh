#!/usr/bin/env bash
# The sound a player hears, recorded through SDL's disk audio driver in a window drawn off
# screen: the hall's music, signing day 1 (twenty coins fly to the gold counter, each with
# its sound) and the gift box's free award (the coins again). No sample may clip and the
# peak stays below -1 dBFS. The script waits real seconds: about 11 s, run alone.
set -u
bin="$1"
src="$2"
source "$(dirname "$0")/lib/scratch.sh"

first_launch "$work/d" 300
set_setting "$work/d" awardResidueMinutes 0.001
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
skip_without_gl $rc "$work/run.log"
[ $rc -eq 0 ] || fail "the run exited $rc: $(tail -3 "$work/run.log")"
[ "$(setting "$work/d" SignNum)" = 1 ] || fail "day 1 was not signed"
# Ten seconds of stereo floats at least: the device was open the whole run.
size=$(stat -c %s "$work/sound.raw" 2>/dev/null || echo 0)
[ "$size" -gt 3000000 ] || fail "the recording holds $size bytes"
python3 "$src/tools/audio-check/clipping.py" "$work/sound.raw" f32 --max-peak-db -1 \
    || fail "the sound clipped or peaked at full scale"
