# Enciphered message files made outside the project (known_answer/make.sh: openssl and iconv),
# loaded through the DLL. They are copied beside the test, which runs in bin/.
vr_add_host_test(known_answer_test catalogue/known_answer_test.cpp)
foreach(file utf8.vr utf16le.vr)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/known_answer/${file} ${CMAKE_BINARY_DIR}/bin/known_answer/${file} COPYONLY)
endforeach()
