# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# Cross-builds for 64-bit Windows with Debian's mingw-w64 (posix threads) and runs the test
# programs under Wine:
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
#         -DZABUKI_GUI=OFF -DZABUKI_BENCH=OFF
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

# The runtime (libstdc++, libgcc, winpthread) linked in, so that an .exe runs on its own.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian installs the 64-bit loader outside PATH.
find_program(ZABUKI_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT ZABUKI_WINE)
  find_program(ZABUKI_WINE NAMES wine64 wine)
endif()
if(ZABUKI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZABUKI_WINE})
endif()
