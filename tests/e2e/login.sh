#!/usr/bin/env bash
# Visitor login end to end: rondafel-gateway answers on port 9000 of a loopback address of
# this run's own; the shell starts with the Login module, logs the visitor in, stores the
# user's fields and goes on to "Hall" (which this system does not contain).
# Usage: login.sh RONDAFEL_BINARY SOURCE_DIR
set -euo pipefail
rondafel="$1"
gateway="$(dirname "$rondafel")/rondafel-gateway"
work="$(mktemp -d)"
gw_pid=""
cleanup() {
  if [ -n "$gw_pid" ]; then kill "$gw_pid" 2>/dev/null || true; wait "$gw_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "login.sh: $*" >&2; for f in "$work"/*.log; do echo "--- $f"; cat "$f"; done >&2; exit 1; }

# Starts the gateway on port 9000 of a free 127.x.y.z; extra arguments go to the gateway.
start_gateway() {
  for attempt in 1 2 3 4 5 6 7 8; do
    host="127.$((RANDOM % 200 + 20)).$((RANDOM % 250)).$((RANDOM % 250 + 2))"
    "$gateway" --listen "$host:9000" "$@" >"$work/gateway.log" 2>&1 &
    gw_pid=$!
    for _ in $(seq 100); do
      grep -q "^listening" "$work/gateway.log" && return 0
      kill -0 "$gw_pid" 2>/dev/null || break
      sleep 0.02
    done
    kill "$gw_pid" 2>/dev/null || true; wait "$gw_pid" 2>/dev/null || true; gw_pid=""
  done
  fail "the gateway did not start"
}

stop_gateway() {
  kill "$gw_pid"; wait "$gw_pid" 2>/dev/null || true; gw_pid=""
}

# The sockets answer in wall-clock time, so the run is paced to the wall clock: a run that
# races ahead would leave the login window before the answer arrives.
run_login() {
  local name="$1"
  mkdir -p "$work/$name"
  printf '{"gatewayHost": "%s"}\n' "$host" >"$work/$name/rondafel.json"
  "$rondafel" -v --headless --data-dir "$work/$name" --start-module Login --seconds 2.5 \
    --dump-data "$work/$name.json" >"$work/$name.log" 2>&1 || fail "rondafel exited with $?"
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
nuls="$(grep -o '\\u0000' <<<"$name_line" | wc -l)"
visible="$(sed -E 's/.*"UserName": "([^"\\]*).*/\1/' <<<"$name_line")"
[ $((${#visible} + nuls)) -eq 32 ] || fail "UserName is not 32 characters: $name_line"
grep -q "NO GameSetting:Hall" "$work/success.log" || fail "the shell did not go on to Hall"

start_gateway --fault logon-fail:7
run_login failure
stop_gateway
grep -q "logon visitor" "$work/gateway.log" || fail "no logon reached the refusing gateway"
grep -q "visitor logon refused: 7" "$work/failure.log" || fail "the refusal was not decoded"
! grep -q '"UserID"' "$work/failure.json" || fail "a refused logon stored a user"
grep -q "NO GameSetting:Hall" "$work/failure.log" || fail "the refused login did not go on to Hall"
echo "login.sh: ok"
