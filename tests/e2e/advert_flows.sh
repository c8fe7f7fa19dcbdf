#!/usr/bin/env bash
# The screens' adverts in headless runs driven by touches, with the ad rules downloaded from
# the local configuration host and short simulated adverts: the finish screen's video
# triples the gold it showed, a lost match past adLatencyTime shows the interstitial on
# continue (and one before it does not), the gift box's video grants the award; with no
# fill the video buttons hide and the gift box tells of the network; and the bot player's
# report lists the adverts it took, its paid gold tripled by the finish screen's video.
set -u
bin="$1"
src="$2"
source "$(dirname "$0")/lib/devserver.sh"
gold() { setting "$work/$1" "$2"; }

start_devserver --adcfg "$src/content/Resources/ADRuleCfg_Android.json"
devserver_config
filling="admob:latency=0.2,length=1;mintegral:latency=0.2,length=1"
empty="admob:fill=0,latency=0.2;mintegral:fill=0,latency=0.2"

# run NAME ADS SCRIPT-LINES...: one headless run from a fresh save, seed 5, whose scene is
# dumped at exit to NAME.json and whose log is NAME.log.
run() {
    local name="$1" ads="$2"
    shift 2
    printf '%s\n' "$@" quit >"$work/$name.txt"
    "$bin" -v --headless --frames 20000 --seed 5 --data-dir "$work/$name" --config "$work/rondafel.json" \
        --ads "$ads" --script "$work/$name.txt" --dump-scene "$work/$name.json" >"$work/$name.log" 2>&1 \
        || fail "$name exited $? ($(tail -3 "$work/$name.log"))"
    grep -q "ad rules: downloaded" "$work/$name.log" || fail "$name: the ad rules were not downloaded"
}
# node NAME FIELD: FIELD of the first object named NAME (or carrying a component of that
# type) in the last run's scene dump.
node() {
    python3 - "$work/$last.json" "$1" "$2" <<'PY'
import json, sys
def find(n, name):
    if n["name"] == name or name in n.get("components", []): return n
    for c in n["children"]:
        f = find(c, name)
        if f: return f
for root in json.load(open(sys.argv[1]))["objects"]:
    f = find(root, sys.argv[2])
    if f:
        print(json.dumps(f.get(sys.argv[3])))
        break
PY
}
match=('wait 2' 'click Canvas/**/UIBallHall/gameStartBtn' 'wait 0.3'
       'click Canvas/**/UIAdditionAttribute/**/closeBtn' 'wait 1.6' 'key W 8' 'wait 1'
       'expect Canvas/**/UIBallFinish/**/continueBtn')

# No fill: the finish screen has no video button, yet shows the gold and what a video
# would pay (the same match as the runs below: one seed).
last=nofill_finish
run $last "$empty" "${match[@]}"
[ "$(node videoBtnObj active)" = "false" ] || fail "no fill: the finish screen offers a video"
shown="$(node goldNumText text | tr -d '"')"
triple="$(node multipleAddGoldText text | tr -d '"')"
[ -n "$shown" ] && [ "$shown" -gt 0 ] || fail "the finish screen shows no gold ($shown)"
[ "$triple" = "$((shown * 3))" ] || fail "the video button offers $triple for $shown gold"

# No fill: the gift box's video shows the network hint; the boost window has no video.
last=nofill_hall
run $last "$empty" 'wait 2' 'click Canvas/**/giftBoxBtn' 'wait 0.2' \
    'click Canvas/**/GifBoxBtnPanle/Box/VideoBtn' 'wait 0.2' 'expect Canvas/**/UIHintText' \
    'click Canvas/**/GifBoxBtnPanle/Box/CloseBtn' 'click Canvas/**/UIBallHall/gameStartBtn' \
    'wait 0.3' 'expect Canvas/**/UIAdditionAttribute/**/closeBtn'
[ "$(node UIHintText text)" = '"Network connection failed. Please try again later."' ] \
    || fail "no fill: the gift box's hint reads $(node UIHintText text)"
