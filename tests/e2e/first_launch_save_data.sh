#!/usr/bin/env bash
# The first launch seeds the player's save data in settings.db; the next launch keeps it.
# Read with the sqlite3 command-line client, as a player's support request would.
set -euo pipefail
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"
db="$work/settings.db"

expect() {
  local got
  got="$(sqlite3 "$db" "SELECT kind || ':' || value FROM settings WHERE key = '$1'")"
  if [ "$got" != "$2" ]; then
    echo "FAIL: $1 is '$got', expected '$2'" >&2
    exit 1
  fi
}
expect_seeded() {
  expect isStartOver "text:True"
  expect nowPerson "text:hashiqi"
  expect nowCar "text:CarLevel_1_1"
  expect nowTail "text:TwLevel_1_1"
  expect ownPerson "text:hashiqi|xiaohuangji|tuzi|"
  expect ownCar "text:CarLevel_1_1|CarLevel_1_2|"
  expect ownTail "text:TwLevel_1_1|TwLevel_1_2|"
  expect PlayerAdditionalForce "int:10"
  expect width "int:1080"
  expect height "int:1920"
}

"$bin" --headless --frames 60 --data-dir "$work"
expect_seeded
expect ballGold "int:0"

set_setting "$work" ballGold 120
"$bin" --headless --frames 60 --data-dir "$work"
expect_seeded
expect ballGold "int:120"
