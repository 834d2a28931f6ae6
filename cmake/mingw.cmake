# What both cross builds for Windows share, for the mingw-w64 target triple in VR_MINGW_TRIPLE,
# set by mingw-i686.cmake or mingw-x86_64.cmake. The -posix compilers have std::thread and
# std::mutex, which doctest needs; with -static nothing beyond the Windows system DLLs is imported.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${VR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VR_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs run under Wine's loader of their own width. Debian's `wine` always starts the 32-bit
# loader, which cannot load a 64-bit program itself: it runs start.exe instead, whose
# ShellExecuteEx starts the program as a second process, and when that second start fails all
# that shows is "ShellExecuteEx failed: Internal error". wine64 (in /usr/lib/wine on Debian, not
# on PATH) loads a 64-bit program in the process it starts.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL x86_64)
  find_program(VR_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine /usr/local/lib/wine NO_CACHE)
  if(VR_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VR_WINE64})
  endif()
endif()
