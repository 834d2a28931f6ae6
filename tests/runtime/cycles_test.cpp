// Nothing outlives the library: a thousand cycles of LoadLibrary, VrInit with a message file, a
// switch and FreeLibrary leave the process no more memory and handles than a thousand loads and
// unloads of a trivial DLL with the same static run-time (cycles_baseline.dll), measured in the
// same way.
#include <doctest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "support/host_support.h"
#include "vrRTLu.h"

using namespace vrtest;

namespace {

constexpr int Cycles = 1000;

struct Usage {
    long long bytes;
    long long handles;
};

// Every private page the process has committed (heaps, VirtualAlloc, thread stacks), and its
// handles.
Usage Measure()
{
    long long committed = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize)
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            committed += static_cast<long long>(region.RegionSize);
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return {committed, static_cast<long long>(handles)};
}

template <class Function>
Function Resolve(HMODULE module, const std::string& name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name.c_str())));
}

bool BaselineCycle()
{
    HMODULE module = LoadLibraryW(L"cycles_baseline.dll");
    auto work = Resolve<int (*)(const wchar_t*)>(module, "BaselineWork");
    bool worked = work && work(L"abc") == 3;
    return FreeLibrary(module) && worked;
}

bool LibraryCycle(const std::wstring& path)
{
    HMODULE module = LoadLibraryW(L"vrRTLu.dll");
    auto init = Resolve<decltype(&_VrInit)>(module, ExportName("__VrInit@28"));
    auto set = Resolve<decltype(&VrSetCurrentLang)>(module, ExportName("_VrSetCurrentLang@8"));
    auto get = Resolve<decltype(&VrGetStr)>(module, ExportName("_VrGetStr@4"));
    bool worked = init && init(path.c_str(), nullptr, 0x0407, nullptr, IgnoreStoredLanguage, nullptr, nullptr) &&
                  set(0x040C, 1) == 1 && std::wstring(get(L"abc")) == L"abc fr";
    return FreeLibrary(module) && worked;
}

// What the cycles leave behind, after ten cycles that let the process settle.
template <class Cycle>
Usage Growth(Cycle cycle, int& failed)
{
    for (int i = 0; i < 10; ++i)
        failed += cycle() ? 0 : 1;
    const Usage before = Measure();
    for (int i = 0; i < Cycles; ++i)
        failed += cycle() ? 0 : 1;
    const Usage after = Measure();
    return {after.bytes - before.bytes, after.handles - before.handles};
}

} // namespace

// Parameter: "baseline" or "library". Prints what the cycles left: "left: <bytes> <handles>".
TEST_CASE("child: load and unload cycles" * doctest::skip())
{
    ScratchDirectory scratch;
    std::vector<vr::MessageRecord> records;
    for (int n = 0; n < 200; ++n)
        records.push_back({0x0407, AsText(L"text " + std::to_wstring(n)), AsText(L"Text " + std::to_wstring(n))});
    records.push_back({0x0407, u"abc", u"abc de"});
    records.push_back({0x040C, u"abc", u"abc fr"});
    const std::wstring path = scratch.Write(L"cycles.vr", records);
    int failed = 0;
    const Usage left = ScenarioParameter() == L"baseline" ? Growth(BaselineCycle, failed)
                                                          : Growth([&] { return LibraryCycle(path); }, failed);
    ForgetStoredLanguage(path);
    CHECK(failed == 0);
    std::printf("left: %lld %lld\n", left.bytes, left.handles);
    std::fflush(stdout);
}

Usage LeftBy(const wchar_t* which)
{
    const std::string output = CheckScenario("child: load and unload cycles", {which});
    Usage left = {-1, -1};
    const size_t at = output.find("left: ");
    if (at != std::string::npos)
        std::sscanf(output.c_str() + at, "left: %lld %lld", &left.bytes, &left.handles);
    return left;
}

// Each in a process of its own: every load of a DLL with this static run-time takes a thread-
// local storage index that its unload never gives back, and a process has 1,088 of them.
TEST_CASE("a thousand loads, starts, switches and unloads leave no more than a trivial DLL's")
{
    const Usage baseline = LeftBy(L"baseline");
    const Usage library = LeftBy(L"library");
    std::printf("over %d cycles: baseline %lld bytes, %lld handles; library %lld bytes, %lld handles\n", Cycles,
                baseline.bytes, baseline.handles, library.bytes, library.handles);
    REQUIRE(baseline.bytes >= 0);
    // A page's worth of allowance for the heap's own bookkeeping.
    CHECK(library.bytes <= baseline.bytes + 64 * 1024);
    CHECK(library.handles <= baseline.handles);
}
