#!/usr/bin/env bash
# Installs what the game needs, builds the release preset and starts `coil` with the bundled
# content. Without a display it says so and plays the first level in the headless runner,
# with the pointer held down, instead. Arguments are passed on to `coil`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

play_headless() {
  echo "$1: playing the first level in the headless runner instead (a JSON summary follows)."
  local status=0
  build/release/src/app/sim/coil-sim --level 0 --input scripts/hold-pointer.json --seconds 20 --say-outcome ||
    status=$?
  echo "To see the game without a display, draw it into a picture:" \
       "build/release/src/app/desktop/coil --screenshot coil.png --frames 120"
  exit "$status"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  play_headless "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)"
fi
status=0
build/release/src/app/desktop/coil "$@" || status=$?
# 3: no window could be opened (a display that is set but not reachable, no OpenGL 3.3).
if [ "$status" -eq 3 ]; then
  play_headless "The game window cannot be opened on this display"
fi
exit "$status"
