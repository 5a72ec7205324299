#!/usr/bin/env bash
# Regenerates the difficulty table in docs/levels.md: builds the release preset, plays every
# base and loop level RUNS times (default 40) with the human-limited autopilot and writes the
# table between the "difficulty-table" markers of the page.
#   bash scripts/difficulty-table.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-40}"
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-8}" --target coil-sim >/dev/null
table=$(mktemp)
trap 'rm -f "$table"' EXIT
build/release/src/app/sim/coil-sim --difficulty "$runs" --seed 1 >"$table"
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
echo "docs/levels.md: difficulty table written ($runs runs per level)"
