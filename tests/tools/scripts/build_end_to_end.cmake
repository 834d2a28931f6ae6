# Runs vrmsg build on two PO files and checks the message file it writes, record by record.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${VRMSG} build -o ${OUT}/app.vr 0407=${DATA}/de.po 040c=${DATA}/fr.po
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vrmsg build failed (${result}): ${errors}")
endif()
file(STRINGS ${OUT}/app.vr lines REGEX "^#define [UL]")
file(STRINGS ${DATA}/expected.vr expected REGEX "^#define [UL]")
if(NOT lines STREQUAL expected)
  string(REPLACE ";" "\n" lines "${lines}")
  message(FATAL_ERROR "got:\n${lines}\nexpected the records of ${DATA}/expected.vr")
endif()
execute_process(COMMAND ${VRMSG} build -o ${OUT}/bad.vr --utf16 0407=${DATA}/de.po RESULT_VARIABLE result
                OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "--utf16 without a pass phrase was accepted")
endif()
# Enciphered: a pass phrase from a file, ASCII only, since the library derives its key under
# whatever locale is current.
file(WRITE ${OUT}/phrase.txt "OpenQuill\n")
execute_process(COMMAND ${VRMSG} build -o ${OUT}/enciphered.vr --pass-phrase-file ${OUT}/phrase.txt 0407=${DATA}/de.po
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vrmsg build with a pass phrase failed (${result}): ${errors}")
endif()
file(READ ${OUT}/enciphered.vr head LIMIT 499)
if(head MATCHES "#define")
  message(FATAL_ERROR "the enciphered file shows its text")
endif()
string(ASCII 195 188 u_umlaut)
file(WRITE ${OUT}/phrase.txt "Schl${u_umlaut}ssel\n")
execute_process(COMMAND ${VRMSG} build -o ${OUT}/bad.vr --pass-phrase-file ${OUT}/phrase.txt 0407=${DATA}/de.po
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "a pass phrase outside ASCII was accepted")
endif()
