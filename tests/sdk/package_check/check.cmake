# Configures the package-check project once per pointer size and compares what the package
# says with what it must say: the architecture of this SDK half when the size fits it, a clear
# error otherwise. Expects SOURCE, BINARY, SDK and ARCH (x86 or x64: the half this SDK holds).
cmake_policy(VERSION 3.20)  # empty list elements count
if(ARCH STREQUAL x86)
  set(own 4)
  set(other 8)
  set(other_arch x64)
else()
  set(own 8)
  set(other 4)
  set(other_arch x86)
endif()
set(cases
  "${own}|vrRTLu architecture: ${ARCH}, DLL: ${SDK}/bin/${ARCH}/vrRTLu.dll"
  "${other}|holds no ${other_arch} library"
  "|serves 32-bit \\(x86\\) and 64-bit \\(x64\\) Windows hosts"
  "2|pointer size \\(CMAKE_SIZEOF_VOID_P\\) is \"2\"")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 size)
  list(GET case 1 expected)
  file(REMOVE_RECURSE ${BINARY})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DVR_SDK=${SDK} "-DVR_POINTER_SIZE=${size}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " flat "${output}")
  set(ok FALSE)
  if(flat MATCHES "${expected}" AND ((size STREQUAL own) EQUAL (result EQUAL 0)))
    set(ok TRUE)
  endif()
  message(STATUS "pointer size '${size}': result ${result}, expected /${expected}/: ${ok}")
  if(NOT ok)
    message(STATUS "got:\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} pointer sizes gave the wrong answer")
endif()
