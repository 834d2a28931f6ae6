# String-resource redirection in real host processes: one child process per VrInit.
vr_add_host_test(redirect_test ui/redirect_test.cpp runtime/init_scenarios.cpp ui/redirect_strings.rc)
target_link_libraries(redirect_test PRIVATE vr_catalogue)
# The writer enciphers as the library deciphers, through the same platform services.
target_sources(redirect_test PRIVATE ${PROJECT_SOURCE_DIR}/src/runtime/catalogue_platform.cpp)
# Calls through the import slot must stay calls (FF 15), not become jumps.
target_compile_options(redirect_test PRIVATE -fno-optimize-sibling-calls)
