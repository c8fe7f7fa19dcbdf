# Sourced by the end-to-end scripts that run rondafel-gateway ($gateway): the scratch folder
# $work, the gateway stopped and $work removed when the script exits, fail() with every log
# of $work, and the gateway's start and stop.
work="$(mktemp -d)"
gw_pid=""
cleanup() {
  if [ -n "$gw_pid" ]; then kill "$gw_pid" 2>/dev/null || true; wait "$gw_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$(basename "$0"): $*" >&2; for f in "$work"/*.log; do echo "--- $f"; cat "$f"; done >&2; exit 1; }

# launch_gateway ADDRESS [ARGS...]: starts the gateway listening on ADDRESS (its log in
# $work/gateway.log) and waits until it says so; fails (status 1, no gateway left) when it
# ends or stays silent for 4 s.
launch_gateway() {
  local address="$1"
  shift
  "$gateway" --listen "$address" "$@" >"$work/gateway.log" 2>&1 &
  gw_pid=$!
  for _ in $(seq 200); do
    grep -q "^listening" "$work/gateway.log" && return 0
    kill -0 "$gw_pid" 2>/dev/null || break
    sleep 0.02
  done
  stop_gateway
  return 1
}

stop_gateway() {
  kill "$gw_pid" 2>/dev/null || true; wait "$gw_pid" 2>/dev/null || true; gw_pid=""
}
