# Every dependency comes from Debian packages; scripts/install-deps.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(CLI11 CONFIG QUIET)
# Images and font rasterising (header-only use in the engine; the library for images).
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(COIL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(COIL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
# The desktop game and its renderer: window and input, GL loading, screens, images.
if(COIL_BUILD_DESKTOP)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
endif()
# stb (header only): images and fonts for the desktop renderer and the level maps.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
