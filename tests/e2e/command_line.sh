#!/usr/bin/env bash
# The desktop conventions of the game and its tools: --version, one-line refusals that exit
# 2 before any work, a script cut short exits 4, the settings file's unknown keys, quiet
# defaults, log levels, and SIGINT/SIGTERM through the normal shutdown.
set -u
bin="$1"
tools="$(dirname "$bin")"
source "$(dirname "$0")/lib/scratch.sh"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

# --version and --help of every program exit 0.
for prog in "$bin" "$tools/rondafel-gateway" "$tools/rondafel-devserver"; do
  name="$(basename "$prog")"
  out="$("$prog" --version)" || fail "$name --version exited $?"
  [[ "$out" =~ ^$name\ [0-9]+\.[0-9]+\.[0-9]+ ]] || fail "$name --version printed: $out"
  "$prog" --help | grep -q -- "--version" || fail "$name --help lists no --version"
done

# Refusals: exit 2, one line on stderr naming the option and ending "see --help", nothing done
# (no data folder made, no bot-match folder left in TMPDIR).
refuse() {
  local expect="$1"; shift
  rm -rf "$work/d"
  "$@" >/dev/null 2>"$work/err"; local rc=$?
  [ $rc -eq 2 ] || fail "$* exited $rc, not 2 ($(cat "$work/err"))"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$*: more than one line: $(cat "$work/err")"
  grep -q -- "$expect.*; see --help$" "$work/err" || fail "$*: $(cat "$work/err")"
  [ ! -e "$work/d" ] || fail "$*: the data folder was made"
  [ -z "$(ls "$TMPDIR")" ] || fail "$*: left $(ls "$TMPDIR")"
}
g=("$bin" --headless --data-dir "$work/d")
refuse "unknown option\|not expected: --bogus" "${g[@]}" --bogus
refuse "--frames: must be 0 or more, not -1" "${g[@]}" --frames -1
refuse "--fixed-dt: must be from 0.0001 to 1, not 5" "${g[@]}" --fixed-dt 5
refuse "--start-module Nope is not a module (.*Rondafel.*)" "${g[@]}" --start-module Nope
refuse "--map must be from 0 to 15, not 99" "${g[@]}" --autoplay --map 99
refuse "--screenshot needs a renderer" "${g[@]}" --screenshot "$work/s.png"
refuse "--report $work/no/r.json is in a folder that does not exist" "${g[@]}" --autoplay \
  --report "$work/no/r.json"
refuse "--report $work is a folder" "${g[@]}" --autoplay --report "$work"
refuse "--matches requires --autoplay" "${g[@]}" --matches 2
refuse "--port: must be from 0 to 65535, not 70000" "$tools/rondafel-devserver" --port 70000
refuse "--listen: not a numeric ADDRESS:PORT: x" "$tools/rondafel-gateway" --listen x

# An unknown key in the settings file names the nearest known one.
mkdir -p "$work/typo"
echo '{"statsHost": "127.0.0.1:1"}' >"$work/typo/rondafel.json"
"$bin" --headless --frames 1 --data-dir "$work/typo" >/dev/null 2>"$work/err"; rc=$?
[ $rc -eq 2 ] || fail "an unknown settings key must exit 2, got $rc"
grep -q 'unknown key "statsHost" (did you mean "statisticsHost"?)' "$work/err" || fail "$(cat "$work/err")"

# A default run talks to no service: no connection warnings. Its terminal lines carry a local
# time stamp and a level.
"$bin" --headless --frames 120 --data-dir "$work/d" 2>"$work/err" || fail "default run exited $?"
! grep -q "warning\|error" "$work/err" || fail "a default run warned: $(cat "$work/err")"
grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} info rondafel: data folder' \
  "$work/err" || fail "no stamped info line: $(head -3 "$work/err")"
# The areas' debug lines (a login whose gateway is not there) show with -v only; the log file
# has them always. -q leaves warnings and errors (an ad-rule host that refuses).
echo '{"gatewayHost": "127.0.0.77", "adRuleHosts": ["127.0.0.1:1"]}' >"$work/gw.json"
login=("$bin" --headless --seconds 3 --data-dir "$work/d" --config "$work/gw.json" --start-module Login)
"${login[@]}" --log-file "$work/run.log" 2>"$work/err" || fail "login run exited $?"
! grep -q "AChannel Dispose" "$work/err" || fail "debug lines on a default terminal"
grep -q " debug \[tvq\]AChannel Dispose" "$work/run.log" || fail "the log file lacks the debug lines"
"${login[@]}" -v 2>"$work/err" || fail "-v run exited $?"
grep -q " debug \[tvq\]AChannel Dispose" "$work/err" || fail "-v shows no debug lines"
"${login[@]}" -q 2>"$work/err" || fail "-q run exited $?"
! grep -q " info \| debug " "$work/err" || fail "-q printed: $(cat "$work/err")"
grep -q " warning \[sys\]ad rules: http://127.0.0.1:1/" "$work/err" || fail "-q hid a warning"
XDG_STATE_HOME="$work/state" "$bin" --log --headless --frames 10 --data-dir "$work/d" 2>/dev/null ||
  fail "--log run exited $?"
grep -q "info rondafel: data folder" "$work/state/rondafel/rondafel.log" || fail "no log in the state folder"

# A script whose game ends before its last command fails with exit 4.
printf 'wait 0.5\nexpect KRMain\nwait 100\nexpect KRMain\n' >"$work/long.script"
"$bin" --headless --seconds 2 --data-dir "$work/d" --script "$work/long.script" 2>"$work/err"
rc=$?
[ $rc -eq 4 ] || fail "a script cut short exited $rc, not 4"
grep -q "long.script:4: the game ended before this command" "$work/err" || fail "$(cat "$work/err")"

# SIGINT and SIGTERM: the bot matches' own data folder goes, the exit code is 128 + signal.
for sig in INT TERM; do
  "$bin" --headless --realtime --autoplay --matches 50 2>"$work/err" &
  pid=$!
  for _ in $(seq 100); do [ -n "$(ls "$TMPDIR")" ] && break; sleep 0.05; done
  [ -n "$(ls "$TMPDIR")" ] || fail "the bot matches made no data folder"
  sleep 0.5
  kill -s "$sig" "$pid"
  wait "$pid"; rc=$?
  want=$([ $sig = INT ] && echo 130 || echo 143)
  [ $rc -eq "$want" ] || fail "SIG$sig exited $rc, not $want ($(tail -2 "$work/err"))"
  [ -z "$(ls "$TMPDIR")" ] || fail "SIG$sig left $(ls "$TMPDIR")"
done
echo "1 passed, 0 failed"
