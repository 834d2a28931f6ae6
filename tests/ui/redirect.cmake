# String-resource redirection in real host processes: one child process per VrInit.
vr_add_host_test(redirect_test ui/redirect_test.cpp ui/redirect_strings.rc)
# Calls through the import slot must stay calls (FF 15), not become jumps.
# An unoptimised build loads the slot into EAX first (mov eax,[slot]; call eax), which the scan
# does not take; -O2 keeps the test what it is in every build type.
target_compile_options(redirect_test PRIVATE -O2 -fno-optimize-sibling-calls)
