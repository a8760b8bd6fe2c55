# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# Cross-builds for 64-bit Windows with Debian's mingw-w64 (posix threads) and runs the test
# programs under Wine:
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
#         -DZABUKI_GUI=OFF -DZABUKI_BENCH=OFF
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-base.cmake)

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
