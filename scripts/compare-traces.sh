#!/usr/bin/env bash
# Records the per-frame trace of every level under content/Levels, or replays them and diffs
# the new traces line for line against a recording: the proof that a change to the engine or
# the game left every game result as it was.
#
#   bash scripts/compare-traces.sh record DIR    # before the change
#   bash scripts/compare-traces.sh compare DIR   # after it; exit 1 on the first difference
#
# Each level is played as the first base level of a copy of the bundled content (the game
# configuration's debug level as the debug level, with the debug switch on), for FRAMES frames
# (3000) of its scenario test's timeline (tests/game/scenarios/inputs/<Level>.json), or of
# scripts/hold-pointer.json for a level without one. COIL_SIM names the runner to use
# (build/release/src/app/sim/coil-sim). Record again after merging content changes: a trace
# only compares against one made from the same levels.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
dir=${2:-}
if [[ "$mode" != record && "$mode" != compare ]] || [[ -z "$dir" ]]; then
  echo "usage: $0 record|compare DIR" >&2
  exit 2
fi
sim=${COIL_SIM:-build/release/src/app/sim/coil-sim}
frames=${FRAMES:-3000}
[[ -x "$sim" ]] || { echo "$sim: not built (cmake --build --preset release)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$dir"

# The game configuration allows comment lines; jq does not.
config_json() { sed -E '/^[[:space:]]*\/\//d' content/Configs/GameConfig.json; }
debug_level=$(config_json | jq -r '.DebugLevel')

# Plays one level into $2/<Name>.jsonl (the trace) and $2/<Name>.summary.json.
play() {
  local level=$1 out=$2 name content input
  name=$(basename "$level")
  content="$work/content-$name"
  rm -rf "$content"
  cp -r content "$content"
  if [[ "$level" == "$debug_level" ]]; then
    config_json | jq --arg l "$level" '.DebugLevel = $l | .isDebugMode = true' >"$content/Configs/GameConfig.json"
  else
    config_json | jq --arg l "$level" '.BaseLevels = [$l] | .isDebugMode = false' >"$content/Configs/GameConfig.json"
  fi
  input="tests/game/scenarios/inputs/$name.json"
  [[ -f "$input" ]] || input=scripts/hold-pointer.json
  # The summary names the run's temporary folders; everything else in it must match.
  "$sim" --content "$content" --frames "$frames" --input "$input" --trace "$out/$name.jsonl" |
    jq 'del(.contentDirectory, .dataDirectory)' >"$out/$name.summary.json"
  rm -rf "$content"
}

status=0
for file in content/Levels/*.json; do
  level="Levels/$(basename "$file" .json)"
  name=$(basename "$level")
  if [[ "$mode" == record ]]; then
    play "$level" "$dir"
    echo "$name: $(wc -l <"$dir/$name.jsonl") frames recorded"
    continue
  fi
  if [[ ! -f "$dir/$name.jsonl" ]]; then
    echo "$name: no recording in $dir" >&2
    status=1
    continue
  fi
  play "$level" "$work"
  if cmp -s "$dir/$name.jsonl" "$work/$name.jsonl" && cmp -s "$dir/$name.summary.json" "$work/$name.summary.json"; then
    echo "$name: same ($(wc -l <"$work/$name.jsonl") frames)"
  else
    line=$(cmp "$dir/$name.jsonl" "$work/$name.jsonl" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
    echo "$name: DIFFERS${line:+ from trace line $line}" >&2
    status=1
  fi
done
exit $status
