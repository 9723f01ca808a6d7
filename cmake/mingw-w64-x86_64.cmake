# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which std::thread and
# std::mutex need), used for Qt's own build and for Hytrace's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HYTRACE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HYTRACE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HYTRACE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HYTRACE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HYTRACE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Tests run the built programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
