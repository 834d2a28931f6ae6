# Runs po2vr on two PO files and checks the message file it writes, record by record.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${PO2VR} -o ${OUT}/app.vr 0407=${DATA}/de.po 040c=${DATA}/fr.po
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "po2vr failed (${result}): ${errors}")
endif()
file(STRINGS ${OUT}/app.vr lines REGEX "^#define [UL]")
file(STRINGS ${DATA}/expected.vr expected REGEX "^#define [UL]")
if(NOT lines STREQUAL expected)
  string(REPLACE ";" "\n" lines "${lines}")
  message(FATAL_ERROR "got:\n${lines}\nexpected the records of ${DATA}/expected.vr")
endif()
execute_process(COMMAND ${PO2VR} -o ${OUT}/bad.vr --utf16 0407=${DATA}/de.po RESULT_VARIABLE result
                OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "--utf16 without a pass phrase was accepted")
endif()
