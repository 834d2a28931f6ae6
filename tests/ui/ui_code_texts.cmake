# Texts the host sets from its code (TranslateCodeTexts, 0x2000): one table of cases, built with
# the option, with it and FollowLanguageSwitch + MarkProcessedTexts (0x1000 | 0x0800), with it and
# FollowLanguageSwitch alone (texts shown as given, which MarkProcessedTexts marks), and without
# it (nothing may change).
set(VR_CODE_TEXT_VARIANTS on follow follow_unmarked off)
set(VR_CODE_TEXT_OPTIONS 0x2000 0x3800 0x3000 0)
foreach(variant options IN ZIP_LISTS VR_CODE_TEXT_VARIANTS VR_CODE_TEXT_OPTIONS)
  vr_add_ui_test(ui_code_texts_${variant}_test code_texts_test.cpp)
  target_link_libraries(ui_code_texts_${variant}_test PRIVATE comctl32 comdlg32)
  target_compile_definitions(ui_code_texts_${variant}_test PRIVATE CODE_TEXT_OPTIONS=${options})
endforeach()

# A DLL of the program that delay-loads USER32 (GNU dlltool's delay-import library, bound by the
# run-time's __delayLoadHelper2): its message boxes go through a slot not bound at VrInit. Only
# for x64: the x86 delay-import library that dlltool writes jumps to address 0 at its first call.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/user32_delayed.def "LIBRARY user32.dll\nEXPORTS\nMessageBoxW\n")
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/libuser32_delayed.a
    COMMAND ${CMAKE_DLLTOOL} -d ${CMAKE_CURRENT_BINARY_DIR}/user32_delayed.def
            -y ${CMAKE_CURRENT_BINARY_DIR}/libuser32_delayed.a
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/user32_delayed.def)
  add_custom_target(user32_delayed_library DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/libuser32_delayed.a)
  add_library(delayed_user32 SHARED ${VR_UI_TEST_DIR}/delayed_user32.c)
  add_dependencies(delayed_user32 user32_delayed_library)
  set_target_properties(delayed_user32 PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  target_link_libraries(delayed_user32 PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/libuser32_delayed.a)
  # Its boxes: translated with the code-text tests, read from the right with the mirror test.
  list(TRANSFORM VR_CODE_TEXT_VARIANTS REPLACE "(.+)" "ui_code_texts_\\1_test" OUTPUT_VARIABLE box_tests)
  foreach(target IN LISTS box_tests ITEMS ui_mirror_test)
    target_link_libraries(${target} PRIVATE delayed_user32)
    target_compile_definitions(${target} PRIVATE DELAYED_USER32=1)
  endforeach()
endif()
