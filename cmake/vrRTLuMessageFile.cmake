# Building a host program's message file from its translators' PO files, and refreshing the
# template of its texts from the built program.
#
#   vrrtlu_add_message_file(TARGET app PO po/de.po po/fr.po ...
#                           [SOURCE_LANGUAGE 0409] [PASS_PHRASE_FILE secret.txt] [UTF16]
#                           [EMBED [RESOURCE_ID 1]] [TEMPLATE po/app.pot] [PSEUDO]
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
# 0x0501), for trying layouts.
#
# VRRTLU_VRMSG is the command that runs vrmsg: the SDK's bin/vrmsg.exe, through the cross
# compiling emulator (wine) when the build runs elsewhere than on Windows. Set it to a native
# vrmsg to build without one. Within vrRTLu's own build, _vrrtlu_vrmsg_target names the target
# that makes it, so that it is built first.
include_guard(GLOBAL)

if(NOT DEFINED VRRTLU_VRMSG)
  if(CMAKE_HOST_WIN32 OR NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(VRRTLU_VRMSG "${CMAKE_CURRENT_LIST_DIR}/../../../bin/vrmsg.exe")
  else()
    set(VRRTLU_VRMSG ${CMAKE_CROSSCOMPILING_EMULATOR} "${CMAKE_CURRENT_LIST_DIR}/../../../bin/vrmsg.exe")
  endif()
endif()

function(vrrtlu_add_message_file)
  cmake_parse_arguments(PARSE_ARGV 0 arg "EMBED;UTF16;PSEUDO" "TARGET;SOURCE_LANGUAGE;PASS_PHRASE_FILE;RESOURCE_ID;TEMPLATE;RESOURCE_TEMPLATE"
                        "PO")
  if(NOT arg_TARGET OR NOT arg_PO)
    message(FATAL_ERROR "vrrtlu_add_message_file: TARGET and at least one PO file are needed")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vrrtlu_add_message_file: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(target ${arg_TARGET})
  set(vr ${CMAKE_CURRENT_BINARY_DIR}/${target}.vr)
  set(po_files "")
  foreach(po ${arg_PO})
    get_filename_component(po ${po} ABSOLUTE)
    list(APPEND po_files ${po})
  endforeach()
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
  if(arg_PSEUDO)
    set(pseudo ${CMAKE_CURRENT_BINARY_DIR}/${target}_pseudo.po)
    add_custom_command(OUTPUT ${pseudo}
      COMMAND ${VRRTLU_VRMSG} pseudo -o ${pseudo} ${template}
      DEPENDS ${template} ${_vrrtlu_vrmsg_target}
      COMMENT "Pseudo-translating ${template}"
      VERBATIM)
    list(APPEND po_files ${pseudo})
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
  add_custom_command(OUTPUT ${vr}
    COMMAND ${VRRTLU_VRMSG} build -o ${vr} ${options} ${po_files}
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
