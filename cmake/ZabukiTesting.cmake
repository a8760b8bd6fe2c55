# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# One line per test executable:
#   zabuki_add_test(NAME SOURCES file... [LIBS lib...] [QT] [QTEST] [OWN_MAIN] [TIMEOUT seconds]
#                   [WINDOWS_PLATFORM windows|offscreen] [ACTIVE_WINDOW])
# A GoogleTest executable becomes one ctest test per case (OWN_MAIN: its sources bring main());
# QTEST marks a Qt Test executable, one ctest test named <folder>.NAME. QT and QTEST tests run on
# the offscreen platform with a HOME of their own; on Windows on WINDOWS_PLATFORM (default
# offscreen, which knows no fonts there), `windows` for Qt's Windows platform. ACTIVE_WINDOW: the
# test needs its window to be the desktop's active one, so on Windows such tests take turns.
# Every test finds the fixtures through ZABUKI_TEST_DATA, both a define and a variable of its
# environment.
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

# A Windows build whose tests run here under Wine: the programs find Qt's DLLs, and the
# compiler's runtime that scripts/build-qt-windows puts beside them, through WINEPATH, at build
# time (GoogleTest's discovery) as when the tests run. One folder: WINEPATH separates folders
# with the ';' that CMake's lists split at.
# Wine keeps the system's PATH and QT_ variables for itself and gives a Windows program its
# WINE… ones under their own names (WINEPATH the PATH, WINEQT_… the QT_…).
set(ZABUKI_WINE_ENV)
set(ZABUKI_WINE_PREFIX)
if(WIN32 AND CMAKE_CROSSCOMPILING AND ZABUKI_GUI)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
  set(ZABUKI_WINE_ENV "WINEPATH=Z:${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
  set(ZABUKI_WINE_PREFIX WINE)
endif()

function(zabuki_add_test name)
  cmake_parse_arguments(ARG "QT;QTEST;OWN_MAIN;ACTIVE_WINDOW" "TIMEOUT;WINDOWS_PLATFORM"
                        "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_WINDOWS_PLATFORM)
    set(ARG_WINDOWS_PLATFORM offscreen)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zabuki_settings zabuki_test_support ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ZABUKI_TEST_DATA="${ZABUKI_TEST_DATA}")
  zabuki_include_root(${name})

  set(env "ZABUKI_TEST_DATA=${ZABUKI_TEST_DATA}" ${ZABUKI_WINE_ENV})
  if(ARG_QT OR ARG_QTEST)
    target_link_libraries(${name} PRIVATE zabuki_qt_settings)
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
    if(WIN32)
      # Windows reads neither HOME nor XDG folders: the test gets a profile and a temporary
      # folder of its own (Wine keeps those of its prefix), and finds Qt's DLLs, which no system
      # folder holds there. Qt's messages and Qt Test's log go to the output even where no
      # console is attached (a pipe to ctest), not to the debugger's output.
      file(MAKE_DIRECTORY ${home}/temp)
      set(w ${ZABUKI_WINE_PREFIX})
      list(APPEND env ${w}QT_QPA_PLATFORM=${ARG_WINDOWS_PLATFORM} ${w}QT_FORCE_STDERR_LOGGING=1
           USERPROFILE=${home} TEMP=${home}/temp TMP=${home}/temp LOCALAPPDATA=${home}/appdata)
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
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(WIN32 AND ARG_ACTIVE_WINDOW)
    list(APPEND properties RESOURCE_LOCK zabuki_active_window)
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
# the tests that need it are then not built (the variable is false), or skip with the reason in
# ZABUKI_NO_PDF_TOOLS. A Windows build tested under Wine takes none of this system's programs: a
# Windows program there starts a Linux one but cannot wait for it to end.
set(ZABUKI_NO_PDF_TOOLS "")
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(ZABUKI_NO_PDF_TOOLS "poppler's tools are Linux programs, which a Windows program under Wine starts but cannot wait for: the PDF is not read back")
endif()
function(zabuki_find_test_tool var name)
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(${var} "" PARENT_SCOPE)
    message(STATUS "${name}: ${ZABUKI_NO_PDF_TOOLS}")
  elseif(WIN32)
    find_program(${var} ${name})
    if(NOT ${var})
      message(STATUS "${name} not found: the tests that read PDF files back are not built")
    endif()
  else()
    find_program(${var} ${name} REQUIRED)
  endif()
endfunction()
