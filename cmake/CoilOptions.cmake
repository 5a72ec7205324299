# Compiler settings shared by every target of the project.
add_library(coil_options INTERFACE)
target_compile_options(coil_options INTERFACE -Wall -Wextra -Wpedantic)
if(COIL_WARNINGS_AS_ERRORS)
  target_compile_options(coil_options INTERFACE -Werror)
endif()
if(COIL_SANITIZE)
  target_compile_options(coil_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(coil_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds a GoogleTest executable and registers its cases with CTest. ENVIRONMENT adds one
# VAR=value setting for its cases.
function(coil_add_test name)
  cmake_parse_arguments(ARG "" "ENVIRONMENT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main coil_options)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE COIL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                             COIL_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  # Tests that reach the player's data directory without choosing their own land in the
  # build tree, never in the developer's real saves.
  # The extra setting goes in as a modification: a second entry in ENVIRONMENT would be split
  # off as a property of its own on the way through test discovery.
  set(extra_properties)
  if(ARG_ENVIRONMENT)
    string(FIND "${ARG_ENVIRONMENT}" "=" split)
    string(SUBSTRING "${ARG_ENVIRONMENT}" 0 ${split} variable)
    math(EXPR valueStart "${split} + 1")
    string(SUBSTRING "${ARG_ENVIRONMENT}" ${valueStart} -1 value)
    set(extra_properties ENVIRONMENT_MODIFICATION "${variable}=set:${value}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home" ${extra_properties})
endfunction()

# Adds a Google Benchmark program.
function(coil_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark coil_options)
  target_compile_definitions(${name} PRIVATE COIL_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
endfunction()
