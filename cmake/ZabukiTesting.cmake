# One line per test executable: zabuki_add_gtest(NAME SOURCES... LIBS lib...)
find_package(GTest REQUIRED)
include(GoogleTest)

set(ZABUKI_TEST_DATA "${PROJECT_SOURCE_DIR}/tests/data")

function(zabuki_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zabuki_settings ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZABUKI_TEST_DATA="${ZABUKI_TEST_DATA}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ZABUKI_TEST_DATA=${ZABUKI_TEST_DATA}")
endfunction()
