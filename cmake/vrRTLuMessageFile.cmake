# Building a host program's message file from its translators' PO files, and refreshing the
# template of its texts from the built program.
#
#   vrrtlu_add_message_file(TARGET app PO po/de.po po/fr.po ...
#                           [SOURCE_LANGUAGE 0409] [PASS_PHRASE_FILE secret.txt] [UTF16]
#                           [EMBED [RESOURCE_ID 1]] [TEMPLATE po/app.pot] [PSEUDO] [PSEUDO_MIRRORED]
#                           [RESOURCE_TEMPLATE app-resources.pot])
#
# runs `vrmsg build` whenever a PO file (or the pass-phrase file) changes. Without EMBED the
# message file is placed beside the program as app.vr, where VrInit looks when it is given no
# file; with EMBED it becomes the program's VERBARIUM resource RESOURCE_ID (default 1), to be
# named in VrInit as MAKEINTRESOURCEW(1); the project must have enabled the RC language.
# It also adds the target app_pot, built on request only, which runs `vrmsg extract` on the
# built program and writes the texts of its resources to RESOURCE_TEMPLATE (default
# app-resources.pot in the current binary folder). It leaves TEMPLATE (default app.pot in the
# current source folder) alone: that template, which translators' PO files are updated from
# with msgmerge, also holds the texts the code hands to VrGetStr, and is made from both with
#   msgcat --use-first app-resources.pot code.pot -o po/app.pot
# PSEUDO adds to the message file a pseudo-translation of TEMPLATE (`vrmsg pseudo`, language
# 0x0501), for trying layouts; PSEUDO_MIRRORED the mirrored one (`vrmsg pseudo --mirrored`,
# language 0x09FF), read from the right.
#
# A PO file that does not exist yet is left out (a project's first build has none: they are made
# from the template, which comes from the built program): the message file holds the PO files
# that exist, and while none does only the SOURCE_LANGUAGE, or nothing at all without one (an
# empty file). Configuring and building say which are missing; the
# build configures itself again once a missing one appears in its folder.
#
# VRRTLU_VRMSG is the command that runs vrmsg. On Windows it is the SDK's bin/vrmsg.exe; on a
# Linux x86-64 build machine the SDK's bin/linux-x86_64/vrmsg; elsewhere bin/vrmsg.exe through
# the toolchain's emulator (CMAKE_CROSSCOMPILING_EMULATOR, such as wine). Set it to a vrmsg
# built for the build machine to choose another. Within vrRTLu's own build,
# _vrrtlu_vrmsg_target names the target that makes it, so that it is built first.
include_guard(GLOBAL)

get_filename_component(_vrrtlu_sdk "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT DEFINED VRRTLU_VRMSG)
  set(_vrrtlu_native "${_vrrtlu_sdk}/bin/linux-x86_64/vrmsg")
  if(CMAKE_HOST_WIN32)
    set(VRRTLU_VRMSG "${_vrrtlu_sdk}/bin/vrmsg.exe")
  elseif(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64)$"
         AND EXISTS "${_vrrtlu_native}")
    set(VRRTLU_VRMSG "${_vrrtlu_native}")
  elseif(CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS "${_vrrtlu_sdk}/bin/vrmsg.exe")
    set(VRRTLU_VRMSG ${CMAKE_CROSSCOMPILING_EMULATOR} "${_vrrtlu_sdk}/bin/vrmsg.exe")
  endif()
endif()

