// Where the message file comes from and the language stored for it, in real host processes.
#include <doctest.h>

#include "runtime/source/host_driver.h"

TEST_CASE("probe")
{
    IsolatedRegistry registry(L"probe");
    HostRun run = RunHost({registry.IsolateCommand(), L"temps", L"init|#1|0409|-|7", L"cur", L"str|abc", L"temps", L"unload", L"temps", L"locale"});
    MESSAGE(Joined(run.lines));
    CHECK(run.exitCode == 0);
}
