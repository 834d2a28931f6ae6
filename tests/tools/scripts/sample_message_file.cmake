# Makes the sample's message file from its PO files again and compares it with the one that is
# checked in and embedded, so that a PO change cannot be forgotten there.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${VRMSG} build -o ${OUT}/vrsample.vr 0407=${PO}/de.po 040C=${PO}/fr.po 0C0A=${PO}/es.po
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vrmsg build failed (${result}): ${errors}")
endif()
file(SHA256 ${OUT}/vrsample.vr made)
file(SHA256 ${CHECKED_IN} checked_in)
if(NOT made STREQUAL checked_in)
  message(FATAL_ERROR "${CHECKED_IN} is not what vrmsg build makes of ${PO}; regenerate it:\n"
          "  vrmsg build -o samples/vrsample.vr 0407=samples/po/de.po 040C=samples/po/fr.po 0C0A=samples/po/es.po")
endif()
