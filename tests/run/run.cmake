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

# The walker, loaded into Wine's own programs by the test of them; one test per program, each a
# subcase of the test program (two walks through vrrun and a message file built with vrmsg).
add_library(walker SHARED ${CMAKE_CURRENT_LIST_DIR}/walker.cpp)
set_target_properties(walker PROPERTIES PREFIX "")
add_executable(vrrun_wine_programs_test ${CMAKE_CURRENT_LIST_DIR}/wine_programs_test.cpp
               $<TARGET_OBJECTS:vr_test_platform>)
target_link_libraries(vrrun_wine_programs_test PRIVATE vr_test_support vrRTLu_host vr_extract vr_po_text)
add_dependencies(vrrun_wine_programs_test walker vrrun vrmsg)
foreach(program notepad regedit winecfg wordpad winemine)
  add_test(NAME vrrun_wine_programs_${program} COMMAND vrrun_wine_programs_test --subcase=${program}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endforeach()
# taskmgr in a prefix of its own (own_prefix.sh): no other test's program starts a process
# beside it, and its server's crash fails it by name.
if(VR_ARCH STREQUAL x64)
  set(own_prefix_arch win64)
else()
  set(own_prefix_arch win32)
endif()
add_test(NAME vrrun_wine_programs_taskmgr
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/own_prefix.sh ${own_prefix_arch} ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:vrrun_wine_programs_test> --subcase=taskmgr
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The handover between widths: in the 64-bit build, whose prefix runs both widths, with the
# 32-bit vrrun, library and test program of the 32-bit build beside it (scripts/test.sh builds
# both before it runs a test).
if(VR_ARCH STREQUAL x64)
  get_filename_component(x86_bin ${CMAKE_BINARY_DIR}/../win32/bin ABSOLUTE)
  set(VR_X86_BUILD_BIN ${x86_bin} CACHE PATH "The bin folder of the 32-bit build, for the handover test")
  vr_add_host_test(vrrun_handover_test ${CMAKE_CURRENT_LIST_DIR}/handover_test.cpp)
  target_compile_definitions(vrrun_handover_test PRIVATE VR_X86_BUILD_BIN="${VR_X86_BUILD_BIN}")
  add_dependencies(vrrun_handover_test vrrun run_target)
endif()

# A data-driven wizard (its texts read from a data file) recorded, pseudo-translated, built and
# run translated through vrrun.
add_executable(wizard_target ${CMAKE_CURRENT_LIST_DIR}/wizard_target.cpp)
target_link_libraries(wizard_target PRIVATE shell32 comctl32)
add_test(NAME vrrun_wizard
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wizard.sh ${CMAKE_CURRENT_BINARY_DIR}/vrrun_wizard
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vrrun> $<TARGET_FILE:vrmsg>
                 $<TARGET_FILE:wizard_target> ${CMAKE_CURRENT_LIST_DIR}/wizard_texts.txt)
