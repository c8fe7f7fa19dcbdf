#!/usr/bin/env bash
# Escape as the phone's back key, through the real binary: the help page, the shop, the
# sign-in calendar, the gift-box choice, the award, the settings panel and the boost window
# each close with `key Escape` in turn (the next click would find the hall covered
# otherwise), and with no popup open Escape leaves the hall and the match alone.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"

first_launch "$work" 300
set_setting "$work" awardResidueMinutes 0.001
cat >"$work/script.txt" <<'SCRIPT'
wait 1.5
key Escape 0.1
wait 0.2
click Canvas/**/rightColumn/skinBtn
wait 0.3
click Canvas/**/UIBallSkin/Panel/HintBtn
wait 0.3
expect Canvas/**/UIHintPanel
key Escape 0.1
wait 0.3
expect Canvas/**/UIBallSkin/Panel/CloseBtn
key Escape 0.1
wait 0.3
click Canvas/**/leftColumn/signInBtn
wait 0.3
expect Canvas/**/UISign_In/Panel/CloseBtn
key Escape 0.1
wait 0.3
click Canvas/**/leftColumn/giftBoxBtn
wait 0.3
click Canvas/**/GifBoxBtnPanle/Box/FreeBtn
wait 0.3
expect Canvas/**/UIAward/Panel/CloseBtn
key Escape 0.1
wait 2.5
click Canvas/**/leftColumn/giftBoxBtn
wait 0.3
expect Canvas/**/GifBoxBtnPanle/Box/CloseBtn
key Escape 0.1
wait 0.3
click Canvas/**/SettingPanel/SettingBtn
wait 0.5
key Escape 0.1
wait 0.5
click Canvas/**/UIBallHall/gameStartBtn
wait 0.6
expect Canvas/**/UIAdditionAttribute/**/closeBtn
key Escape 0.1
wait 2
key Escape 0.1
wait 0.5
expect Canvas/**/UIBallGame/backBtn
quit
SCRIPT
"$bin" --headless --data-dir "$work" --script "$work/script.txt" --dump-scene "$work/scene.json" \
  2>"$work/log" || fail "the script stopped ($?): $(grep -i 'script' "$work/log" | tail -2)"
python3 - "$work/scene.json" <<'PY' || fail "windows left open"
import json, sys
names = []
def walk(n):
    if n.get("active", True):
        names.append(n.get("name"))
        for c in n.get("children", []):
            walk(c)
for root in json.load(open(sys.argv[1]))["objects"]:
    walk(root)
for gone in ("UIHintPanel", "UIBallSkin", "UISign_In", "UIAward", "UIAdditionAttribute", "UIBallHall"):
    assert gone not in names, gone
assert "UIBallGame" in names, "the match is no longer on"
PY
# A fresh install counts 1; opening the settings panel and the back key closing it, 3.
[ "$(setting "$work" SettingBtnClickNum)" = 3 ] \
  || fail "the settings panel was not opened and closed by the back key"
exit 0
