# Sourced by the end-to-end scripts that talk to rondafel-devserver, in place of scratch.sh:
# its scratch folder $work and the array pids of the processes started; both go when the
# script exits. Needs $bin (the game).
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"
pids=()
devserver_cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap devserver_cleanup EXIT

# Starts the server on a free loopback port; extra arguments go to it. Sets $port.
start_devserver() {
    "$(dirname "$bin")/rondafel-devserver" --port 0 --db "$work/records.db" "$@" \
        >"$work/devserver.out" 2>"$work/devserver.err" &
    pids+=($!)
    for _ in $(seq 200); do grep -q listening "$work/devserver.out" 2>/dev/null && break; sleep 0.05; done
    port="$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/devserver.out")"
    [ -n "$port" ] || { echo "dev server did not start: $(cat "$work/devserver.err")"; exit 1; }
}

# Writes the game's configuration $work/rondafel.json: statistics and ad rules from the
# server at $port.
devserver_config() {
    echo "{\"statisticsHost\": \"127.0.0.1:$port\", \"adRuleHosts\": [\"127.0.0.1:$port\"]}" \
        >"$work/rondafel.json"
}

# Makes $work/content, a content root to search before the shipped one (RONDAFEL_CONTENT),
# that switches the analytics file backend on: the events go to events.jsonl in the data
# folder.
analytics_file_content() {
    mkdir -p "$work/content/Resources"
    cat >"$work/content/Resources/ICConfig_File.json" <<JSON
{"record": "ICConfigBase", "fields": {"isEnabled": true, "IcMgrPath": "InformationCollection.ICMgr_File"}}
JSON
}
