# The memory vrmsg build needs for a very long translation (native builds; it starts vrmsg as a
# child process and reads its peak resident size).
if(NOT WIN32)
  add_executable(vrmsg_memory_bench ${CMAKE_CURRENT_LIST_DIR}/vrmsg_memory_bench.cpp)
endif()
