#!/usr/bin/env bash
# The match screens driven by touches: hall -> start -> close the boost window -> ready-go ->
# the match runs -> back -> hall; and a whole match (the player drives off the edge) to the
# finish screen -> continue, where the gold shown is the gold that lands in settings.db.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"
gold() { setting "$1" ballGold; }

cat >"$work/back.txt" <<'S'
wait 2
expect Canvas/**/UIBallHall/gameStartBtn
click Canvas/**/UIBallHall/gameStartBtn
wait 0.3
expect Canvas/**/UIBallGame/backBtn
expect Canvas/**/UIAdditionAttribute/**/goldBtn
click Canvas/**/UIAdditionAttribute/**/closeBtn
wait 0.5
expect Canvas/**/UIBallGame/ready_Go_Animator
expect Canvas/**/UIAttributeShow
wait 1.8
click Canvas/**/UIBallGame/backBtn
wait 0.5
expect Canvas/**/UIBallHall/gameStartBtn
quit
S
"$bin" --headless --frames 4000 --data-dir "$work/a" --script "$work/back.txt" 2>"$work/back.err" \
    || fail "hall -> match -> back exited $? ($(tail -3 "$work/back.err"))"
# Back leaves the arena: no gold paid, one match counted.
[ "$(gold "$work/a")" = "0" ] || fail "leaving a match paid $(gold "$work/a") gold"

# The same match twice with one seed: quit on the finish screen to read what it shows, then
# continue and read what the store holds.
run_match() {  # run_match NAME LAST-COMMANDS
    rm -rf "$work/$1"
    printf '%s\n' 'wait 2' 'click Canvas/**/UIBallHall/gameStartBtn' 'wait 0.3' \
        'click Canvas/**/UIAdditionAttribute/**/closeBtn' 'wait 1.6' 'key W 8' 'wait 1' \
        'expect Canvas/**/UIBallFinish/**/continueBtn' "$2" >"$work/$1.txt"
    "$bin" --headless --frames 6000 --seed 5 --data-dir "$work/$1" --script "$work/$1.txt" \
        --dump-scene "$work/$1.json" 2>"$work/$1.err" || fail "$1 exited $? ($(tail -3 "$work/$1.err"))"
}
run_match shown 'quit'
run_match paid $'click Canvas/**/UIBallFinish/**/continueBtn\nwait 0.5\nexpect Canvas/**/UIBallHall/gameStartBtn\nquit'
shown=$(python3 - "$work/shown.json" <<'PY'
import json, sys
def find(n, name):
    if n["name"] == name: return n
    for c in n["children"]:
        f = find(c, name)
        if f: return f
for root in json.load(open(sys.argv[1]))["objects"]:
    f = find(root, "goldNumText")
    if f: print(f["text"]); break
PY
)
[ -n "$shown" ] || fail "the finish screen shows no gold"
[ "$(gold "$work/shown")" = "0" ] || fail "gold paid before continue"
[ "$(gold "$work/paid")" = "$shown" ] || fail "finish showed $shown gold, settings.db holds $(gold "$work/paid")"

echo "match screens: hall, boosts, HUD, back; finish showed and paid $shown gold"
