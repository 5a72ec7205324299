#!/usr/bin/env bash
# Builds the sanitizer preset and runs every test, then the web build's browser test. This is
# the README's test command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan -j "$(nproc)"
# Among the tests: each libFuzzer harness for a short fixed number of inputs (FuzzHarnesses,
# a clang build of the libraries they need; bash scripts/fuzz.sh SECONDS fuzzes for longer).
ctest --preset asan -j "$(nproc)"
# The web build in a real browser (skipped, saying why, where emscripten cannot be had).
bash scripts/web-test.sh
