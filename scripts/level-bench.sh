#!/usr/bin/env bash
# Times the whole headless runner on every bundled level: for each "index name" line of
# scripts/level-list.sh, `coil-sim --seconds SECONDS --level index` (no input: the player waits
# at the start, the enemies move) under farm-bench, and prints the median CPU (user + system)
# and wall seconds of RUNS runs with the real-time factor (SECONDS over the CPU time). Quote
# medians taken at low load: a busy machine makes them swing.
#
#   bash scripts/level-bench.sh              # every level, 60 s of play, 5 runs each
#   RUNS=9 SECONDS_PLAYED=30 bash scripts/level-bench.sh 0 27   # only these indices
#
# COIL_SIM names the runner (build/release/src/app/sim/coil-sim: the release preset).
set -euo pipefail
cd "$(dirname "$0")/.."
sim=${COIL_SIM:-build/release/src/app/sim/coil-sim}
runs=${RUNS:-5}
played=${SECONDS_PLAYED:-60}
[[ -x "$sim" ]] || { echo "$sim: not built (cmake --build --preset release)" >&2; exit 2; }
command -v farm-bench >/dev/null || { echo "farm-bench: not found" >&2; exit 2; }

printf '%-5s %-10s %10s %10s %10s\n' index level cpu_ms wall_ms realtime_x
bash scripts/level-list.sh | while read -r index name; do
  if (($# > 0)) && ! printf '%s\n' "$@" | grep -qx "$index"; then continue; fi
  report=$(farm-bench -n "$runs" -- "$sim" --seconds "$played" --level "$index" 2>&1)
  cpu=$(awk '$1 == "A" && $2 == "cpu" {print $4}' <<<"$report")
  wall=$(awk '$1 == "A" && $2 == "wall" {print $4}' <<<"$report")
  [[ -n "$cpu" && -n "$wall" ]] || { echo "$name: farm-bench gave no figures:" >&2; echo "$report" >&2; exit 1; }
  awk -v i="$index" -v n="$name" -v c="$cpu" -v w="$wall" -v s="$played" \
    'BEGIN { printf "%-5s %-10s %10.1f %10.1f %10.0f\n", i, n, c * 1000, w * 1000, (c > 0 ? s / c : 0) }'
done
