#!/usr/bin/env bash
# The floating-message sample window draws its rising boxes off screen, and they are gone
# once they have risen.
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/script" <<SCRIPT
wait 1.5
screenshot $work/up.png
wait 2.5
screenshot $work/gone.png
quit
SCRIPT
SDL_VIDEODRIVER=offscreen "$bin" --start-scene Samples/SimpleMsg --script "$work/script" \
  --data-dir "$work/d" 2>"$work/log" || fail "sample run exited $? ($(tail -3 "$work/log"))"
[ -s "$work/up.png" ] && [ -s "$work/gone.png" ] || fail "no screenshots"

# The boxes are drawn in the sample box's blue.
share() { convert "$1" -fill black +opaque '#1a2452' -fill white -opaque '#1a2452' -format '%[fx:mean]' info:; }
python3 -c "import sys; sys.exit(0 if float('$(share "$work/up.png")') > 0.02 else 1)" \
  || fail "no message boxes drawn"
python3 -c "import sys; sys.exit(0 if float('$(share "$work/gone.png")') < 0.001 else 1)" \
  || fail "the boxes stayed after rising"
