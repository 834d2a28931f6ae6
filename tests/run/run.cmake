# vrrun: a program that does not import the library, started through vrrun and read from outside.
add_executable(run_target ${CMAKE_CURRENT_LIST_DIR}/run_target.cpp ${CMAKE_CURRENT_LIST_DIR}/run_target.rc)
target_link_libraries(run_target PRIVATE shell32 comctl32)
add_library(run_plugin SHARED ${CMAKE_CURRENT_LIST_DIR}/run_plugin.cpp)
set_target_properties(run_plugin PROPERTIES PREFIX "")
vr_add_host_test(vrrun_test ${CMAKE_CURRENT_LIST_DIR}/vrrun_test.cpp)
add_dependencies(vrrun_test run_target run_plugin vrrun)
add_test(NAME vrrun_record
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/record.sh ${CMAKE_CURRENT_BINARY_DIR}/vrrun_record
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vrrun> $<TARGET_FILE:run_target>)

# The walker, loaded into Wine's own programs by the test of them.
add_library(walker SHARED ${CMAKE_CURRENT_LIST_DIR}/walker.cpp)
set_target_properties(walker PROPERTIES PREFIX "")
vr_add_host_test(vrrun_wine_programs_test ${CMAKE_CURRENT_LIST_DIR}/wine_programs_test.cpp)
target_link_libraries(vrrun_wine_programs_test PRIVATE vr_extract)
add_dependencies(vrrun_wine_programs_test walker vrrun)
