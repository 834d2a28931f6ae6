# Translating the user interface: real windows, dialogs and menus under Wine. VrInit acts once per
# process, so each option set gets a program of its own.
set(VR_UI_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(vr_ui_test_support STATIC ${VR_UI_TEST_DIR}/ui_support.cpp)
target_link_libraries(vr_ui_test_support PUBLIC vrRTLu_host vr_test_support)

function(vr_add_ui_test name)
  list(TRANSFORM ARGN PREPEND ${VR_UI_TEST_DIR}/ OUTPUT_VARIABLE sources)
  vr_add_host_test(${name} ${sources} ${VR_UI_TEST_DIR}/ui_resources.rc)
  target_link_libraries(${name} PRIVATE vr_ui_test_support)
  target_include_directories(${name} PRIVATE ${VR_UI_TEST_DIR})
endfunction()

vr_add_ui_test(ui_dialog_test dialog_test.cpp)
vr_add_ui_test(ui_menu_test menu_test.cpp)
vr_add_ui_test(ui_menu_state_test menu_state_test.cpp)
vr_add_ui_test(ui_mark_test mark_test.cpp)
vr_add_ui_test(ui_hook_test hook_test.cpp)
vr_add_ui_test(ui_no_hook_test no_hook_test.cpp)
vr_add_ui_test(ui_wine_programs_test wine_programs_test.cpp)
vr_add_ui_test(ui_before_init_test before_init_test.cpp)
vr_add_ui_test(ui_follow_test follow_test.cpp)
vr_add_ui_test(ui_mirror_test mirror_test.cpp)
# Handle values come round only while one place of the handle table is reused by this program
# alone; the table is shared by every program of the Wine prefix, so the test runs by itself.
vr_add_ui_test(ui_menu_reuse_test menu_reuse_test.cpp)
set_tests_properties(ui_menu_reuse_test PROPERTIES RUN_SERIAL TRUE)

# Threads that look up, load strings and translate dialogs and menus while the main thread
# switches languages a thousand times; run three times, since a fault shows by chance.
foreach(run 1 2 3)
  vr_add_ui_test(ui_switch_stress_test_${run} switch_stress_test.cpp switch_stress.rc)
  set_tests_properties(ui_switch_stress_test_${run} PROPERTIES TIMEOUT 300)
endforeach()

# A child ends with ExitProcess while another of its threads switches languages.
vr_add_ui_test(ui_process_exit_test process_exit_test.cpp)
