# VrInit in real host processes: one child process per scenario, since VrInit acts once.
vr_add_host_test(init_test runtime/init_test.cpp runtime/init_host.rc)
