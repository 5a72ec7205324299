#!/usr/bin/env bash
# Kills a process that saves the settings at random moments, ROUNDS times (default 500), and
# checks every file is the old or the new one with no temporary file left after the next start.
#   bash scripts/kill-test.sh [ROUNDS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-500}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target settings_kill_check
args=(--rounds "$rounds")
[ $# -ge 2 ] && args+=(--seed "$2")
build/asan/tests/engine/settings/settings_kill_check "${args[@]}"
