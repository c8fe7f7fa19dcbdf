#!/usr/bin/env bash
# The hall's shop, sign-in calendar, gift box and settings driven through the real binary
# with scripted clicks on set dates; the save data is read back with sqlite3.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"
value() { setting "$work" "$1"; }
expect() {
  local got
  got="$(value "$1")"
  [ "$got" = "$2" ] || fail "$1 is '$got', expected '$2'"
}
# play DATE SCRIPT-LINES...: one run of the game from DATE with the script's lines.
play() {
  local date="$1"
  shift
  printf '%s\n' "wait 1.5" "$@" "wait 0.3" "quit" >"$work/script.txt"
  "$bin" --headless --frames 3000 --data-dir "$work" --date "$date" --script "$work/script.txt" \
    >/dev/null 2>"$work/err.txt" || fail "run on $date: $(tail -3 "$work/err.txt")"
}

play "2026-12-22 10:00:00"  # first launch
expect ballGold 0

# Buying a skin with exactly its price: no gold left, owned and selected, the old
# selection back to its use button.
set_setting "$work" ballGold 500
play "2026-12-22 10:05:00" "click Canvas/**/skinBtn" "wait 0.3" "click Canvas/**/Content/xiaozhu" \
  "wait 0.2" "expect Canvas/**/Content/hashiqi/UseButton" "expect Canvas/**/Content/xiaozhu/Tick" \
  "click Canvas/**/UIBallSkin/Panel/CloseBtn"
expect ballGold 0
expect nowPerson xiaozhu
expect ownPerson "hashiqi|xiaohuangji|tuzi|xiaozhu|"

# Signing day 1 pays 500 gold; the next day, day 2 lends the car CarLevel_3_3 for three
# days; four days later it is gone and the car is the first one again.
play "2026-12-22 10:10:00" "click Canvas/**/signInBtn" "wait 0.3" "click Canvas/**/SignView/Day1" \
  "wait 0.2" "click Canvas/**/SignView/Day2"
expect ballGold 500
expect SignNum 1
play "2026-12-23 09:00:00" "click Canvas/**/signInBtn" "wait 0.3" "click Canvas/**/SignView/Day2"
expect ballGold 500
expect SignNum 2
expect nowCar CarLevel_3_3
expect ownCar "CarLevel_1_1|CarLevel_1_2|CarLevel_3_3|"
play "2026-12-27 09:00:00"
expect ownCar "CarLevel_1_1|CarLevel_1_2|"
[ -z "$(value nowCar)" ] || fail "the car selection must read its default CarLevel_1_1 again"

# The gift box: 4:30 left at quit is 4:30 after a restart an hour later (the closed game
# does not count), give or take the frames of the runs.
set_setting "$work" awardResidueMinutes 4.5
play "2026-12-27 12:00:00"
left="$(value awardResidueMinutes)"
play "2026-12-27 13:00:00"
left2="$(value awardResidueMinutes)"
python3 - "$left" "$left2" <<'PY' || fail "gift box countdown after a restart: $left then $left2"
import sys
a, b = map(float, sys.argv[1:])
assert 4.4 < a <= 4.5 and 4.3 < b <= a, (a, b)
PY

# At 0 the box offers the free award, which pays 500 to 1999 gold or a trail.
set_setting "$work" awardResidueMinutes 0.001
gold="$(value ballGold)"
tails="$(value ownTail)"
play "2026-12-27 14:00:00" "click Canvas/**/giftBoxBtn" "wait 0.2" \
  "expect Canvas/**/GifBoxBtnPanle/Box/FreeBtn" "click Canvas/**/GifBoxBtnPanle/Box/FreeBtn" \
  "wait 0.3" "expect Canvas/**/UIAward" "click Canvas/**/UIAward/Panel/CloseBtn"
won=$(( $(value ballGold) - gold ))
if [ "$(value ownTail)" = "$tails" ]; then
  [ "$won" -ge 500 ] && [ "$won" -le 1999 ] || fail "the free award paid $won gold"
else
  [ "$won" -eq 0 ] || fail "a trail award also paid $won gold"
fi
expect isWatchAwardVideo False

# The settings: the first use hides the mark for good; sound and music switches store.
play "2026-12-27 15:00:00" "expect Canvas/**/SettingBtn/Mark" "click Canvas/**/SettingBtn" \
  "wait 0.4" "click Canvas/**/SettingPanel/Panel/Box/Sound" "click Canvas/**/SettingPanel/Panel/Box/Music"
expect SettingBtnClickNum 2
expect isOnSound False
expect isOnBgm False
