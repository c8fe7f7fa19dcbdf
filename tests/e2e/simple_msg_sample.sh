#!/usr/bin/env bash
# The floating-message sample window draws its rising boxes off screen, and they are gone
# once they have risen.
set -u
bin="$1"
source "$(dirname "$0")/lib/samples.sh"

cat >"$work/script" <<SCRIPT
wait 1.5
screenshot $work/up.png
wait 2.5
screenshot $work/gone.png
quit
SCRIPT
run_sample Samples/SimpleMsg
[ -s "$work/up.png" ] && [ -s "$work/gone.png" ] || fail "no screenshots"

# The boxes are drawn in the sample box's blue.
holds "$(share "$work/up.png" '#1a2452')" ">" 0.02 || fail "no message boxes drawn"
holds "$(share "$work/gone.png" '#1a2452')" "<" 0.001 || fail "the boxes stayed after rising"
