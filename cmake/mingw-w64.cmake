# Cross-building for 64-bit Windows with Debian's mingw-w64, its posix flavour (std::thread and
# std::mutex come from winpthreads). PORSSIPELI_WINDOWS_PREFIX is where the dependencies built
# from source (tools/windows/build-deps.sh) are installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_AR ${mingw}-gcc-ar-posix)
set(CMAKE_RANLIB ${mingw}-gcc-ranlib-posix)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
if(PORSSIPELI_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${PORSSIPELI_WINDOWS_PREFIX})
  list(PREPEND CMAKE_PREFIX_PATH ${PORSSIPELI_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The build's own tools (the font table's generator) run under wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
