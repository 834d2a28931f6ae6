# vrrun_bench: the time to the first window of Wine's programs through vrrun against started
# directly, and the target with their message files' load. Not a test; run it by hand under Wine
# (wine bin/vrrun_bench.exe). The smoke test only checks that it runs.
add_executable(vrrun_bench ${CMAKE_CURRENT_LIST_DIR}/vrrun_bench.cpp ${PROJECT_SOURCE_DIR}/src/runtime/catalogue_platform.cpp)
target_link_libraries(vrrun_bench PRIVATE vr_catalogue vr_extract)
add_dependencies(vrrun_bench vrrun vrRTLu)
add_test(NAME vrrun_bench_smoke COMMAND vrrun_bench --smoke WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
