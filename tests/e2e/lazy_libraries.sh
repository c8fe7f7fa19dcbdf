#!/usr/bin/env bash
# The window, the sound and the web libraries load when first used: a headless run to the
# hall loads none of SDL, the mixer and libcurl. Without libcurl the requests fail with the
# reason and the run goes on; without the window module a windowed start runs headless.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"

printf 'wait 1\nexpect Canvas/**/UIBallHall/gameStartBtn\nquit\n' >"$work/hall.script"
LD_DEBUG=libs "$bin" --headless --data-dir "$work/hall" --script "$work/hall.script" \
    >/dev/null 2>"$work/libs.log" || fail "the hall run exited $? ($(grep -v ':' "$work/libs.log" | tail -3))"
grep -q 'calling init: .*librondafel\.so' "$work/libs.log" || fail "no library list from LD_DEBUG"
loaded="$(sed -n 's|.*calling init: .*/\(libSDL2[^/ ]*\)$|\1|p; s|.*calling init: .*/\(libcurl[^/ ]*\)$|\1|p' "$work/libs.log" | tr '\n' ' ')"
[ -z "$loaded" ] || fail "the headless hall loaded $loaded"

# A libcurl that does not load: the statistics records go nowhere, the run ends well.
mkdir -p "$work/nocurl"
: >"$work/nocurl/libcurl.so.4"
echo '{"statisticsHost": "127.0.0.1:9"}' >"$work/rondafel.json"
LD_LIBRARY_PATH="$work/nocurl" "$bin" --headless --autoplay --matches 1 --seed 7 \
    --data-dir "$work/web" --config "$work/rondafel.json" >"$work/web.log" 2>&1 ||
    fail "the run without libcurl exited $? ($(tail -3 "$work/web.log"))"
[ "$(grep -c 'web: cannot load libcurl.so.4: .*file too short' "$work/web.log")" -eq 1 ] ||
    fail "the missing libcurl must be named once: $(grep web: "$work/web.log")"

# The engine's library alone in a folder: a windowed start finds no window module there.
mkdir -p "$work/nowindow"
cp "$(dirname "$bin")/src/librondafel.so" "$work/nowindow/"
SDL_VIDEODRIVER=offscreen LD_LIBRARY_PATH="$work/nowindow" "$bin" --frames 10 \
    --data-dir "$work/win" >"$work/win.log" 2>&1 || fail "the start without the window module exited $?"
grep -q "cannot load the window module $work/nowindow/librondafel-window.so" "$work/win.log" ||
    fail "the missing window module is not named: $(head -3 "$work/win.log")"
grep -q "data folder .*, headless" "$work/win.log" || fail "the start did not go on headless"
echo "1 passed, 0 failed"
