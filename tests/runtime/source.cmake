# The message-file source and the stored language, seen from real host processes: source_host
# is a scripted host carrying VERBARIUM resources; the tests drive it one process per scenario.
add_executable(source_host ${CMAKE_CURRENT_LIST_DIR}/source/source_host.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/source/source_host.rc)
target_include_directories(source_host PRIVATE ${PROJECT_SOURCE_DIR}/include ${CMAKE_CURRENT_LIST_DIR}/source
                           ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(source_host PRIVATE shell32)
# Its string loading calls LoadStringW through the import slot (FF 15) only when optimised.
target_compile_options(source_host PRIVATE -O2 -fno-optimize-sibling-calls)
add_dependencies(source_host vrRTLu)

add_library(vr_host_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/source/host_driver.cpp)
target_link_libraries(vr_host_driver PUBLIC vr_test_support vrRTLu_host)
add_dependencies(vr_host_driver source_host)

vr_add_host_test(source_test ${CMAKE_CURRENT_LIST_DIR}/source_test.cpp)
target_link_libraries(source_test PRIVATE vr_host_driver)

# What the library tells a developer, gathered by running source_host under the debug API.
vr_add_host_test(diagnostics_test ${CMAKE_CURRENT_LIST_DIR}/diagnostics_test.cpp)
target_link_libraries(diagnostics_test PRIVATE vr_host_driver)
