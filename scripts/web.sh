#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL2) into build/web and serves the page on
# http://127.0.0.1:8080 until stopped. --build-only builds and stops. Installs what it needs
# (emscripten and the rest from Debian); the first build on a machine also builds SDL2, Bullet
# and Dear ImGui for WebAssembly into a cache outside the checkout (scripts/web-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    -h | --help)
      echo "usage: bash scripts/web.sh [--build-only]"
      exit 0
      ;;
    *)
      echo "web.sh: unknown option '$arg' (usage: bash scripts/web.sh [--build-only])" >&2
      exit 2
      ;;
  esac
done

bash scripts/install-deps.sh
bash scripts/install-web-deps.sh
export NODE_PATH=/usr/share/nodejs
deps=$(bash scripts/web-deps.sh | tail -n 1)

emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOIL_BUILD_TESTS=OFF -DCOIL_BUILD_BENCH=OFF \
  -DCOIL_WEB_DEPS="$deps" >/dev/null
cmake --build build/web --target coil-web -j "$(nproc)"
page=build/web/page
echo "The page is in $page ($(du -sh "$page" | cut -f1))."

[ "$build_only" -eq 1 ] && exit 0
echo "Serving it on http://127.0.0.1:8080 (Ctrl+C stops)."
exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$page"
