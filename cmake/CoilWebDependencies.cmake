# Dependencies of the WebAssembly build (emcmake). SDL2, Bullet and Dear ImGui come prebuilt for
# wasm from scripts/web-deps.sh (COIL_WEB_DEPS names its prefix); the header-only libraries are
# the host's Debian headers, reached through a folder that holds only them, so the host's C
# library headers never mix with emscripten's. The targets carry the same names as the
# desktop's, so the libraries' CMake files need no branches.
if(NOT COIL_WEB_DEPS OR NOT EXISTS "${COIL_WEB_DEPS}/.complete")
  message(FATAL_ERROR "COIL_WEB_DEPS must name the prefix that scripts/web-deps.sh built (got '${COIL_WEB_DEPS}')")
endif()

set(COIL_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${COIL_HOST_HEADERS})
foreach(dir nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${COIL_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

function(coil_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
                                           INTERFACE_COMPILE_OPTIONS "${ARG_OPTIONS}")
endfunction()

coil_web_library(nlohmann_json::nlohmann_json INCLUDES ${COIL_HOST_HEADERS})
coil_web_library(CLI11::CLI11 INCLUDES ${COIL_HOST_HEADERS})
coil_web_library(PkgConfig::STB INCLUDES ${COIL_HOST_HEADERS}/stb)
set(STB_INCLUDE_DIRS ${COIL_HOST_HEADERS}/stb)
coil_web_library(PkgConfig::BULLET INCLUDES ${COIL_WEB_DEPS}/include/bullet
                 LIBS "${COIL_WEB_DEPS}/lib/libBulletCollision.a;${COIL_WEB_DEPS}/lib/libLinearMath.a")
coil_web_library(PkgConfig::SDL2 INCLUDES ${COIL_WEB_DEPS}/include/SDL2 LIBS ${COIL_WEB_DEPS}/lib/libSDL2.a)
coil_web_library(PkgConfig::IMGUI INCLUDES ${COIL_WEB_DEPS}/include/imgui LIBS ${COIL_WEB_DEPS}/lib/libimgui.a)
# WebGL2 comes with emscripten's GLES3 headers; there is nothing to load.
coil_web_library(PkgConfig::GLEW)

# What emscripten's C++ library lacks of C++20 (cmake/web-backfill).
set(COIL_WEB_BACKFILL ${PROJECT_SOURCE_DIR}/cmake/web-backfill)
add_compile_options(-isystem ${COIL_WEB_BACKFILL} "SHELL:-include ${COIL_WEB_BACKFILL}/LibraryBackfill.h"
                    -Wno-deprecated-experimental-coroutine)
# The engine catches what a component's callback throws and goes on with the frame; WebAssembly's
# own exceptions keep that cheap where nothing is thrown.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
