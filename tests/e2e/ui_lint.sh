#!/usr/bin/env bash
# The layout check of every window, at the sizes players have: two 9:16 phones, a 3:4
# tablet and a large 9:16 screen. Each run opens every window in its states and must find
# nothing (rondafel --ui-lint prints one line per finding and exits 1 on any).
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"
failed=0
for size in 540x960 1080x1920 600x800 1440x2560; do
    SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "$bin" --ui-lint --window "$size" \
        >"$work/$size.log" 2>&1
    rc=$?
    if [ $rc -ne 0 ]; then
        echo "FAIL: --ui-lint --window $size exited $rc" >&2
        grep '^ui-lint' "$work/$size.log" >&2 || tail -5 "$work/$size.log" >&2
        failed=$((failed + 1))
    elif ! grep -q "^ui-lint $size: 0 finding(s)" "$work/$size.log"; then
        echo "FAIL: --ui-lint --window $size did not report its tour: $(tail -2 "$work/$size.log")" >&2
        failed=$((failed + 1))
    fi
done
echo "$((4 - failed)) passed, $failed failed"
[ $failed -eq 0 ]
