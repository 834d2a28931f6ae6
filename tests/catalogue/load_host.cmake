# A host process loading a message file through the DLL, once per form of file.
foreach(form 1 2 3)
  vr_add_host_test(load_host_test_${form} catalogue/load_host_test.cpp)
  target_compile_definitions(load_host_test_${form} PRIVATE LOAD_FORM=${form})
endforeach()

# String keys from the DLL, and from the catalogue either way, against the bytewise reference:
# on Wine's string tables; on texts of every length placed against pages without access, and
# on gettext's own catalogues.
vr_add_host_test(key_host_test catalogue/key_host_test.cpp)
vr_add_host_test(key_lengths_test catalogue/key_lengths_test.cpp)
