#!/usr/bin/env bash
# Records the trace and summary of a scripted run of every bundled level, or replays them and
# reports the first line that differs: the proof that a change which should not alter how the
# game plays (a speed-up, a pool) left every frame of every level the same, bit for bit.
#
#   scripts/compare-traces.sh record DIR    # before the change
#   scripts/compare-traces.sh compare DIR   # after it: exit status 1 on any difference
#
# Levels: every base and loop level of content/Configs/GameConfig.json (played with --level N
# and the winning timeline of its scenario test), then the debug level and the proving grounds
# (Levels/TestElements, Levels/TestEnemies) played as the debug level, with their timelines
# where tests/game/scenarios/inputs has one and with no input otherwise.
# COIL_SIM names the runner (default build/release/src/app/sim/coil-sim), FRAMES the length
# of every run (default 3000). Record and compare on the same content: a level changed by a
# merge is a different run.
set -euo pipefail

mode="${1:-}"
dir="${2:-}"
if [[ "$mode" != record && "$mode" != compare ]] || [[ -z "$dir" ]]; then
  echo "usage: $0 record|compare DIR" >&2
  exit 2
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
sim="${COIL_SIM:-$root/build/release/src/app/sim/coil-sim}"
frames="${FRAMES:-3000}"
inputs="$root/tests/game/scenarios/inputs"
config="$root/content/Configs/GameConfig.json"
[[ -x "$sim" ]] || { echo "no runner at $sim (build the release preset or set COIL_SIM)" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The level list of the configuration, as "index name" lines: a loop level's index is the
# first one past the base levels that plays it (index i plays LoopLevels[i % loop count]).
level_indices() {
  python3 - "$config" <<'EOF'
import json, re, sys
text = open(sys.argv[1]).read()
# The configuration allows // comments; none of its strings holds "//".
config = json.loads(re.sub(r"//[^\n]*", "", text))
base, loop = config["BaseLevels"], config["LoopLevels"]
for i, level in enumerate(base):
    print(i, level.split("/")[-1])
for position, level in enumerate(loop):
    index = len(base)
    while index % len(loop) != position:
        index += 1
    print(index, level.split("/")[-1])
EOF
}

# The bundled content with `level` as the debug level and the debug switch on.
debug_content() {
  local level="$1" content="$scratch/content-$1"
  cp -r "$root/content" "$content"
  python3 - "$content/Configs/GameConfig.json" "Levels/$level" <<'EOF'
import json, re, sys
path, level = sys.argv[1], sys.argv[2]
config = json.loads(re.sub(r"//[^\n]*", "", open(path).read()))
config["DebugLevel"] = level
config["isDebugMode"] = True
open(path, "w").write(json.dumps(config, indent=2))
EOF
  echo "$content"
}

# Plays one level into out/<name>.jsonl and out/<name>.summary.json (without the folders,
# which differ from run to run).
play() {
  local name="$1" out="$2"
  shift 2
  local input=()
  [[ -f "$inputs/$name.json" ]] && input=(--input "$inputs/$name.json")
  "$sim" "$@" --frames "$frames" "${input[@]}" --trace "$out/$name.jsonl" |
    grep -v -e '"contentDirectory"' -e '"dataDirectory"' >"$out/$name.summary.json" || true
}

play_all() {
  local out="$1"
  mkdir -p "$out"
  while read -r index name; do
    play "$name" "$out" --level "$index"
  done < <(level_indices)
  for level in Debug TestElements TestEnemies; do
    [[ -f "$root/content/Levels/$level.json" ]] || continue
    play "$level" "$out" --content "$(debug_content "$level")"
  done
}

if [[ "$mode" == record ]]; then
  rm -rf "$dir"
  play_all "$dir"
  echo "recorded $(ls "$dir"/*.jsonl | wc -l) runs in $dir"
  exit 0
fi

play_all "$scratch/now"
status=0
for recorded in "$dir"/*.jsonl "$dir"/*.summary.json; do
  file="$(basename "$recorded")"
  if [[ ! -f "$scratch/now/$file" ]]; then
    echo "$file: not played now" >&2
    status=1
  elif ! cmp -s "$recorded" "$scratch/now/$file"; then
    echo "$file differs; first difference:" >&2
    diff "$recorded" "$scratch/now/$file" | head -4 >&2 || true
    status=1
  fi
done
for played in "$scratch/now"/*; do
  [[ -f "$dir/$(basename "$played")" ]] || { echo "$(basename "$played"): not in the record" >&2; status=1; }
done
[[ $status == 0 ]] && echo "all $(ls "$dir"/*.jsonl | wc -l) runs the same, line for line"
exit $status
