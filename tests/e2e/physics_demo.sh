#!/usr/bin/env bash
# The physics demo: balls shoved about a platform with a hole; the ones that fall into the
# trigger below are recorded (a "Fell <name>" marker) and deactivated.
set -euo pipefail
bin="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$bin" --headless --seed 1 --data-dir "$out/data" --start-scene PhysicsDemo --seconds 10 \
  --dump-scene "$out/S.json" > "$out/log.txt" 2>&1
fell=$(grep -c '"name": "Fell Ball' "$out/S.json" || true)
inactive=$(grep -c '"active": false' "$out/S.json" || true)
logged=$(grep -c ' fell at ' "$out/log.txt" || true)
echo "fell: $fell, inactive: $inactive, logged: $logged"
[ "$fell" -ge 1 ] || { echo "no ball fell"; exit 1; }
[ "$fell" -lt 6 ] || { echo "every ball fell: the platform holds nothing"; exit 1; }
[ "$fell" -eq "$inactive" ] || { echo "fallen balls must be exactly the inactive ones"; exit 1; }
[ "$fell" -eq "$logged" ] || { echo "each fall is logged once"; exit 1; }
