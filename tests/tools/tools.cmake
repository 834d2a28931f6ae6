# vrmsg's tests that the Windows build of the tool passes under Wine as the native one passes
# them natively (tests/tools/CMakeLists.txt), and the chain through the library to a host.
if(WIN32)
  set(VR_TOOLS_TESTS ${PROJECT_SOURCE_DIR}/tests/tools)
  add_executable(po_tests_win32 ${VR_TOOLS_TESTS}/po_test.cpp)
  target_link_libraries(po_tests_win32 PRIVATE vr_po vr_test_main)
  add_test(NAME po_tests_win32 COMMAND po_tests_win32)
  add_test(NAME vrmsg_commands_win32
           COMMAND bash ${VR_TOOLS_TESTS}/scripts/vrmsg_commands.sh ${VR_TOOLS_TESTS}/data
                   ${CMAKE_CURRENT_BINARY_DIR}/vrmsg_commands ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vrmsg>)
  add_test(NAME vrmsg_build_end_to_end_win32
           COMMAND ${CMAKE_COMMAND} "-DVRMSG=${CMAKE_CROSSCOMPILING_EMULATOR};$<TARGET_FILE:vrmsg>"
                   -DDATA=${VR_TOOLS_TESTS}/data -DOUT=${CMAKE_CURRENT_BINARY_DIR}/vrmsg_e2e
                   -P ${VR_TOOLS_TESTS}/scripts/build_end_to_end.cmake)
  add_executable(chain_host ${VR_TOOLS_TESTS}/chain_host.cpp)
  target_link_libraries(chain_host PRIVATE vrRTLu_host)
  add_test(NAME vrmsg_chain_end_to_end
           COMMAND bash ${VR_TOOLS_TESTS}/scripts/chain_end_to_end.sh ${VR_TOOLS_TESTS}/data
                   ${CMAKE_CURRENT_BINARY_DIR}/vrmsg_chain ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vrmsg>
                   $<TARGET_FILE:chain_host>
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_test(NAME vrmsg_line_numbers
           COMMAND bash ${VR_TOOLS_TESTS}/scripts/line_numbers.sh ${CMAKE_CURRENT_BINARY_DIR}/vrmsg_lines
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vrmsg> $<TARGET_FILE:chain_host>
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # The pseudo-translation's replacement letters, each drawn by the dialog font.
  add_executable(pseudo_glyph_test ${VR_TOOLS_TESTS}/pseudo_glyph_test.cpp)
  target_link_libraries(pseudo_glyph_test PRIVATE vr_catalogue vr_test_main gdi32)
  add_test(NAME pseudo_glyph_test COMMAND pseudo_glyph_test)
  # VrGetPluralStr against ngettext on the system's Russian, Polish, Arabic and Czech catalogues.
  add_executable(plural_host ${VR_TOOLS_TESTS}/plural_host.cpp)
  target_link_libraries(plural_host PRIVATE vrRTLu_host)
  add_test(NAME plural_oracle
           COMMAND bash ${VR_TOOLS_TESTS}/scripts/plural_oracle.sh ${CMAKE_CURRENT_BINARY_DIR}/plural_oracle
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vrmsg> $<TARGET_FILE:plural_host>
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
if(WIN32)
  # A MENUEX template as GNU windres writes it, in a program of its own; extract on it, with the
  # system texts.
  add_executable(menuex_fixture ${VR_TOOLS_TESTS}/menuex_fixture.c ${VR_TOOLS_TESTS}/data/menuex_windres.rc)
  add_test(NAME vrmsg_extract_menuex_win32
           COMMAND bash ${VR_TOOLS_TESTS}/scripts/menuex_windres.sh ${CMAKE_CURRENT_BINARY_DIR}/vrmsg_menuex
                   $<TARGET_FILE:menuex_fixture> ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vrmsg>)
  # vrmsg extract and pseudo on the sample host and on Wine's own programs.
  add_test(NAME vrmsg_extract_win32
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/scripts/extract_commands.sh
                   ${CMAKE_CURRENT_BINARY_DIR}/vrmsg_extract $<TARGET_FILE:vrsample> ${CMAKE_CROSSCOMPILING_EMULATOR}
                   $<TARGET_FILE:vrmsg>)
endif()
