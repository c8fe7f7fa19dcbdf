#!/usr/bin/env bash
# The statistics records of a headless run with one bot match reach the local statistics
# server: the device, button 0 (application opened), the start button, the match's
# result, the finish screen's continue, the play time; each goes out on its own, so the
# first two (sent in one frame) may arrive in either order; the match's analytics events reach events.jsonl when
# the file backend is switched on. Then runs against a server that is down and one that
# accepts but never answers still end.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/lib/devserver.sh"

start_devserver

devserver_config
analytics_file_content
RONDAFEL_CONTENT="$work/content" LC_ALL= LC_MESSAGES= LANG=pt_PT.UTF-8 "$bin" --headless --data-dir "$work/data" --config "$work/rondafel.json" \
    --autoplay --matches 1 --seed 7 >"$work/run.log" 2>&1 || { echo "run failed"; cat "$work/run.log"; exit 1; }

python3 - "$port" "$work/data/events.jsonl" <<'PY'
import json, sys, urllib.request
port, events_file = sys.argv[1], sys.argv[2]
records = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/records", timeout=5))
kinds = [(r["id"], r["kind"]) for r in records]
print("records:", kinds)
# The device record and button 0 leave in the same frame.
records[:2] = sorted(records[:2], key=lambda r: r["id"])
kinds = [(r["id"], r["kind"]) for r in records]
assert records[1]["record"]["ButtonID"] == 0, records[1]
assert list(records[1]["record"]) == ["ButtonID", "KindID", "TypeID", "Machine"], records[1]
assert kinds == [(10001, "LoginUserInfo"), (20001, "ButtonClick"), (20001, "ButtonClick"),
                 (20003, "GamePublicDraw"), (20001, "ButtonClick"), (20002, "StaticTime")], kinds
assert records[2]["record"]["ButtonID"] == 120100, records[2]
assert records[4]["record"]["ButtonID"] == 220500, records[4]  # continue on the finish screen
draw = records[3]["record"]
assert list(draw)[:10] == [f"Params{i}" for i in range(1, 11)], draw
assert all(draw[f"Params{i}"].isdigit() for i in range(1, 7)), draw
assert all(draw[f"Params{i}"] is None for i in range(7, 11)), draw
assert 1 <= int(draw["Params2"]) <= 12, draw  # the player's rank
played = records[-1]["record"]
assert played["TimeType"] == 1 and isinstance(played["Times"], int) and played["Times"] >= 0, played
events = [json.loads(line)["key"] for line in open(events_file)]
print("events:", events)
# The match's time event, then "again" from the finish screen's continue.
assert events[0] == "start" and events[-2] in {f"time{i}" for i in range(1, 6)}, events
assert events[-1] == "again", events
machines = {r["record"]["Machine"] for r in records}
assert len(machines) == 1 and len(next(iter(machines))) == 32, machines
device = records[0]["record"]
# The desktop's own: maker and model, kernel and distribution, the locale in place of a
# mobile operator, the address of the host name (or of an interface).
assert device["TeleOperators"] == "pt_PT", device
assert device["SystemBuild"].startswith("Linux ") and device["PhoneModel"] not in ("", "Linux"), device
assert len(device["IP"].split(".")) == 4, device
PY

# A server that is down, and one that takes the connection and never answers: the run
# still plays its frames and quits (the quit gives the posts 2 s at most).
python3 - "$work/silent.port" <<'PY' &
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
for _ in $(seq 200); do [ -s "$work/silent.port" ] && break; sleep 0.05; done
silent="$(cat "$work/silent.port")"
down="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
for host in "127.0.0.1:$down" "127.0.0.1:$silent"; do
    echo "{\"statisticsHost\": \"$host\", \"adRuleHosts\": [\"$host\"]}" >"$work/other.json"
    "$bin" --headless --data-dir "$work/data" --config "$work/other.json" --frames 150 \
        >"$work/other.log" 2>&1 || { echo "run against $host failed"; cat "$work/other.log"; exit 1; }
done
# A server that reads each record at once and answers 5 s later: every record of a bot
# match still arrives before the process ends (none waits for another's answer, and the
# quit's grace covers the play time).
python3 - "$work/slow.port" "$work/slow.ids" <<'PY' &
import http.server, socketserver, sys, time
log = open(sys.argv[2], "a", buffering=1)
class Slow(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        log.write(self.path[-5:] + "\n")
        time.sleep(5)
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def do_GET(self):
        self.send_response(404)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *args):
        pass
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
server = Server(("127.0.0.1", 0), Slow)
open(sys.argv[1], "w").write(str(server.server_address[1]))
server.timeout = 0.2
end = time.time() + 60
while time.time() < end:
    server.handle_request()
PY
pids+=($!)
for _ in $(seq 200); do [ -s "$work/slow.port" ] && break; sleep 0.05; done
slow="127.0.0.1:$(cat "$work/slow.port")"
echo "{\"statisticsHost\": \"$slow\", \"adRuleHosts\": [\"$slow\"]}" >"$work/slow.json"
"$bin" --headless --data-dir "$work/slowdata" --config "$work/slow.json" --autoplay --matches 1 \
    --seed 7 >"$work/slow.log" 2>&1 || { echo "run against the slow server failed"; cat "$work/slow.log"; exit 1; }
got="$(sort "$work/slow.ids" | tr '\n' ' ')"
[ "$got" = "10001 20001 20001 20001 20002 20003 " ] ||
    { echo "the slow server got: $got"; exit 1; }
echo "statistics e2e passed"
