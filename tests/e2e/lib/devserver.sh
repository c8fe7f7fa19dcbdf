# Sourced by the end-to-end scripts: starts rondafel-devserver on a free loopback port.
# Needs $bin (the game), $tmp (the script's scratch folder) and the array pids (killed by
# the script's cleanup). Extra arguments go to the server. Sets $port.
start_devserver() {
    "$(dirname "$bin")/rondafel-devserver" --port 0 --db "$tmp/records.db" "$@" \
        >"$tmp/devserver.out" 2>"$tmp/devserver.err" &
    pids+=($!)
    for _ in $(seq 200); do grep -q listening "$tmp/devserver.out" 2>/dev/null && break; sleep 0.05; done
    port="$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$tmp/devserver.out")"
    [ -n "$port" ] || { echo "dev server did not start: $(cat "$tmp/devserver.err")"; exit 1; }
}
