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
# Debian's wine runs 32-bit programs in any prefix and 64-bit ones in a 64-bit prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
