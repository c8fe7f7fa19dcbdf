#!/usr/bin/env bash
# Runs that could never end now do: an invalid UTF-8 name in the save still gives a whole
# report; a module that cannot start ends a headless run with code 5 and leaves the old
# report in place; a dump that cannot be written ends the run with code 2, and so do
# options that would use the real save folder or never end the run.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"

# A save whose player name holds bytes that are not UTF-8.
first_launch "$work/name"
python3 - "$work/name/settings.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO settings VALUES('nowSelfName', 'text', CAST(x'4dfffe65' AS TEXT))")
db.commit()
PY
timeout 300 "$bin" --headless --autoplay --matches 1 --seed 3 --data-dir "$work/name" \
  --report "$work/name/R.json" 2>"$work/name.log"
rc=$?
[ $rc -eq 0 ] || fail "bot match on a name that is not UTF-8 exited $rc: $(tail -3 "$work/name.log")"
grep -q 'nowSelfName.*not valid UTF-8' "$work/name.log" || fail "the repair is not logged"
python3 - "$work/name/R.json" <<'PY' || fail "report"
import json, sys
r = json.load(open(sys.argv[1], encoding="utf-8"))
names = [b["name"] for b in r["matches"][0]["balls"]]
assert "M\ufffd\ufffde" in names, names
PY

# A module whose setting is damaged cannot start: the headless bot run says so and ends.
mkdir -p "$work/content/Games/Rondafel"
echo '{"record": "GameSetting", "fields": ' >"$work/content/Games/Rondafel/GameSetting.json"
echo '{"old": true}' >"$work/old.json"
RONDAFEL_CONTENT="$work/content" timeout 300 "$bin" --headless --autoplay --matches 1 \
  --data-dir "$work/broken" --report "$work/old.json" 2>"$work/broken.log"
rc=$?
[ $rc -eq 5 ] || fail "a module that cannot start must end the run with 5, got $rc"
grep -q "the module Rondafel cannot start" "$work/broken.log" || fail "message: $(tail -3 "$work/broken.log")"
[ "$(cat "$work/old.json")" = '{"old": true}' ] || fail "the old report was touched"

# Dumps that cannot be written.
for opt in --dump-data --dump-scene; do
  "$bin" --headless --frames 5 --data-dir "$work/dump" "$opt" "$work/no/such/folder/D.json" \
    2>"$work/dump.log"
  rc=$?
  [ $rc -eq 2 ] || fail "$opt to a folder that does not exist must exit 2, got $rc"
  grep -q "cannot write $work/no/such/folder/D.json" "$work/dump.log" || fail "$opt message: $(cat "$work/dump.log")"
done
"$bin" --headless --frames 5 --data-dir "$work/dump" --dump-scene "$work/S.json" 2>/dev/null \
  || fail "a scene dump exited $?"
ls "$work" | grep -q '\.tmp-' && fail "a temporary dump file was left behind"
python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$work/S.json" || fail "scene dump"
# Options that would silently use the real save folder or never end the run.
for args in '--data-dir ""' '--seconds nan' '--seconds inf' '--fixed-dt nan'; do
  eval "timeout 60 \"\$bin\" --headless $args" >/dev/null 2>"$work/opt.log"
  rc=$?
  [ $rc -eq 2 ] || fail "$args must be refused with 2, got $rc"
done
echo "stuck run checks passed"
