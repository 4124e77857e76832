# Cross-builds the 64-bit Windows program with Debian's mingw-w64 (the posix thread variant, whose
# libstdc++ has std::thread and friends). KVX_WINDOWS_PREFIX holds the libraries built for Windows
# (Brotli, GoogleTest) and is searched instead of the build machine's own folders.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KVX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KVX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KVX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KVX_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KVX_MINGW})
if(KVX_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${KVX_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The variables above reach try_compile projects only when passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KVX_WINDOWS_PREFIX)

# Tests and discovery run the Windows programs under wine, in a prefix of the build's own.
if(KVX_WINE_RUNNER)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${KVX_WINE_RUNNER}")
endif()
