# miasto_library(NAME DIR [DEPS ...]): a static library of every .cpp in DIR (recursively).
function(miasto_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# How the tests' own sources compile. In an optimised tree the game's libraries keep their -O2;
# the test files themselves build unoptimised, which compiles them about twice as fast (the work
# a test does runs in the libraries) and spares them GCC's optimiser-driven false alarms about
# inlined standard strings. In the sanitizer tree they carry line tables only (what a
# sanitizer's report needs), not full debug information: the libraries keep theirs, so the game
# stays debuggable.
function(miasto_test_compile_flags target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>)
  if(MIASTO_SANITIZE)
    target_compile_options(${target} PRIVATE -g1)
  endif()
endfunction()

# One precompiled header of GoogleTest, JSON and the standard library, built once and shared by
# every test program (each test file spends a third of its time parsing these otherwise).
# Developers using ccache: it caches precompiled-header builds only with
# CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime.
option(MIASTO_TEST_PCH "Share one precompiled header across the test programs" ON)
function(miasto_test_pch name)
  if(NOT MIASTO_TEST_PCH OR MIASTO_TSAN)
    return()
  endif()
  if(NOT TARGET miasto_test_pch)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/miasto_test_pch.cpp" CONTENT "// the tests' shared precompiled header\n")
    add_library(miasto_test_pch STATIC "${PROJECT_BINARY_DIR}/miasto_test_pch.cpp")
    target_link_libraries(miasto_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
    miasto_test_compile_flags(miasto_test_pch)
    target_precompile_headers(miasto_test_pch PRIVATE
      <gmock/gmock.h> <gtest/gtest.h> <nlohmann/json.hpp>
      <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <filesystem> <fstream> <functional> <map>
      <memory> <optional> <random> <set> <sstream> <string> <string_view> <unordered_map> <vector>)
  endif()
  target_precompile_headers(${name} REUSE_FROM miasto_test_pch)
endfunction()

# Each test program's files compile as one file: the game's headers and the test library's
# templates are then compiled once per program, not once per file, which halves the time the
# test files take. The files of one program then share one anonymous namespace: two helpers of
# the same name in two files of a program clash (rename one, or list the program below).
option(MIASTO_TEST_UNITY "Compile each test program's files together" ON)
set(MIASTO_TEST_UNITY_BATCH 0 CACHE STRING "Test files per unity file (0: all of a program's)")
# Programs whose files define helpers of the same names, compiled file by file.
set(MIASTO_TEST_NO_UNITY ai_tests engine_tests nav_tests render_tests profile_tests vehicles_tests
    vehicles_wheeled_tests world_tests)

# miasto_test(NAME SOURCES ... DEPS ...): one GoogleTest program, its cases discovered by CTest.
include(GoogleTest)
function(miasto_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  miasto_test_compile_flags(${name})
  miasto_test_pch(${name})
  if(MIASTO_TEST_UNITY AND NOT name IN_LIST MIASTO_TEST_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MIASTO_TEST_UNITY_BATCH})
    # GCC takes the included test files for headers and warns of their anonymous-namespace
    # fixtures as it would in a header; in a test file that is what they are meant to be.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # GCC's null-dereference analysis runs on the optimised code, where GoogleTest's own assertion
  # helpers and every "find it, then reach into it" line of a test look like possible null
  # dereferences; a test that reaches through a missing object fails (and the sanitizer build
  # names it) anyway.
  target_compile_options(${name} PRIVATE -Wno-null-dereference)
  target_compile_definitions(${name} PRIVATE
    MIASTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MIASTO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests")
  # Parameterised cases are named by their index, not by their bytes, so names are the same in
  # every build.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()
