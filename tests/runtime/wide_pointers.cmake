# The enumeration's position and the library's pointers at the width of the host's architecture.
vr_add_host_test(enumeration_test runtime/enumeration_test.cpp)
