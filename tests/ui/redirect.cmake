# String-resource redirection in real host processes: one child process per VrInit.
vr_add_host_test(redirect_test ui/redirect_test.cpp ui/redirect_strings.rc)
# Calls through the import slot must stay calls (FF 15), not become jumps.
target_compile_options(redirect_test PRIVATE -fno-optimize-sibling-calls)
