# memory_bench: the library's working set, peak, VrInit against a switch, and lookups against
# wcslen, each measured in a fresh host process. Run by hand under Wine.
add_executable(memory_bench ${CMAKE_CURRENT_LIST_DIR}/memory_bench.cpp ${PROJECT_SOURCE_DIR}/src/runtime/catalogue_platform.cpp)
target_include_directories(memory_bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(memory_bench PRIVATE vr_catalogue psapi)
target_link_options(memory_bench PRIVATE -municode)
target_compile_options(memory_bench PRIVATE -O2)
add_dependencies(memory_bench vrRTLu)
