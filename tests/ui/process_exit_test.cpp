// The process ends while a thread is inside the library: ExitProcess ends every other thread
// wherever it is, perhaps holding one of the library's locks, and only then tells the DLLs.
// The library must let the process end: a child that switches languages without pause on one
// thread (taking the lock of the remembered texts again and again) while its main thread calls
// ExitProcess must end with the exit code it gave, every time.
#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

constexpr DWORD ExitCode = 77;
constexpr int Runs = 8;
constexpr int Labels = 400;

// Many remembered windows, so that a switch spends much of its time under the lock.
HWND CreateLabels()
{
    HWND parent = CreatePlainWindow(L"Title");
    for (int i = 0; i < Labels; ++i)
        CreateWindowExW(0, L"STATIC", L"Title", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    return parent;
}

DWORD WINAPI SwitchForever(void* ready)
{
    VrSetupDlg(CreateLabels());
    SetEvent(static_cast<HANDLE>(ready));
    for (;;)
        VrSetCurrentLang(German, 1);
}

} // namespace

TEST_CASE("scenario: ExitProcess while another thread switches languages" * doctest::skip())
{
    REQUIRE(StartLibrary({{L"Title", L"Titel"}}, FollowLanguageSwitch) != 0);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    REQUIRE(CreateThread(nullptr, 0, SwitchForever, ready, 0, nullptr) != nullptr);
    REQUIRE(WaitForSingleObject(ready, 60000) == WAIT_OBJECT_0);
    Sleep(50);
    ExitProcess(ExitCode);
}

TEST_CASE("a process that ends while another thread is in a switch ends with its own exit code")
{
    for (int run = 0; run < Runs; ++run) {
        const vrtest::ScenarioOutcome outcome =
            vrtest::RunScenario("scenario: ExitProcess while another thread switches languages");
        CAPTURE(run);
        INFO("child output:\n" << outcome.run.output);
        CHECK(outcome.run.exitCode == ExitCode);
    }
}
