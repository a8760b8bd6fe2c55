# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# Windows resources of an executable: the icon, version information and the application
# manifest (packaging/windows/).
#   zabuki_windows_resources(TARGET "description")
function(zabuki_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(ZABUKI_RC_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(ZABUKI_RC_NAME ${target})
  set(ZABUKI_RC_FILE ${target}.exe)
  set(ZABUKI_RC_DESCRIPTION "${description}")
  set(ZABUKI_RC_MINOR ${PROJECT_VERSION_MINOR})
  if(NOT ZABUKI_RC_MINOR)
    set(ZABUKI_RC_MINOR 0)
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${ZABUKI_RC_DIR}/zabuki.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(MSVC)
    # The linker merges it with its own; it must not add a second execution level.
    target_sources(${target} PRIVATE ${ZABUKI_RC_DIR}/zabuki.manifest)
    target_link_options(${target} PRIVATE /MANIFESTUAC:NO)
  else()
    set_property(SOURCE ${rc} APPEND PROPERTY COMPILE_DEFINITIONS ZABUKI_RC_MANIFEST)
  endif()
endfunction()

if(WIN32)
  enable_language(RC)
endif()
