#!/usr/bin/env bash
# A disk that stops taking writes during play (a file size limit stands in for a full
# disk): the bot matches go on with the gold the finish screens paid, the run says that
# progress could not be saved and ends with code 3.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"

first_launch "$work/d"
(
  trap '' XFSZ
  ulimit -f 16
  exec "$bin" --headless --autoplay --matches 2 --seed 5 --data-dir "$work/d" \
    --report "$work/R.json" 2>"$work/log"
)
rc=$?
[ $rc -eq 3 ] || fail "a run whose progress never reached the disk must exit 3, got $rc: $(tail -3 "$work/log")"
grep -q "progress could not be saved: .* never reached $work/d/settings.db" "$work/log" \
  || fail "no message: $(tail -3 "$work/log")"
[ "$(grep -c 'settings store: cannot write' "$work/log")" -eq 1 ] || fail "one error per outage expected"
python3 - "$work/R.json" <<'PY' || fail "report"
import json, sys
r = json.load(open(sys.argv[1]))
paid = sum(m["paid"] for m in r["matches"])
assert paid > 0 and r["goldAfter"] == r["goldBefore"] + paid, (paid, r["goldBefore"], r["goldAfter"])
PY
echo "save failure checks passed"
