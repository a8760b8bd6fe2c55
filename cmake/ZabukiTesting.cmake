# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# One line per test executable:
#   zabuki_add_test(NAME SOURCES file... [LIBS lib...] [QT] [QTEST] [OWN_MAIN] [TIMEOUT seconds])
# A GoogleTest executable becomes one ctest test per case (OWN_MAIN: its sources bring main());
# QTEST marks a Qt Test executable, one ctest test named <folder>.NAME. QT and QTEST tests run on
# the offscreen platform with a HOME of their own. Every test finds the fixtures through
# ZABUKI_TEST_DATA, both a define and a variable of its environment.
# A cross-build has no GoogleTest for its target: build it from Debian's sources.
if(CMAKE_CROSSCOMPILING)
  set(ZABUKI_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for the target")
endif()
if(ZABUKI_GTEST_SOURCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZABUKI_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

set(ZABUKI_TEST_DATA "${PROJECT_SOURCE_DIR}/tests/data")

function(zabuki_add_test name)
  cmake_parse_arguments(ARG "QT;QTEST;OWN_MAIN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zabuki_settings zabuki_test_support ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ZABUKI_TEST_DATA="${ZABUKI_TEST_DATA}")
  zabuki_include_root(${name})

  set(env "ZABUKI_TEST_DATA=${ZABUKI_TEST_DATA}")
  if(ARG_QT OR ARG_QTEST)
    target_link_libraries(${name} PRIVATE zabuki_qt_settings)
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
    if(WIN32)
      # Windows reads neither HOME nor XDG folders: the test gets a profile and a temporary
      # folder of its own, and finds Qt's DLLs, which no system folder holds there.
      file(MAKE_DIRECTORY ${home}/temp)
      list(APPEND env QT_QPA_PLATFORM=offscreen USERPROFILE=${home} TEMP=${home}/temp
           TMP=${home}/temp LOCALAPPDATA=${home}/appdata)
      if(NOT CMAKE_CROSSCOMPILING AND QT6_INSTALL_PREFIX)
        list(PREPEND env --modify PATH=path_list_prepend:${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
      endif()
    else()
      file(MAKE_DIRECTORY ${home}/runtime)
      file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
      list(APPEND env QT_QPA_PLATFORM=offscreen HOME=${home} XDG_RUNTIME_DIR=${home}/runtime
           XDG_STATE_HOME=${home}/state)
    endif()
  endif()
  # The environment goes on the command line: ctest's ENVIRONMENT property loses all but the
  # first variable on its way through gtest_discover_tests, and so the test list is read in the
  # same environment as the tests run.
  set(launcher ${CMAKE_COMMAND} -E env ${env} ${CMAKE_CROSSCOMPILING_EMULATOR})
  set(properties)
  if(ARG_TIMEOUT)
    set(properties TIMEOUT ${ARG_TIMEOUT})
  endif()

  if(ARG_QTEST)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test zabuki_test_failure_qtest)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    add_test(NAME ${folder}.${name} COMMAND ${launcher} $<TARGET_FILE:${name}>)
    if(properties)
      set_tests_properties(${folder}.${name} PROPERTIES ${properties})
    endif()
    return()
  endif()

  target_link_libraries(${name} PRIVATE GTest::gtest zabuki_test_failure_gtest)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# A tool the tests run. Required on Linux; a Windows build may lack it (poppler's tools, say), and
# the tests that need it are then not built (the variable is false).
function(zabuki_find_test_tool var name)
  if(WIN32)
    find_program(${var} ${name})
    if(NOT ${var})
      message(STATUS "${name} not found: the tests that read PDF files back are not built")
    endif()
  else()
    find_program(${var} ${name} REQUIRED)
  endif()
endfunction()
