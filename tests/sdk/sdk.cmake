# The SDK folder proven from the outside: hosts that know the library only through it.
# vrprobe prints VrDebug's report and the key of "abc"; it ships in the SDK's bin/.
add_executable(vrprobe sdk/vrprobe.cpp)
target_link_libraries(vrprobe PRIVATE vrRTLu_host)
add_custom_command(TARGET vrprobe POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VR_SDK_DIR}/${VR_SDK_BIN}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:vrprobe> ${VR_SDK_DIR}/${VR_SDK_BIN})
add_dependencies(sdk vrprobe)
add_test(NAME vrprobe COMMAND vrprobe WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(vrprobe PROPERTIES PASS_REGULAR_EXPRESSION "Key of \"abc\": 0x00000003352441C2")

# A MinGW host in a project of its own, built against the SDK folder with find_package.
get_filename_component(VR_TOOLCHAIN_FILE ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${CMAKE_BINARY_DIR})
add_test(NAME sdk_mingw_host
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/sdk/mingw_host
          -DBINARY=${CMAKE_CURRENT_BINARY_DIR}/sdk_mingw_host -DSDK=${VR_SDK_DIR}
          -DTOOLCHAIN=${VR_TOOLCHAIN_FILE} -DGENERATOR=${CMAKE_GENERATOR}
          "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/sdk/mingw_host/run_host.cmake)

# The same host compiled for the MSVC ABI and linked by lld-link against vrRTLu.lib and KERNEL32
# alone: no C run-time, its own entry point. lld-link reads MinGW's libkernel32.a; on x86 those
# objects carry no safe exception-handler table, hence /safeseh:no (x86-64 has no such table).
find_program(VR_CLANG NAMES clang-14 clang)
find_library(VR_KERNEL32 kernel32)
if(VR_CLANG AND VR_LLD_LINK AND VR_KERNEL32)
  if(VR_ARCH STREQUAL x64)
    set(msvc_target x86_64-pc-windows-msvc)
    set(msvc_link_options)
  else()
    set(msvc_target i686-pc-windows-msvc)
    set(msvc_link_options /safeseh:no)
  endif()
  set(host_dir ${CMAKE_CURRENT_BINARY_DIR}/sdk_msvc_host)
  set(host_source ${CMAKE_CURRENT_SOURCE_DIR}/sdk/sdk_host.c)
  add_custom_command(OUTPUT ${host_dir}/sdk_msvc_host.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${host_dir}
    COMMAND ${VR_CLANG} --target=${msvc_target} -O1 -ffreestanding -fno-stack-protector
            -Wall -Wextra -I${VR_SDK_DIR}/include -c ${host_source} -o ${host_dir}/sdk_host.obj
    COMMAND ${VR_LLD_LINK} /nologo /subsystem:console /entry:HostStart /nodefaultlib ${msvc_link_options}
            ${host_dir}/sdk_host.obj ${VR_SDK_DIR}/${VR_SDK_LIB}/vrRTLu.lib ${VR_KERNEL32}
            /out:${host_dir}/sdk_msvc_host.exe
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VR_SDK_DIR}/${VR_SDK_BIN}/vrRTLu.dll ${host_dir}
    DEPENDS ${host_source} sdk ${VR_SDK_DIR}/${VR_SDK_LIB}/vrRTLu.lib ${VR_SDK_DIR}/include/vrRTLu.h
            ${VR_SDK_DIR}/${VR_SDK_BIN}/vrRTLu.dll)
  add_custom_target(sdk_msvc_host ALL DEPENDS ${host_dir}/sdk_msvc_host.exe)
  add_test(NAME sdk_msvc_host COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${host_dir}/sdk_msvc_host.exe)

  # A lookup that faults inside the library and is unwound by __except, then 100 switches.
  # __except needs the C run-time's handler (_except_handler3, __C_specific_handler): msvcrt.dll's.
  find_library(VR_MSVCRT msvcrt)
  if(VR_MSVCRT)
    set(seh_source ${CMAKE_CURRENT_SOURCE_DIR}/sdk/seh_host.c)
    add_custom_command(OUTPUT ${host_dir}/seh_host.exe
      COMMAND ${CMAKE_COMMAND} -E make_directory ${host_dir}
      COMMAND ${VR_CLANG} --target=${msvc_target} -O1 -ffreestanding -fno-stack-protector
              -Wall -Wextra -I${VR_SDK_DIR}/include -c ${seh_source} -o ${host_dir}/seh_host.obj
      COMMAND ${VR_LLD_LINK} /nologo /subsystem:console /entry:HostStart /nodefaultlib ${msvc_link_options}
              ${host_dir}/seh_host.obj ${VR_SDK_DIR}/${VR_SDK_LIB}/vrRTLu.lib ${VR_KERNEL32} ${VR_MSVCRT}
              /out:${host_dir}/seh_host.exe
      DEPENDS ${seh_source} sdk_msvc_host)
    add_custom_target(sdk_seh_host ALL DEPENDS ${host_dir}/seh_host.exe)
    add_test(NAME sdk_seh_host COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${host_dir}/seh_host.exe
             WORKING_DIRECTORY ${host_dir})
    set_tests_properties(sdk_seh_host PROPERTIES TIMEOUT 120)
  endif()
else()
  message(WARNING "clang, lld-link or kernel32 not found: no test of vrRTLu.lib")
endif()

# The package picks the architecture from the project's pointer size and says clearly when
# this SDK has none for it.
add_test(NAME sdk_package_architecture
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/sdk/package_check
          -DBINARY=${CMAKE_CURRENT_BINARY_DIR}/sdk_package_check -DSDK=${VR_SDK_DIR} -DARCH=${VR_ARCH}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/sdk/package_check/check.cmake)

# A host project of its own that builds its message files with vrrtlu_add_message_file, which
# runs the SDK's vrmsg.exe: the x86 half ships it.
if(VR_ARCH STREQUAL x86)
  add_test(NAME sdk_message_file
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/sdk/message_host
            -DBINARY=${CMAKE_CURRENT_BINARY_DIR}/sdk_message_host -DSDK=${VR_SDK_DIR}
            -DTOOLCHAIN=${VR_TOOLCHAIN_FILE} -DGENERATOR=${CMAKE_GENERATOR}
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/sdk/message_host/run_host.cmake)
endif()

# A project's first build, before any PO file exists, to a translated program, with the SDK
# alone: its toolchain file for this architecture and its vrmsg for the build machine.
add_test(NAME sdk_first_build
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/sdk -DBINARY=${CMAKE_CURRENT_BINARY_DIR}/sdk_first_build
          -DSDK=${VR_SDK_DIR} -DARCH=${VR_ARCH} -DGENERATOR=${CMAKE_GENERATOR}
          "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/sdk/first_build/run_first_build.cmake)
