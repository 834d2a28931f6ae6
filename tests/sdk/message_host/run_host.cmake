# Runs as a test: configures and builds the host project against the SDK folder; checks that the
# message file is embedded in one host and beside the other, that both translate, that a changed
# PO file builds the message file again, and that the template target extracts the program's texts
# into a template of their own.
# Expects SOURCE, BINARY, SDK, TOOLCHAIN, GENERATOR and EMULATOR.
function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} failed: ${result}\n${output}${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_translation host text expected)
  run("running ${host}" ${EMULATOR} ${BINARY}/bin/${host}.exe ${text})
  string(STRIP "${output}" got)
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "${host} translates '${text}' as '${got}', expected '${expected}'")
  endif()
endfunction()

file(REMOVE_RECURSE ${BINARY})
file(COPY ${SOURCE}/ DESTINATION ${BINARY}/source)
run("configuring the host project" ${CMAKE_COMMAND} -S ${BINARY}/source -B ${BINARY}/build -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DVR_SDK=${SDK})
run("building the hosts" ${CMAKE_COMMAND} --build ${BINARY}/build)
set(BINARY ${BINARY}/build)
if(NOT EXISTS ${BINARY}/bin/beside_host.vr OR EXISTS ${BINARY}/bin/embedded_host.vr)
  message(FATAL_ERROR "beside_host.vr should be beside beside_host.exe, and embedded_host.vr nowhere near its program")
endif()
expect_translation(embedded_host "Hello, world" "Hallo, Welt")
expect_translation(beside_host "&File" "&Datei")

# A changed translation reaches both programs at the next build.
file(READ ${BINARY}/../source/de.po po)
string(REPLACE "Hallo, Welt" "Hallo, Erde" po "${po}")
file(WRITE ${BINARY}/../source/de.po "${po}")
run("building again" ${CMAKE_COMMAND} --build ${BINARY})
expect_translation(embedded_host "Hello, world" "Hallo, Erde")
expect_translation(beside_host "Hello, world" "Hallo, Erde")

# The template target writes the resource texts to a file of their own and leaves the template,
# which holds the code's texts too, as it was.
set(template "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n#: message_host.c:1\nmsgid \"From the code\"\nmsgstr \"\"\n")
file(WRITE ${BINARY}/embedded_host.pot "${template}")
run("extracting the template" ${CMAKE_COMMAND} --build ${BINARY} --target embedded_host_pot)
file(READ ${BINARY}/embedded_host.pot pot)
if(NOT pot STREQUAL template)
  message(FATAL_ERROR "the template target changed TEMPLATE:\n${pot}")
endif()
file(READ ${BINARY}/embedded_host-resources.pot pot)
foreach(entry "msgid \"&File\"" "msgid \"&Open...\\tCtrl+O\"" "msgid \"Hello, world\"" "embedded_host.exe:STRINGTABLE:1:0409:1")
  string(FIND "${pot}" "${entry}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the template has no ${entry}:\n${pot}")
  endif()
endforeach()
