# Texts the host sets from its code (TranslateCodeTexts, 0x2000): one table of cases, built with
# the option, with it and FollowLanguageSwitch + MarkProcessedTexts (0x1000 | 0x0800), and
# without it (nothing may change).
set(VR_CODE_TEXT_VARIANTS on follow off)
set(VR_CODE_TEXT_OPTIONS 0x2000 0x3800 0)
foreach(variant options IN ZIP_LISTS VR_CODE_TEXT_VARIANTS VR_CODE_TEXT_OPTIONS)
  vr_add_ui_test(ui_code_texts_${variant}_test code_texts_test.cpp)
  target_link_libraries(ui_code_texts_${variant}_test PRIVATE comctl32)
  target_compile_definitions(ui_code_texts_${variant}_test PRIVATE CODE_TEXT_OPTIONS=${options})
endforeach()
