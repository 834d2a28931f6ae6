# The language switch in real host processes: one child process per scenario, since VrInit acts once.
vr_add_host_test(switch_test switch/switch_test.cpp)
