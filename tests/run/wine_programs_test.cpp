// Wine's own programs, which no one here wrote, through vrrun --pseudo: the walker DLL, loaded
// into each running program, lists every text visible in its main window and its menus at every
// depth, once with the program started directly and once through vrrun. The two walks go the
// same way, so the texts pair up; a text belongs to the program when its resources hold it
// (read with vrmsg's PE reader), and it counts as translated when vrrun showed its
// pseudo-translation. Each program's figures and what was missed are printed.
#include <doctest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/pseudo.h"
#include "resource_texts.h"
#include "support/host_support.h"

using namespace vrtest;

namespace {

struct Program {
    std::wstring name;
    std::wstring path;  // with environment variables
    double target;      // the least share of its own visible texts that must come out translated
};

std::wstring Expanded(const std::wstring& path)
{
    wchar_t expanded[MAX_PATH] = {};
    ExpandEnvironmentStringsW(path.c_str(), expanded, MAX_PATH);
    return expanded;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line.substr(line.find('\t') + 1));
    return lines;
}

// The texts of the program's resources, in every language it holds.
std::set<std::string> ResourceTexts(const std::wstring& path)
{
    const std::string bytes = ReadBytes(path);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const vr::pe::Module module = vr::pe::ReadModule(data, bytes.size());
    std::set<std::string> texts;
    for (const vr::pe::ResourceText& text : vr::pe::ReadResourceTexts(module, data).texts)
        texts.insert(Utf8(AsWide(text.text)));
    return texts;
}

// The program vrrun started: the child of vrrun's process by the program's file name (vrrun may
// have a console host as a child too); 0 while there is none.
DWORD ChildOf(DWORD parent, const std::wstring& path)
{
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{sizeof entry};
    DWORD child = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && _wcsicmp(entry.szExeFile, name.c_str()) == 0)
            child = entry.th32ProcessID;
    CloseHandle(snapshot);
    return child;
}

bool LoadWalker(HANDLE process)
{
    const std::wstring walker = ExeDirectory() + L"walker.dll";
    const size_t size = (walker.size() + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote || !WriteProcessMemory(process, remote, walker.c_str(), size, nullptr))
        return false;
    auto* load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, load, remote, 0, nullptr);
    if (thread)
        CloseHandle(thread);
    return thread != nullptr;
}

// The walk of one run: starts the command line, finds the program, loads the walker once the
// program waits for input, and reads what it wrote; the program is then ended.
std::vector<std::string> Walk(const std::wstring& commandLine, const std::wstring& path, bool throughVrrun,
                              const std::wstring& report)
{
    DeleteFileW(report.c_str());
    SetEnvironmentVariableW(L"VR_WALK_OUTPUT", report.c_str());
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION started{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return {"could not start"};
    DWORD program = started.dwProcessId;
    for (int tries = 0; throughVrrun && tries < 200 && !(program = ChildOf(started.dwProcessId, path)); ++tries)
        Sleep(50);
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, program);
    std::string text;
    if (process) {
        WaitForInputIdle(process, 20000);
        Sleep(500);  // the main window's first paint, and what the program does after it
        if (LoadWalker(process))
            for (int tries = 0; tries < 300 && !Exists(report); ++tries)
                Sleep(100);
        text = ReadBytes(report);
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
    WaitForSingleObject(started.hProcess, 10000);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    SetEnvironmentVariableW(L"VR_WALK_OUTPUT", nullptr);
    return Lines(text);
}

} // namespace

TEST_CASE("Wine's programs through vrrun --pseudo: the visible texts of their own come out translated")
{
    const Program programs[] = {
        {L"notepad", L"%SystemRoot%\\system32\\notepad.exe", 0.95},
        {L"regedit", L"%SystemRoot%\\regedit.exe", 0.95},
        {L"winecfg", L"%SystemRoot%\\system32\\winecfg.exe", 0.95},
        {L"wordpad", L"%ProgramFiles%\\Windows NT\\Accessories\\wordpad.exe", 0.95},
        {L"taskmgr", L"%SystemRoot%\\system32\\taskmgr.exe", 0.95},
    };
    ScratchDirectory directory;
    for (const Program& program : programs) {
        const std::wstring path = Expanded(program.path);
        CAPTURE(Utf8(path));
        const std::vector<std::string> original = Walk(Quoted(path), path, false, directory.PathOf(L"direct.txt"));
        const std::vector<std::string> seen =
            Walk(Quoted(ExeDirectory() + L"vrrun.exe") + L" --pseudo " + Quoted(path), path, true,
                 directory.PathOf(L"vrrun.txt"));
        const std::set<std::string> own = ResourceTexts(path);
        REQUIRE(original.size() == seen.size());
        size_t belonging = 0, translated = 0;
        std::string missed;
        for (size_t i = 0; i < original.size(); ++i) {
            if (!own.count(original[i]))
                continue;
            ++belonging;
            if (seen[i] == vr::pseudo::Translate(original[i]))
                ++translated;
            else
                missed += " \"" + original[i] + "\" (shown as \"" + seen[i] + "\")";
        }
        const double share = belonging ? double(translated) / belonging : 0;
        MESSAGE(Utf8(program.name) << ": " << translated << " of " << belonging << " visible texts of its own translated ("
                                   << int(share * 1000) / 10.0 << " %), " << original.size() - belonging
                                   << " texts of others; missed:" << missed);
        CHECK(belonging > 0);
        CHECK(share >= program.target);
    }
}
