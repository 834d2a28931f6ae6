# load_bench: one message-file load against reading and converting the file. Not a test; run
# it by hand under Wine (wine bin/load_bench.exe). The smoke test only checks that it runs.
add_executable(load_bench load_bench.cpp ${PROJECT_SOURCE_DIR}/src/runtime/catalogue_platform.cpp)
target_link_libraries(load_bench PRIVATE vr_catalogue)
target_include_directories(load_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(load_bench PRIVATE -O2)
add_test(NAME load_bench_smoke COMMAND load_bench --smoke WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
