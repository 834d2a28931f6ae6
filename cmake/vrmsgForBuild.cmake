# vrmsg built for the build machine (Linux x86-64), in a project of its own: the SDK ships it as
# bin/linux-x86_64/vrmsg, so that a project cross-compiled on Linux builds its message files
# without running a Windows program, and the sample host builds its own with it. libstdc++ and
# libgcc go in statically: the program needs only glibc.
#   VR_VRMSG_FOR_BUILD  the program;  vrmsg_for_build  the target that makes it.
include(ExternalProject)
find_program(VR_BUILD_CC NAMES clang-14 clang cc gcc REQUIRED)
find_program(VR_BUILD_CXX NAMES clang++-14 clang++ c++ g++ REQUIRED)
set(VR_VRMSG_FOR_BUILD ${CMAKE_BINARY_DIR}/vrmsg-for-build/tools/vrmsg)
ExternalProject_Add(vrmsg_for_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/vrmsg-for-build
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVR_SANITIZE=OFF -DCMAKE_C_COMPILER=${VR_BUILD_CC}
             -DCMAKE_CXX_COMPILER=${VR_BUILD_CXX} "-DCMAKE_EXE_LINKER_FLAGS=-static-libstdc++ -static-libgcc -s"
             -G ${CMAKE_GENERATOR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target vrmsg
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${VR_VRMSG_FOR_BUILD})
