#!/usr/bin/env bash
# Rewrites the generated parts of docs/levels.md after levels change: the difficulty table
# (RUNS autopilot runs per level, default 300) and every level's map with its winning run.
#   bash scripts/levels-page.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/level-maps.sh
bash scripts/difficulty-table.sh "${1:-300}"
