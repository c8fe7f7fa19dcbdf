# Sourced by the end-to-end scripts of the sample scenes drawn off screen, in place of
# scratch.sh. Needs $bin (the game).
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"

# run_sample SCENE: runs the sample scene in an off-screen window on the input script
# $work/script; its log is $work/log.
run_sample() {
    SDL_VIDEODRIVER=offscreen "$bin" --start-scene "$1" --script "$work/script" \
        --data-dir "$work/d" 2>"$work/log" || fail "sample run exited $? ($(tail -3 "$work/log"))"
}

# share FILE COLOUR: the fraction of the picture's pixels that are exactly COLOUR.
share() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info:; }

# holds A OP B: a numeric comparison of two decimals ("0.02" ">" "0.01").
holds() { python3 -c "import sys; sys.exit(0 if float('$1') $2 float('$3') else 1)"; }
