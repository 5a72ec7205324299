#!/usr/bin/env bash
# The browser test of the test command: builds the web page (scripts/web.sh --build-only) and
# plays it in headless Chromium on a phone-sized touch screen (tests/web/browser_test.py).
# Skipped, saying why, only when the toolchain or the libraries the web build links cannot be
# had on this machine; a failure of the game's own web build or of a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/web/test
mkdir -p "$out"

skip() {
  echo "web: SKIPPED: $1"
  exit 0
}

bash scripts/install-web-deps.sh >"$out/install.log" 2>&1 ||
  skip "emscripten or Chromium cannot be installed here (see $out/install.log)"
bash scripts/web-deps.sh >"$out/deps.log" 2>&1 ||
  skip "SDL2, Bullet or Dear ImGui cannot be built for WebAssembly here (see $out/deps.log)"
bash scripts/web.sh --build-only >"$out/build.log" 2>&1 || {
  tail -40 "$out/build.log"
  echo "web: the web build failed (see $out/build.log)"
  exit 1
}
/usr/bin/python3 tests/web/browser_test.py --page build/web/page --out "$out"
