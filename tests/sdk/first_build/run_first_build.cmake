# Runs as a test: a project made from nothing with the SDK alone (its package, its toolchain file
# for the architecture, its vrmsg for this machine), taken from its first build, before any PO
# file exists, to a translated program: the template from the built program, a PO file from it
# with msginit, a translation, and the next build.
# Expects SOURCE (tests/sdk), BINARY, SDK, ARCH (x86 or x64), GENERATOR and EMULATOR.
function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} failed: ${result}\n${output}${errors}")
  endif()
  set(output "${output}${errors}" PARENT_SCOPE)
endfunction()

function(expect_in step text)
  string(FIND "${output}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${step}: expected \"${text}\" in:\n${output}")
  endif()
  message(STATUS "${step}: \"${text}\" seen")
endfunction()

function(expect_translations german)
  foreach(host embedded_host beside_host)
    run("running ${host}" ${EMULATOR} ${build}/bin/${host}.exe "Hello, world")
    string(STRIP "${output}" got)
    message(STATUS "${host}: 'Hello, world' gives '${got}', expected '${german}'")
    if(NOT got STREQUAL german)
      message(FATAL_ERROR "${host} translates 'Hello, world' as '${got}', expected '${german}'")
    endif()
  endforeach()
endfunction()

if(ARCH STREQUAL x64)
  set(toolchain ${SDK}/lib/cmake/vrRTLu/toolchains/mingw-x86_64.cmake)
else()
  set(toolchain ${SDK}/lib/cmake/vrRTLu/toolchains/mingw-i686.cmake)
endif()
set(source ${BINARY}/project)
set(build ${BINARY}/project/build)
file(REMOVE_RECURSE ${BINARY})
file(COPY ${SOURCE}/first_build/CMakeLists.txt ${SOURCE}/message_host/message_host.c
          ${SOURCE}/message_host/message_host.rc DESTINATION ${source})

# Without a vrmsg this machine can run, configuring fails and names both ways to one.
file(COPY ${SDK}/ DESTINATION ${BINARY}/sdk_without_native)
file(REMOVE_RECURSE ${BINARY}/sdk_without_native/bin/linux-x86_64 ${BINARY}/sdk_without_native/bin/vrmsg.exe)
file(WRITE ${BINARY}/no_emulator.cmake "include(${toolchain})\nunset(CMAKE_CROSSCOMPILING_EMULATOR)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${BINARY}/without_native -G ${GENERATOR}
                        -DCMAKE_TOOLCHAIN_FILE=${BINARY}/no_emulator.cmake -DVR_SDK=${BINARY}/sdk_without_native
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(output "${output}${errors}")
string(REGEX REPLACE "[ \n]+" " " output "${output}")  # CMake wraps its messages
if(result EQUAL 0)
  message(FATAL_ERROR "configuring without a vrmsg for this machine should fail:\n${output}")
endif()
expect_in("configuring without a vrmsg" "set VRRTLU_VRMSG to a vrmsg built for this machine")
expect_in("configuring without a vrmsg" "set CMAKE_CROSSCOMPILING_EMULATOR (such as wine) in the toolchain file")

run("configuring" ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
    -DVR_SDK=${SDK})
expect_in("configuring" "vrrtlu_add_message_file(embedded_host): no PO file yet at ${source}/po/de.po, and embedded_host.vr stays empty")
expect_in("configuring" "`cmake --build . --target embedded_host_pot`")
expect_in("configuring" "no template ${source}/po/first_build.pot yet")
run("the first build" ${CMAKE_COMMAND} --build ${build})
expect_in("the first build" "no PO file yet at ${source}/po/de.po, ${source}/po/fr.po, and beside_host.vr lists only the source language")
expect_translations("Hello, world")
# Before any translation, the file of a program with a SOURCE_LANGUAGE lists that language alone.
run("checking the first message file" ${SDK}/bin/linux-x86_64/vrmsg check ${build}/bin/beside_host.vr)
expect_in("checking the first message file" "1 record, 1 language\n  0409 ")

run("extracting the template" ${CMAKE_COMMAND} --build ${build} --target embedded_host_pot)
file(MAKE_DIRECTORY ${source}/po)
file(COPY_FILE ${build}/embedded_host-resources.pot ${source}/po/first_build.pot)
run("msginit" msginit --no-translator -i ${source}/po/first_build.pot -l de_DE.UTF-8 -o ${source}/po/de.po)
file(READ ${source}/po/de.po po)
string(REPLACE "msgid \"Hello, world\"\nmsgstr \"\"" "msgid \"Hello, world\"\nmsgstr \"Hallo, Welt\"" po "${po}")
file(WRITE ${source}/po/de.po "${po}")

run("the build with a PO file" ${CMAKE_COMMAND} --build ${build})
expect_in("the build with a PO file" "Pseudo-translating")
expect_translations("Hallo, Welt")

# A program that lies deeper than MAX_PATH finds its message file beside it all the same.
string(REPEAT d 100 level)
set(deep ${BINARY}/deep/${level}/${level}/${level})
file(MAKE_DIRECTORY ${deep})
file(COPY ${build}/bin/beside_host.exe ${build}/bin/beside_host.vr ${build}/bin/vrRTLu.dll DESTINATION ${deep})
run("running beside_host deeper than MAX_PATH" ${EMULATOR} ${deep}/beside_host.exe "Hello, world")
string(STRIP "${output}" got)
message(STATUS "beside_host deeper than MAX_PATH: 'Hello, world' gives '${got}', expected 'Hallo, Welt'")
if(NOT got STREQUAL "Hallo, Welt")
  message(FATAL_ERROR "beside_host deeper than MAX_PATH translates 'Hello, world' as '${got}', expected 'Hallo, Welt'")
endif()
