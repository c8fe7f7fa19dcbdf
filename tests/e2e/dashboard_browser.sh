#!/usr/bin/env bash
# The dev server's dashboard in a real headless browser (only under scripts/test --browser,
# which installs Debian's chromium): after a bot match it shows the run's counts per kind,
# a filter by kind narrows the table, a record opens to its decoded body, and a record's
# texts stay text.
set -u
bin="$1"
src="$2"
[ "${RONDAFEL_BROWSER_TEST:-}" = 1 ] || { echo "SKIP: the browser test runs with scripts/test --browser"; exit 77; }
command -v chromium >/dev/null || { echo "FAIL: no chromium (scripts/setup --browser installs it)"; exit 1; }
source "$(dirname "$0")/lib/devserver.sh"

start_devserver
devserver_config
"$bin" --headless --autoplay --matches 1 --seed 4 --data-dir "$work/d" --config "$work/rondafel.json" \
    --report "$work/report.json" >"$work/game.log" 2>&1 || fail "the bot match exited $?"
# A record whose texts look like markup.
python3 - "$port" "$src/content/DataNet/ByteMap.json" <<'PY' || fail "the hostile record was not taken"
import json, sys, urllib.request
send = json.load(open(sys.argv[2]))['send']
record = {"IP": "1.2.3.4", "PhoneModel": "<img src=x id=injected>", "SystemBuild": None,
          "TeleOperators": "none", "KindID": 1, "TypeID": 3, "Machine": "ab" * 16}
body = bytes(send[b] for b in json.dumps(record).encode())
url = f'http://127.0.0.1:{sys.argv[1]}/GameStatic.asmx/GameStaticData10001'
urllib.request.urlopen(urllib.request.Request(url, body, method='POST'))
PY

page() {  # QUERY: the page's DOM once it has polled
    local sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # chromium refuses root without it
    rm -rf "$work/profile"
    timeout 60 chromium --headless "${sandbox[@]}" --disable-gpu --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$work/profile" --virtual-time-budget=3000 \
        --dump-dom "http://127.0.0.1:$port/$1" 2>>"$work/chromium.err"
}
counts="$(curl -s "http://127.0.0.1:$port/dashboard.json")"
total=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["total"])' "$counts")
draws=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["byKind"]["GamePublicDraw"])' "$counts")
clicks=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["byKind"]["ButtonClick"])' "$counts")
[ "$total" -ge 5 ] && [ "$draws" -eq 1 ] || fail "the run's records: $counts"

dom="$(page "")"
rows=$(grep -o '<tr class="rec"' <<<"$dom" | wc -l)
[ "$rows" -eq "$total" ] || fail "the page shows $rows of $total records: $(tail -c 300 "$work/chromium.err")"
grep -q "<span>ButtonClick</span></div><b>$clicks</b><small>button press</small>" <<<"$dom" ||
    fail "the page does not count $clicks button presses"
grep -q "button hall: start match (120100)" <<<"$dom" || fail "the button's name is not shown"
grep -q "showing $total of $total matching" <<<"$dom" || fail "no count of the shown records"
grep -q '&lt;img src=x id=injected&gt;' <<<"$dom" || fail "the record's text is not shown as text"
! grep -q '<img src="x"' <<<"$dom" || fail "a record's text became markup"

dom="$(page "?kind=GamePublicDraw")"
rows=$(grep -o '<tr class="rec"' <<<"$dom" | wc -l)
[ "$rows" -eq "$draws" ] || fail "the kind filter left $rows rows, not $draws"
grep -q "showing $draws of $draws matching ($total stored)" <<<"$dom" || fail "the filter's count"

dom="$(page "?open=1")"
grep -q '<tr class="detail">' <<<"$dom" || fail "a record does not open"
grep -q '<dt>machine</dt>' <<<"$dom" || fail "the opened record has no decoded fields"
echo "1 passed, 0 failed"
