# vrmsg's extraction against the platform: Wine's own 32- and 64-bit programs read through the
# Win32 resource, dialog, menu and string calls.
add_executable(resource_oracle_test tools/resource_oracle_test.cpp $<TARGET_OBJECTS:vr_test_platform>)
target_link_libraries(resource_oracle_test PRIVATE vr_test_support vr_extract comctl32)
add_test(NAME resource_oracle_32 COMMAND resource_oracle_test --test-case=32-bit*)
add_test(NAME resource_oracle_64 COMMAND resource_oracle_test --test-case=64-bit*)
