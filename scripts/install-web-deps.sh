#!/usr/bin/env bash
# Installs what the web build and its browser test need from Debian 12: emscripten and the
# Node.js it runs on, headless Chromium, python3 with its WebSocket client (the local server
# and the test's DevTools client), and dpkg-dev with deb-src entries so SDL2, Bullet and Dear
# ImGui can be fetched as Debian source packages. Only what is missing is installed.
set -euo pipefail

packages=(emscripten nodejs chromium python3 python3-websocket dpkg-dev xz-utils)
# A Node.js from elsewhere brings its own npm, which Debian's npm package would conflict with.
command -v npm >/dev/null || packages+=(npm)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# The source packages need deb-src lines; Debian 12 ships its sources in deb822 form.
sources=/etc/apt/sources.list.d/debian.sources
added_sources=0
if [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
  echo "Enabling deb-src in $sources (SDL2, Bullet and Dear ImGui are built from their source packages)"
  "${sudo_cmd[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
  added_sources=1
elif [ ! -f "$sources" ] && ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "deb-src http://deb.debian.org/debian bookworm main" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/coil-deb-src.list >/dev/null
  added_sources=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "$added_sources" -eq 1 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
