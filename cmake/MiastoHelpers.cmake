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

# miasto_test(NAME SOURCES ... DEPS ...): one GoogleTest program, its cases discovered by CTest.
include(GoogleTest)
function(miasto_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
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
