// vrrun_bench: the time from starting one of Wine's programs to its first visible top-level
// window, started through vrrun (--pseudo, so that no message file is read) against started
// directly, in the same run; the median of several starts each, alternating. Under Wine, in a
// prefix of the build's width: wine bin/vrrun_bench.exe [--smoke].
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::wstring Expanded(const wchar_t* path)
{
    wchar_t expanded[MAX_PATH] = {};
    ExpandEnvironmentStringsW(path, expanded, MAX_PATH);
    return expanded;
}

std::wstring OwnDirectory()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory = path;
    return directory.substr(0, directory.find_last_of(L'\\') + 1);
}

// The processes the one started is or has started (vrrun's program), by identifier.
std::set<DWORD> Family(DWORD root)
{
    std::set<DWORD> family = {root};
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{sizeof entry};
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == root)
            family.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return family;
}

struct WindowSearch {
    std::set<DWORD> family;
    DWORD found;
};

// A visible top-level window of the process started or of its child.
BOOL CALLBACK FindWindowOf(HWND window, LPARAM search)
{
    auto& s = *reinterpret_cast<WindowSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) || !s.family.count(process))
        return TRUE;
    s.found = process;
    return FALSE;
}

// Milliseconds from CreateProcess to the first window; the program is ended then. -1 when none came.
double TimeToFirstWindow(std::wstring commandLine)
{
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION started{};
    const Clock::time_point start = Clock::now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return -1;
    WindowSearch search{{started.dwProcessId}, 0};
    while (!search.found && Clock::now() - start < std::chrono::seconds(30)) {
        search.family = Family(started.dwProcessId);  // asked in both ways, so that both pay for it
        EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(1);
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (HANDLE program = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, search.found)) {
        TerminateProcess(program, 0);
        WaitForSingleObject(program, 10000);
        CloseHandle(program);
    }
    WaitForSingleObject(started.hProcess, 10000);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    return search.found ? elapsed : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int runs = smoke ? 1 : 7;
    const wchar_t* programs[] = {L"%SystemRoot%\\system32\\notepad.exe", L"%SystemRoot%\\regedit.exe",
                                 L"%ProgramFiles%\\Windows NT\\Accessories\\wordpad.exe",
                                 L"%SystemRoot%\\system32\\taskmgr.exe"};
    const std::wstring vrrun = L"\"" + OwnDirectory() + L"vrrun.exe\" --pseudo ";
    int failed = 0;
    std::printf("time to the first window: through vrrun --pseudo against started directly (median of %d)\n", runs);
    for (const wchar_t* program : programs) {
        const std::wstring path = L"\"" + Expanded(program) + L"\"";
        TimeToFirstWindow(path);  // the first start of a prefix loads more than the others
        std::vector<double> direct, through;
        for (int i = 0; i < runs; ++i) {
            direct.push_back(TimeToFirstWindow(path));
            through.push_back(TimeToFirstWindow(vrrun + path));
        }
        const double plain = Median(direct), withVrrun = Median(through);
        failed += plain < 0 || withVrrun < 0;
        std::printf("  %-12ls direct %7.1f ms, through vrrun %7.1f ms: %.2f x\n",
                    wcsrchr(program, L'\\') + 1, plain, withVrrun, plain > 0 ? withVrrun / plain : 0.0);
    }
    return failed ? 1 : 0;
}
