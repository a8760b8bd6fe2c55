# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# The compilers and the search roots of Debian's mingw-w64 (posix threads) for 64-bit Windows,
# and nothing else: scripts/build-qt-windows builds Qt with this file alone, and the project's
# own toolchain (mingw-w64-x86_64.cmake) adds what its programs need on top.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZABUKI_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZABUKI_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZABUKI_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZABUKI_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZABUKI_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
