# VrSetupDlg over 200 controls against a bare read-and-set-back walk. Run by hand under Wine.
add_executable(dialog_bench ${CMAKE_CURRENT_LIST_DIR}/dialog_bench.cpp)
target_link_libraries(dialog_bench PRIVATE vrRTLu_host)
