# follow_bench: a language switch with 200 controls and 300 menu items open, with and without
# FollowLanguageSwitch, and the bytes remembered per text. Not a test; run it by hand under Wine
# (wine bin/follow_bench.exe). The smoke test only checks that it runs.
add_executable(follow_bench ${CMAKE_CURRENT_LIST_DIR}/follow_bench.cpp)
target_link_libraries(follow_bench PRIVATE vrRTLu_host)
target_include_directories(follow_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_test(NAME follow_bench_smoke COMMAND follow_bench --smoke WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
