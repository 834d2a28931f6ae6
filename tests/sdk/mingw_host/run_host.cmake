# Runs as a test: configures and builds the host project in this folder against the SDK folder,
# then runs the host, which exits with the number of checks that failed.
# Expects SOURCE, BINARY, SDK, TOOLCHAIN, GENERATOR and EMULATOR.
function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} failed: ${result}")
  endif()
endfunction()

run("configuring the host project" ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DVR_SDK=${SDK})
run("building the host" ${CMAKE_COMMAND} --build ${BINARY})
run("running the host" ${EMULATOR} ${BINARY}/sdk_mingw_host.exe)
