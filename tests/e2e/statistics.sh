#!/usr/bin/env bash
# The statistics records of a headless run reach the local statistics server, in order:
# the device, button 0 (application opened), ..., the play time last. Then the same run
# against a server that is down and one that accepts but never answers still ends.
set -euo pipefail
bin="$1"
devserver="$(dirname "$bin")/rondafel-devserver"
tmp="$(mktemp -d)"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

"$devserver" --port 0 --db "$tmp/records.db" >"$tmp/devserver.out" 2>"$tmp/devserver.err" &
pids+=($!)
for _ in $(seq 200); do grep -q listening "$tmp/devserver.out" 2>/dev/null && break; sleep 0.05; done
port="$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$tmp/devserver.out")"
[ -n "$port" ] || { echo "dev server did not start"; cat "$tmp/devserver.err"; exit 1; }

cat >"$tmp/rondafel.json" <<JSON
{"statisticsHost": "127.0.0.1:$port", "adRuleHosts": ["127.0.0.1:$port"]}
JSON
# 150 frames of 1/60 s: 2.5 s of play, reported as 2 whole seconds.
"$bin" --headless --data-dir "$tmp/data" --config "$tmp/rondafel.json" --frames 150 \
    >"$tmp/run.log" 2>&1 || { echo "run failed"; cat "$tmp/run.log"; exit 1; }

python3 - "$port" <<'PY'
import json, sys, urllib.request
port = sys.argv[1]
records = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/records", timeout=5))
kinds = [(r["id"], r["kind"]) for r in records]
print("records:", kinds)
assert kinds[0] == (10001, "LoginUserInfo"), kinds
assert kinds[1] == (20001, "ButtonClick") and records[1]["record"]["ButtonID"] == 0, records[1]
assert list(records[1]["record"]) == ["ButtonID", "KindID", "TypeID", "Machine"], records[1]
assert kinds[-1] == (20002, "StaticTime"), kinds
assert records[-1]["record"]["TimeType"] == 1 and records[-1]["record"]["Times"] == 2, records[-1]
machines = {r["record"]["Machine"] for r in records}
assert len(machines) == 1 and len(next(iter(machines))) == 32, machines
device = records[0]["record"]
assert device["TeleOperators"] == "none" and device["SystemBuild"].startswith("Linux"), device
PY

# A server that is down, and one that takes the connection and never answers: the run
# still plays its frames and quits (the quit gives the posts 2 s at most).
python3 - "$tmp/silent.port" <<'PY' &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
held = []
end = time.time() + 60
s.settimeout(0.2)
while time.time() < end:
    try:
        held.append(s.accept()[0])
    except socket.timeout:
        pass
PY
pids+=($!)
for _ in $(seq 200); do [ -s "$tmp/silent.port" ] && break; sleep 0.05; done
silent="$(cat "$tmp/silent.port")"
down="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
for host in "127.0.0.1:$down" "127.0.0.1:$silent"; do
    echo "{\"statisticsHost\": \"$host\", \"adRuleHosts\": [\"$host\"]}" >"$tmp/other.json"
    "$bin" --headless --data-dir "$tmp/data" --config "$tmp/other.json" --frames 150 \
        >"$tmp/other.log" 2>&1 || { echo "run against $host failed"; cat "$tmp/other.log"; exit 1; }
done
echo "statistics e2e passed"
