# The chunked reader against the whole-file reader under Wine, through the platform's own UTF-8
# decoder, on generated files and the message file the PO tests expect.
add_executable(differential_test catalogue/differential_test.cpp catalogue/reference/reference_reader.cpp
               $<TARGET_OBJECTS:vr_test_platform>)
target_include_directories(differential_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/catalogue)
target_link_libraries(differential_test PRIVATE vr_test_main vr_catalogue)
add_test(NAME differential_test COMMAND differential_test)
set_tests_properties(differential_test PROPERTIES ENVIRONMENT VR_CORPUS=${PROJECT_SOURCE_DIR}/tests/tools/data)
