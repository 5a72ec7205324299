#!/usr/bin/env bash
# Regenerates the difficulty table in docs/levels.md: builds the release preset, plays every
# base and loop level RUNS times (default 40) with the human-limited autopilot and writes the
# table between the "difficulty-table" markers of the page. Levels are surveyed side by side,
# one process each (JOBS at a time, default: the machine's cores).
#   bash scripts/difficulty-table.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-40}"
jobs="${JOBS:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target coil-sim >/dev/null
sim=build/release/src/app/sim/coil-sim
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT
levels=$(bash scripts/level-list.sh | wc -l)
seq 0 $((levels - 1)) | xargs -P "$jobs" -I{} sh -c "$sim --difficulty $runs --seed 1 --level {} >$parts/{}.md"
table="$parts/table.md"
for index in $(seq 0 $((levels - 1))); do
  if [ "$index" -eq 0 ]; then cat "$parts/0.md"; else tail -n +3 "$parts/$index.md"; fi
done >"$table"
python3 - "$table" "$runs" <<'PY'
import re, sys
table = open(sys.argv[1]).read()
runs = sys.argv[2]
page = "docs/levels.md"
text = open(page).read()
block = ("<!-- difficulty-table: written by scripts/difficulty-table.sh -->\n"
         f"Runs per level: {runs}, seed 1.\n\n" + table +
         "<!-- /difficulty-table -->")
pattern = re.compile(r"<!-- difficulty-table:.*?<!-- /difficulty-table -->", re.S)
if not pattern.search(text):
    sys.exit(page + ": the difficulty-table markers are missing")
open(page, "w").write(pattern.sub(lambda _: block, text))
PY
echo "docs/levels.md: difficulty table written ($runs runs per level, $levels levels)"
