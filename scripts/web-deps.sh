#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, Bullet's collision part, Dear ImGui with its
# SDL2 and OpenGL3 back ends) for WebAssembly from their Debian source packages, into a cache
# outside the checkout. The cache folder is named after the emscripten version, the source
# versions and the flags, so only the first build on a machine (or after an upgrade) pays for
# them. Prints the folder (a prefix with include/ and lib/) on its last line.
set -euo pipefail

export NODE_PATH=/usr/share/nodejs
flags="-O2"
cache_root="${COIL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/coil/web-deps}"

# The source version that belongs to the installed development package (without a binNMU).
source_version() { dpkg-query -W -f='${Version}' "$1" | sed 's/+b[0-9]*$//'; }
sdl_version=$(source_version libsdl2-dev)
bullet_version=$(source_version libbullet-dev)
imgui_version=$(source_version libimgui-dev)
emcc_version=$(emcc -dumpversion)
key=$(printf 'emcc=%s sdl2=%s bullet=%s imgui=%s flags=%s' "$emcc_version" "$sdl_version" "$bullet_version" \
  "$imgui_version" "$flags" | sha256sum | cut -c1-16)
prefix="$cache_root/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The folder apt-get source unpacks into: the upstream version, without the Debian revision.
source_dir() { echo "$work/$1-${2%-*}"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"
echo "Building SDL2 $sdl_version, Bullet $bullet_version and Dear ImGui $imgui_version for WebAssembly into $prefix" >&2
jobs=$(nproc)

(cd "$work" && apt-get source -qq "libsdl2=$sdl_version" "bullet=$bullet_version" "imgui=$imgui_version" >/dev/null 2>"$work/source.log") || {
  cat "$work/source.log" >&2
  echo "web-deps: the Debian source packages cannot be fetched (deb-src entries and dpkg-dev are needed)" >&2
  exit 1
}

sdl_src=$(source_dir libsdl2 "$sdl_version")
bullet_src=$(source_dir bullet "$bullet_version")
imgui_src=$(source_dir imgui "$imgui_version")

emcmake cmake -S "$sdl_src" -B "$work/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="$flags" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/sdl.log" 2>&1 || { tail -30 "$work/sdl.log" >&2; exit 1; }
cmake --build "$work/sdl-build" -j "$jobs" >>"$work/sdl.log" 2>&1 || { tail -30 "$work/sdl.log" >&2; exit 1; }
cmake --install "$work/sdl-build" >>"$work/sdl.log" 2>&1

# Only the collision world is used: the rest of Bullet is not built.
emcmake cmake -S "$bullet_src" -B "$work/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF >"$work/bullet.log" 2>&1 || { tail -30 "$work/bullet.log" >&2; exit 1; }
cmake --build "$work/bullet-build" -j "$jobs" --target BulletCollision LinearMath >>"$work/bullet.log" 2>&1 ||
  { tail -30 "$work/bullet.log" >&2; exit 1; }
cp "$work"/bullet-build/src/BulletCollision/libBulletCollision.a "$work"/bullet-build/src/LinearMath/libLinearMath.a "$prefix/lib/"
mkdir -p "$prefix/include/bullet"
(cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

mkdir -p "$work/imgui-build" "$prefix/include/imgui/backends"
imgui_sources=(imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp)
pids=()
for source in "${imgui_sources[@]}"; do
  em++ $flags -I"$imgui_src" -I"$prefix/include/SDL2" -c "$imgui_src/$source" -o "$work/imgui-build/$(basename "$source").o" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
emar rcs "$prefix/lib/libimgui.a" "$work"/imgui-build/*.o
cp "$imgui_src"/*.h "$prefix/include/imgui/"
cp "$imgui_src"/backends/imgui_impl_sdl.h "$imgui_src"/backends/imgui_impl_opengl3.h "$imgui_src"/backends/imgui_impl_opengl3_loader.h \
  "$prefix/include/imgui/backends/"

touch "$prefix/.complete"
echo "$prefix"
