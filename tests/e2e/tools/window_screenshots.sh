#!/usr/bin/env bash
# Writes a picture of every window of the game, in every state the layout check visits, at
# 540x960 and 1080x1920 (drawn off screen): OUTDIR/540x960/shop-cars.png and so on.
#   tests/e2e/tools/window_screenshots.sh build/release/rondafel OUTDIR
set -eu
bin="$1"
out="$2"
for size in 540x960 1080x1920; do
    mkdir -p "$out/$size"
    SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
        "$bin" --ui-lint --window "$size" --ui-lint-shots "$out/$size" | grep '^ui-lint' || true
done
ls "$out"/*/*.png | wc -l | xargs echo "pictures written:"
