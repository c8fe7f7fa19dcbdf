#!/usr/bin/env bash
# rondafel-gateway against a client that never reads: it floods the gateway with messages
# the gateway echoes, far more than one connection may leave unread. The gateway closes
# that connection for its full send queue (instead of queueing without end) and still
# answers an honest client afterwards.
# Usage: gateway_non_reader.sh RONDAFEL_BINARY SOURCE_DIR
set -euo pipefail
gateway="$(dirname "$1")/rondafel-gateway"
src="$2"
client="$src/tests/e2e/lib/gateway_client.py"
table="$src/content/Net/ByteMap.json"
source "$(dirname "$0")/lib/gateway.sh"

launch_gateway 127.0.0.1:0 --bytemap "$table" || fail "the gateway did not start"
port="$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/gateway.log")"
[ -n "$port" ] || fail "the gateway named no port"

python3 "$client" honest 127.0.0.1 "$port" "$table" >"$work/honest-before.log" ||
  fail "the gateway did not answer an honest client"
# 64 MiB of echoes: sixteen times what a connection may leave unread, several times what
# the sockets' buffers of both ends can hold.
python3 "$client" nonreader 127.0.0.1 "$port" "$table" 64 >"$work/flood.log" ||
  fail "the flood failed"
grep -q "^closed by the gateway after" "$work/flood.log" ||
  fail "the gateway took the whole flood for a client that reads nothing: $(cat "$work/flood.log")"
grep -q "leaves [0-9]* bytes unread; the connection is closed" "$work/gateway.log" ||
  fail "the gateway did not say why it closed the connection"
grep -q "^closed [0-9]* code 200003$" "$work/gateway.log" ||
  fail "the connection was not closed for its full send queue"
python3 "$client" honest 127.0.0.1 "$port" "$table" >"$work/honest-after.log" ||
  fail "after the flood the gateway no longer answers an honest client"
kill -0 "$gw_pid" 2>/dev/null || fail "the gateway is gone"
echo "gateway_non_reader.sh: ok"