function(vrrtlu_add_message_file)
  cmake_parse_arguments(PARSE_ARGV 0 arg "EMBED;UTF16;PSEUDO;PSEUDO_MIRRORED" "TARGET;SOURCE_LANGUAGE;PASS_PHRASE_FILE;RESOURCE_ID;TEMPLATE;RESOURCE_TEMPLATE"
                        "PO")
  if(NOT arg_TARGET OR NOT arg_PO)
    message(FATAL_ERROR "vrrtlu_add_message_file: TARGET and at least one PO file are needed")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vrrtlu_add_message_file: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT VRRTLU_VRMSG)
    string(CONCAT why "vrrtlu_add_message_file: no vrmsg that this build machine (${CMAKE_HOST_SYSTEM_NAME} "
                      "${CMAKE_HOST_SYSTEM_PROCESSOR}) can run: ${_vrrtlu_sdk}/bin/linux-x86_64/vrmsg serves "
                      "Linux x86-64 only, and bin/vrmsg.exe needs Windows or an emulator. Either set VRRTLU_VRMSG "
                      "to a vrmsg built for this machine, or set CMAKE_CROSSCOMPILING_EMULATOR (such as wine) in "
                      "the toolchain file, as the SDK's lib/cmake/vrRTLu/toolchains/mingw-*.cmake do.")
    message(FATAL_ERROR "${why}")
  endif()
  set(target ${arg_TARGET})
  set(vr ${CMAKE_CURRENT_BINARY_DIR}/${target}.vr)
  _vrrtlu_existing_po_files(${target} po_files missing ${arg_PO})
  set(template ${arg_TEMPLATE})
  if(NOT template)
    set(template ${CMAKE_CURRENT_SOURCE_DIR}/${target}.pot)
  endif()
  get_filename_component(template ${template} ABSOLUTE)
  set(resource_template ${arg_RESOURCE_TEMPLATE})
  if(NOT resource_template)
    set(resource_template ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources.pot)
  endif()
  get_filename_component(resource_template ${resource_template} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  if((arg_PSEUDO OR arg_PSEUDO_MIRRORED) AND NOT EXISTS ${template})
    message(STATUS "vrrtlu_add_message_file(${target}): no template ${template} yet, so no pseudo-translation")
    _vrrtlu_watch_for(${template})
  else()
    foreach(style IN ITEMS PSEUDO PSEUDO_MIRRORED)
      if(NOT arg_${style})
        continue()
      endif()
      set(suffix "")
      set(option "")
      if(style STREQUAL PSEUDO_MIRRORED)
        set(suffix _mirrored)
        set(option --mirrored)
      endif()
      set(pseudo ${CMAKE_CURRENT_BINARY_DIR}/${target}_pseudo${suffix}.po)
      add_custom_command(OUTPUT ${pseudo}
        COMMAND ${VRRTLU_VRMSG} pseudo ${option} -o ${pseudo} ${template}
        DEPENDS ${template} ${_vrrtlu_vrmsg_target}
        COMMENT "Pseudo-translating ${template} ${option}"
        VERBATIM)
      list(APPEND po_files ${pseudo})
    endforeach()
  endif()
  set(options "")
  set(depends ${po_files} ${_vrrtlu_vrmsg_target})
  if(arg_SOURCE_LANGUAGE)
    list(APPEND options --source-language ${arg_SOURCE_LANGUAGE})
  endif()
  if(arg_PASS_PHRASE_FILE)
    get_filename_component(phrase ${arg_PASS_PHRASE_FILE} ABSOLUTE)
    list(APPEND options --pass-phrase-file ${phrase})
    list(APPEND depends ${phrase})
  endif()
  if(arg_UTF16)
    list(APPEND options --utf16)
  endif()
  if(po_files OR arg_SOURCE_LANGUAGE)
    set(make_file ${VRRTLU_VRMSG} build -o ${vr} ${options} ${po_files})
  else()
    set(make_file ${CMAKE_COMMAND} -E touch ${vr})  # nothing to translate yet: an empty file
  endif()
  set(tell_missing "")
  if(missing)
    set(tell_missing COMMAND ${CMAKE_COMMAND} -E echo "${missing}")
  endif()
  add_custom_command(OUTPUT ${vr}
    ${tell_missing}
    COMMAND ${make_file}
    DEPENDS ${depends}
    COMMENT "Building the message file ${target}.vr"
    VERBATIM)
  if(arg_EMBED)
    _vrrtlu_embed(${target} ${vr} "${arg_RESOURCE_ID}")
  else()
    add_custom_target(${target}_message_file ALL
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${vr} $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.vr
      DEPENDS ${vr}
      VERBATIM)
    add_dependencies(${target}_message_file ${target})
  endif()
  add_custom_target(${target}_pot
    COMMAND ${VRRTLU_VRMSG} extract -o ${resource_template} $<TARGET_FILE:${target}>
    DEPENDS ${target} ${_vrrtlu_vrmsg_target}
    COMMENT "Extracting the resource texts of ${target} into ${resource_template}"
    VERBATIM)
endfunction()

# The PO files that exist now in out; what is said of the missing ones in missing_text, also
# told at once. Their folders are watched, so that a new PO file reconfigures the build.
function(_vrrtlu_existing_po_files target out missing_text)
  set(found "")
  set(missing "")
  foreach(po ${ARGN})
    get_filename_component(po ${po} ABSOLUTE)
    if(EXISTS ${po})
      list(APPEND found ${po})
    else()
      list(APPEND missing ${po})
      _vrrtlu_watch_for(${po})
    endif()
  endforeach()
  set(text "")
  if(missing)
    list(JOIN missing ", " names)
    if(found)
      set(holds "holds the others until then")
    else()
      set(holds "lists only the source language until one does: nothing is translated")
      if(NOT arg_SOURCE_LANGUAGE)
        set(holds "stays empty until one does: nothing is translated")
      endif()
    endif()
    # No semicolon in the text: it would cut the build's echo of it in two.
    string(CONCAT text "vrrtlu_add_message_file(${target}): no PO file yet at ${names}, and ${target}.vr ${holds}. "
                       "`cmake --build . --target ${target}_pot` extracts the program's texts into a template, "
                       "from which msginit makes a PO file (see the host guide).")
    message(STATUS "${text}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
  set(${missing_text} "${text}" PARENT_SCOPE)
endfunction()

# Configures again when something appears in the nearest folder of path that exists.
function(_vrrtlu_watch_for path)
  get_filename_component(folder ${path} DIRECTORY)
  while(NOT EXISTS ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder})
endfunction()

# The message file as the program's VERBARIUM resource, compiled again whenever it changes.
function(_vrrtlu_embed target vr id)
  if(NOT CMAKE_RC_COMPILER_LOADED)
    message(FATAL_ERROR "vrrtlu_add_message_file(EMBED): enable the RC language first (enable_language(RC))")
  endif()
  if(NOT id)
    set(id 1)
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_message_file.rc)
  file(CONFIGURE OUTPUT ${rc} CONTENT "${id} VERBARIUM \"${vr}\"\n")
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${vr})
endfunction()
