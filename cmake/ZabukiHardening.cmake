# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# The hardening a distribution expects of its programs, on every target through zabuki_settings:
# a canary in every function that holds an array, probed stack growth, guarded indirect jumps
# and returns, fortified C library calls in the optimised builds, position-independent
# executables, and relocations resolved at start and made read-only. On Windows the image is
# relocatable at a high address and its data not executable. A sanitizer build leaves the fortified calls out: the sanitizers check the same
# calls themselves and do not see through the fortified ones.
option(ZABUKI_HARDENING "Build with the compiler's and the linker's hardening" ON)
if(NOT ZABUKI_HARDENING)
  return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

if(MSVC)
  target_link_options(zabuki_settings INTERFACE /DYNAMICBASE /NXCOMPAT /HIGHENTROPYVA)
  return()
endif()

if(WIN32)
  # MinGW's stack canary and fortified calls would need libssp beside the programs.
  target_link_options(zabuki_settings INTERFACE
    -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
  return()
endif()

target_compile_options(zabuki_settings INTERFACE -fstack-protector-strong -fstack-clash-protection)
# Control-flow protection where the processor has it (x86: indirect branch tracking and a
# shadow stack).
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fcf-protection ZABUKI_HAVE_CF_PROTECTION)
if(ZABUKI_HAVE_CF_PROTECTION)
  target_compile_options(zabuki_settings INTERFACE -fcf-protection)
endif()
if(NOT ZABUKI_SANITIZE)
  # Fortified calls need the optimiser; a build type of its own may already name a level.
  target_compile_options(zabuki_settings INTERFACE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
if(NOT APPLE)
  target_link_options(zabuki_settings INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
