# vrrun_bench: the time to the first window of Wine's programs through vrrun against started
# directly. Not a test; run it by hand under Wine (wine bin/vrrun_bench.exe). The smoke test
# only checks that it runs.
add_executable(vrrun_bench ${CMAKE_CURRENT_LIST_DIR}/vrrun_bench.cpp)
add_dependencies(vrrun_bench vrrun vrRTLu)
add_test(NAME vrrun_bench_smoke COMMAND vrrun_bench --smoke WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
