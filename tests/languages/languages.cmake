# The language list, names and selection, each scenario in a source_host process of its own.
vr_add_host_test(languages_test ${CMAKE_CURRENT_LIST_DIR}/languages_test.cpp)
target_link_libraries(languages_test PRIVATE vr_host_driver)
