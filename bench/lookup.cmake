# lookup_bench: lookups, hits and misses at four text lengths, reading every answer; under Wine
# against wcslen, natively against glibc's dgettext. Not a test; run it by hand (wine
# bin/lookup_bench.exe [other/vrRTLu.dll], or natively from a build without sanitizers). The
# smoke test only checks that it runs and that every answer is right. Built natively too
# (CMakeLists.txt).
add_executable(lookup_bench ${CMAKE_CURRENT_LIST_DIR}/lookup_bench.cpp)
target_link_libraries(lookup_bench PRIVATE vr_catalogue)
target_compile_options(lookup_bench PRIVATE -O2)
if(WIN32)
  target_sources(lookup_bench PRIVATE ${PROJECT_SOURCE_DIR}/src/runtime/catalogue_platform.cpp)
  add_dependencies(lookup_bench vrRTLu)
  add_test(NAME lookup_bench_smoke COMMAND lookup_bench --smoke WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
else()
  add_test(NAME lookup_bench_smoke COMMAND lookup_bench --smoke)
endif()
