# VrInit in real host processes: one child process per scenario, since VrInit acts once.
vr_add_host_test(init_test runtime/init_test.cpp runtime/init_scenarios.cpp runtime/init_host.rc)
target_link_libraries(init_test PRIVATE vr_catalogue)
# The writer enciphers as the library deciphers, through the same platform services.
target_sources(init_test PRIVATE ${PROJECT_SOURCE_DIR}/src/runtime/catalogue_platform.cpp)
