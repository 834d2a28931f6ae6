# The library's frame as a host meets it: exports, resources, both ways of loading it.
vr_add_host_test(exports_test runtime/exports_test.cpp)
vr_add_host_test(export_table_test runtime/export_table_test.cpp)
vr_add_host_test(resource_test runtime/resource_test.cpp)
target_link_libraries(resource_test PRIVATE version gdi32)

# Loads the library itself with LoadLibraryW, so it must not import it: no import library.
# Its code calls LoadStringW through the import slot (FF 15) only when optimised, as the
# redirection test's does.
add_executable(unload_test runtime/unload_test.cpp runtime/unload_strings.rc $<TARGET_OBJECTS:vr_test_platform>)
target_link_libraries(unload_test PRIVATE vr_test_support)
target_compile_options(unload_test PRIVATE -O2 -fno-optimize-sibling-calls)
add_dependencies(unload_test vrRTLu)
add_test(NAME unload_test COMMAND unload_test WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# A thousand cycles of loading, starting, switching and unloading against as many of a trivial
# DLL with the same static run-time. The test loads both itself.
add_library(cycles_baseline SHARED runtime/cycles_baseline.cpp)
set_target_properties(cycles_baseline PROPERTIES PREFIX "")
add_executable(cycles_test runtime/cycles_test.cpp $<TARGET_OBJECTS:vr_test_platform>)
target_link_libraries(cycles_test PRIVATE vr_test_support)
add_dependencies(cycles_test vrRTLu cycles_baseline)
add_test(NAME cycles_test COMMAND cycles_test WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