[ "$(node videoBtn active)" = "false" ] || fail "no fill: the boost window offers a video"

# Both networks filling: continue before adLatencyTime pays the gold shown, no interstitial.
last=continue
run $last "$filling" "${match[@]}" 'click Canvas/**/UIBallFinish/**/continueBtn' 'wait 2.5' \
    'expect Canvas/**/UIBallHall/gameStartBtn'
[ "$(gold $last ballGold)" = "$shown" ] || fail "continue paid $(gold $last ballGold), shown $shown"
! grep -q "ad play: rule 1" "$work/$last.log" || fail "an interstitial before adLatencyTime"

# The finish screen's video: three times the gold, paid as the advert ends.
last=video
run $last "$filling" "${match[@]}" 'click Canvas/**/UIBallFinish/**/videoBtn' 'wait 1.5' \
    'expect Canvas/**/UIBallHall/gameStartBtn'
grep -q "ad result: rule 0 admob rewardedVideo Success" "$work/$last.log" || fail "no rewarded video"
[ "$(gold $last ballGold)" = "$triple" ] || fail "the video paid $(gold $last ballGold), not $triple"

# A lost match a minute after start (adLatencyTime 1): continue shows the interstitial.
last=late
run $last "$filling" 'wait 60' "${match[@]}" 'click Canvas/**/UIBallFinish/**/continueBtn' \
    'wait 2.5' 'expect Canvas/**/UIBallHall/gameStartBtn'
grep -q "ad result: rule 1 admob interstitial Success" "$work/$last.log" \
    || fail "no interstitial after a late loss: $(grep 'ad \(play\|result\)' "$work/$last.log")"

# The gift box's video while the countdown runs: the award window, gold or a trail.
last=giftbox
run $last "$filling" 'wait 2' 'click Canvas/**/giftBoxBtn' 'wait 0.2' \
    'click Canvas/**/GifBoxBtnPanle/Box/VideoBtn' 'wait 1.5' 'expect Canvas/**/UIAward' \
    'click Canvas/**/UIAward/Panel/CloseBtn' 'wait 0.3'
[ "$(gold $last isWatchAwardVideo)" = "True" ] || fail "the award was not marked as watched"
won="$(gold $last ballGold)"
[ "$(gold $last ownTail)" != "$(gold nofill_hall ownTail)" ] || { [ "$won" -ge 500 ] && [ "$won" -le 1999 ]; } \
    || fail "the gift box's video paid $won gold and no trail"

# The bot player takes the boost window's and the finish screen's videos (adverts longer
# than rule 0's cooldown, so the second may follow the first).
"$bin" --headless --autoplay --autoplay-video --matches 1 --seed 5 --data-dir "$work/bot" \
    --config "$work/rondafel.json" --ads "admob:latency=0.2,length=3;mintegral:latency=0.2,length=3" \
    --report "$work/R.json" >"$work/bot.log" 2>&1 || fail "bot run exited $? ($(tail -3 "$work/bot.log"))"
paid=$(python3 - "$work/R.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
m = r["matches"][0]
video = {"rule": 0, "network": "admob", "kind": "rewardedVideo", "result": "Success"}
assert m["adverts"][:2] == [video, video], m["adverts"]
for a in m["adverts"]:
    assert a["result"] in ("Success", "Fail") and a["network"] in ("admob", "mintegral"), a
mult = m["kills"] - 1 if m["kills"] >= 3 else 1
assert m["paid"] == int(m["addGoldNum"] * mult * 3), (m["addGoldNum"], mult, m["paid"])
assert r["goldAfter"] == r["goldBefore"] + m["paid"]
print(r["goldAfter"])
PY
) || fail "bot report: $paid"
[ "$(gold bot ballGold)" = "$paid" ] || fail "settings.db holds $(gold bot ballGold), the report $paid"

echo "advert flows: finish showed $shown, paid $shown or $triple by video; interstitial late only; gift box; no fill; bot report"
