# vrmsg preview on a fixture whose German texts do not fit, against an oracle that measures
# them through the platform; and over Wine's own programs of both widths, in their own
# resource languages. vrmsg text checks (check --source, build --qa) on the fixture's texts.
set(VR_PREVIEW_TESTS ${PROJECT_SOURCE_DIR}/tests/tools/preview)
add_executable(preview_oracle ${VR_PREVIEW_TESTS}/oracle.cpp ${VR_PREVIEW_TESTS}/fixture.rc)
add_test(NAME vrmsg_preview
         COMMAND bash ${VR_PREVIEW_TESTS}/preview_fixture.sh ${CMAKE_CURRENT_BINARY_DIR}/vrmsg_preview
                 ${VR_PREVIEW_TESTS} $<TARGET_FILE:preview_oracle> ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:vrmsg>)
foreach(width 32 64)
  add_test(NAME vrmsg_preview_wine_programs_${width}
           COMMAND bash ${VR_PREVIEW_TESTS}/preview_wine_programs.sh ${CMAKE_CURRENT_BINARY_DIR}/vrmsg_preview_wine${width}
                   ${width} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vrmsg>)
endforeach()
