# code_texts_bench: filling a list view and a combo box with and without TranslateCodeTexts, and
# the heap a translated text keeps. Not a test; run it by hand under Wine
# (wine bin/code_texts_bench.exe). The smoke test only checks that it runs.
add_executable(code_texts_bench ${CMAKE_CURRENT_LIST_DIR}/code_texts_bench.cpp)
target_link_libraries(code_texts_bench PRIVATE vrRTLu_host comctl32)
target_include_directories(code_texts_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_test(NAME code_texts_bench_smoke COMMAND code_texts_bench --smoke WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
