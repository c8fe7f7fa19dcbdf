#!/usr/bin/env bash
# Visitor login end to end: rondafel-gateway answers on port 9000 of a loopback address of
# this run's own; the shell starts with the Login module, logs the visitor in once, stores
# the user's fields and goes on to "Hall": the arena game, at its hall.
# Usage: login.sh RONDAFEL_BINARY SOURCE_DIR
set -euo pipefail
rondafel="$1"
gateway="$(dirname "$rondafel")/rondafel-gateway"
source "$(dirname "$0")/lib/gateway.sh"

# Starts the gateway on port 9000 of a free 127.x.y.z; extra arguments go to the gateway.
start_gateway() {
  for attempt in 1 2 3 4 5 6 7 8; do
    host="127.$((RANDOM % 200 + 20)).$((RANDOM % 250)).$((RANDOM % 250 + 2))"
    launch_gateway "$host:9000" "$@" && return 0
  done
  fail "the gateway did not start"
}

# The sockets answer in wall-clock time, so the run is paced to the wall clock: a run that
# races ahead would leave the login window before the answer arrives.
run_login() {
  local name="$1"
  mkdir -p "$work/$name"
  printf '{"gatewayHost": "%s"}\n' "$host" >"$work/$name/rondafel.json"
  "$rondafel" -v --headless --data-dir "$work/$name" --start-module Login --seconds 5 \
    --dump-data "$work/$name.json" --dump-scene "$work/$name.scene.json" \
    >"$work/$name.log" 2>&1 || fail "rondafel exited with $?"
}

# The run ended in the arena's hall, after exactly one logon on one connection.
in_hall_after_one_logon() {
  local name="$1"
  grep -q '"UIBallHall' "$work/$name.scene.json" || fail "$name: the scene at exit shows no hall"
  ! grep -q "NO GameSetting" "$work/$name.log" || fail "$name: a module without its setting"
  [ "$(grep -c "logon visitor" "$work/gateway.log")" -eq 1 ] || fail "$name: not exactly one logon"
  [ "$(grep -c "^accept gateway" "$work/gateway.log")" -eq 1 ] || fail "$name: not one connection"
}

start_gateway
run_login success
stop_gateway
dump="$work/success.json"
grep -Eq 'logon visitor MachineID=[0-9a-f]{32} Account=[0-9a-f]{30} ' "$work/gateway.log" ||
  fail "the gateway saw no visitor logon with a machine id"
grep -q '"UserID": 1000[0-9]' "$dump" || fail "no UserID stored"
grep -q '"StrCity": "Porto"' "$dump" || fail "no StrCity stored"
grep -q '"StrBirthday": "2001-04-05"' "$dump" || fail "no StrBirthday stored"
grep -q '"nScore": 1000' "$dump" || fail "no nScore stored"
name_line="$(grep '"UserName"' "$dump")" || fail "no UserName stored"
! grep -q '\\u0000' "$dump" || fail "a stored text keeps its NUL padding: $(grep u0000 "$dump")"
in_hall_after_one_logon success

start_gateway --fault logon-fail:7
run_login failure
stop_gateway
grep -q "logon visitor" "$work/gateway.log" || fail "no logon reached the refusing gateway"
grep -q "visitor logon refused: 7" "$work/failure.log" || fail "the refusal was not decoded"
! grep -q '"UserID"' "$work/failure.json" || fail "a refused logon stored a user"
in_hall_after_one_logon failure
# A gateway byte table that is no permutation: the gateway does not start, and the
# client's network does not start either; both say why.
mkdir -p "$work/content/Net"
python3 -c 'import json; print(json.dumps({"send": [0] * 256, "recv": list(range(256))}))' \
  >"$work/content/Net/ByteMap.json"
if "$gateway" --listen 127.0.0.1:0 --bytemap "$work/content/Net/ByteMap.json" \
  >"$work/badtable-gateway.log" 2>&1; then fail "the gateway started with a broken table"; fi
grep -q 'repeats the value 0' "$work/badtable-gateway.log" || fail "the gateway did not say why"
mkdir -p "$work/badtable"
RONDAFEL_CONTENT="$work/content" "$rondafel" --headless --data-dir "$work/badtable" \
  --start-module Login --seconds 1 >"$work/badtable.log" 2>&1 || fail "rondafel exited with $?"
grep -q 'network refused to start: .*ByteMap.json: "send" repeats the value 0' "$work/badtable.log" ||
  fail "the client's network did not refuse the broken table"
echo "login.sh: ok"
