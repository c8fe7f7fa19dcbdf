#!/usr/bin/env bash
# The lower-resolution sample: after a first launch has stored the screen size, the sample
# scene renders at 70 % of it and the picture still fills the whole window.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"

# A headless first launch stores 1080 x 1920.
"$bin" --headless --data-dir "$work/d" --seconds 3 >"$work/first.log" 2>&1 \
  || fail "first launch exited $? ($(tail -3 "$work/first.log"))"
SDL_VIDEODRIVER=offscreen "$bin" --start-scene Samples/Simplify --data-dir "$work/d" \
  --window 540x960 --frames 8 --screenshot "$work/shot.png" --screenshot-frame 5 \
  >"$work/log" 2>&1 || fail "sample run exited $? ($(tail -3 "$work/log"))"
grep -q "rendering at 756 x 1344" "$work/log" || fail "no 70 % resolution ($(tail -3 "$work/log"))"
[ "$(identify -format '%wx%h' "$work/shot.png")" = "540x960" ] || fail "the capture is not the window"
# The sample's white frame runs along the window's edges, the background inside it.
pixel() { convert "$work/shot.png" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$1+$2" info:; }
for at in "538 480" "2 480" "270 2" "270 957"; do
  [ "$(pixel $at)" = "255,255,255" ] || fail "no frame at $at: $(pixel $at)"
done
[ "$(pixel 40 480)" != "255,255,255" ] || fail "the frame fills the picture"
echo "ok"
