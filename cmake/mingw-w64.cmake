# Cross-building the Windows program and its tests with Debian's mingw-w64 (the
# -posix compilers: std::thread and std::mutex need them). The windows presets use it;
# by hand: cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# Test programs run under Wine (ctest uses it as the emulator).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KELMORA_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KELMORA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELMORA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KELMORA_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELMORA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe that needs no DLL beyond Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(KELMORA_WINE NAMES wine wine64)
if(KELMORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KELMORA_WINE})
endif()
