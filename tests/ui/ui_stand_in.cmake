# The subclass that stands in for the translation hook (TranslateCodeTexts, 0x2000): one table of
# cases run with the hook (WholeProgram | FollowLanguageSwitch, 0x5000) and with the subclass in
# its stead (0x7000), which must show the same.
set(VR_STAND_IN_VARIANTS hook subclass)
set(VR_STAND_IN_OPTIONS 0x5000 0x7000)
foreach(variant options IN ZIP_LISTS VR_STAND_IN_VARIANTS VR_STAND_IN_OPTIONS)
  vr_add_ui_test(ui_stand_in_${variant}_test stand_in_test.cpp)
  target_compile_definitions(ui_stand_in_${variant}_test PRIVATE STAND_IN_OPTIONS=${options})
endforeach()
