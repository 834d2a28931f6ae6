# key_bench: string keys through the table and by carry-less multiply against the bytewise loop.
# Not a test; run it by hand (wine bin/key_bench.exe, or natively from a build without
# sanitizers). The smoke test only checks that it runs and that all give the same keys. Built natively too (CMakeLists.txt).
add_executable(key_bench ${CMAKE_CURRENT_LIST_DIR}/key_bench.cpp)
target_link_libraries(key_bench PRIVATE vr_catalogue)
target_compile_options(key_bench PRIVATE -O2)
add_test(NAME key_bench_smoke COMMAND key_bench --smoke)
