#!/usr/bin/env bash
# The binary starts headless, keeps the entry and the loading window across the module's
# scene load, and rejects bad command lines and settings with exit code 2.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"

"$bin" --headless --frames 120 --data-dir "$work/d" --dump-scene "$work/S.json" 2>"$work/log" \
  || fail "headless run exited $? ($(tail -3 "$work/log"))"
python3 - "$work/S.json" <<'PY' || fail "scene dump"
import json, sys
d = json.load(open(sys.argv[1]))
roots = {o["name"]: o for o in d["objects"]}
assert roots["KRMain"]["persistent"] and "KRMain" in roots["KRMain"]["components"], roots.keys()
lw = roots["LoadWindow"]
assert lw["persistent"] and not lw["active"], lw
def has(o, comp):
    return comp in o["components"] or any(has(c, comp) for c in o["children"])
assert any(has(o, "GameMainBall") for o in d["objects"]), "no GameMainBall"
assert d["scene"] == "Games/Rondafel/GameMain", d["scene"]
PY

"$bin" --bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "--bogus must exit 2"
"$bin" --headless --frames x >/dev/null 2>&1; [ $? -eq 2 ] || fail "a bad value must exit 2"
mkdir -p "$work/bad"
echo '{"statisticsHost": ' >"$work/bad/rondafel.json"
"$bin" --headless --frames 1 --data-dir "$work/bad" >/dev/null 2>"$work/err"; rc=$?
[ $rc -eq 2 ] || fail "a malformed rondafel.json must exit 2, got $rc"
grep -q "rondafel.json" "$work/err" || fail "the error must name the settings file"
"$bin" --headless --frames 1 --data-dir "$work/d" --config "$work/none.json" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a missing --config file must exit 2"
"$bin" --headless --frames 30 --data-dir "$work/d" --log-file "$work/run.log" 2>/dev/null || fail "log file run"
grep -q "data folder $work/d, headless" "$work/run.log" || fail "the log file lacks the start line"
echo "1 passed, 0 failed"
