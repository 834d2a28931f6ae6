vr_add_host_test(exports_test runtime/exports_test.cpp)
