#!/usr/bin/env bash
# The widget sample scene draws its number displays, progress bar and recycling list off
# screen, and after a drag the list's cells show other data.
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/script" <<SCRIPT
wait 0.5
screenshot $work/before.png
drag Canvas/Scroll/Viewport/Content/Cell4 0 300 0.3
wait 0.5
screenshot $work/after.png
quit
SCRIPT
SDL_VIDEODRIVER=offscreen "$bin" --start-scene Samples/Widgets --script "$work/script" \
  --data-dir "$work/d" 2>"$work/log" || fail "sample run exited $? ($(tail -3 "$work/log"))"
[ -s "$work/before.png" ] && [ -s "$work/after.png" ] || fail "no screenshots"

# The digits are drawn in the sample font's yellow; the bar's fill is green.
share() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info:; }
python3 -c "import sys; sys.exit(0 if float('$(share "$work/before.png" '#ffd933')') > 0.003 else 1)" \
  || fail "no digits drawn"
python3 -c "import sys; sys.exit(0 if float('$(share "$work/before.png" '#3cc46a')') > 0.01 else 1)" \
  || fail "no progress bar fill"
# The list's area (540x960 window) changes with the scroll.
list="360x300+90+540"
convert "$work/before.png" -crop "$list" "$work/b.png"
convert "$work/after.png" -crop "$list" "$work/a.png"
diff=$(compare -metric AE "$work/b.png" "$work/a.png" null: 2>&1 | cut -d' ' -f1)
python3 -c "import sys; sys.exit(0 if float('$diff') > 2000 else 1)" || fail "the list did not move ($diff)"
