// vrrun_bench: the time from starting one of Wine's programs to its first visible top-level
// window, started through vrrun against started directly, in the same run; the median of several
// starts each, alternating. Through vrrun twice: with --pseudo (no message file read), and with
// a message file of the program's own resource texts pseudo-translated (language 0501), whose
// load, timed here with the library's own loader (the best of several), is part of the target:
// within 1.1 times the direct start plus that load. Under Wine, in a prefix of the build's
// width: wine bin/vrrun_bench.exe [--smoke].
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/crc_table.h"
#include "catalogue/message_writer.h"
#include "catalogue/pseudo.h"
#include "catalogue/utf8.h"
#include "resource_texts.h"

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

constexpr vr::LanguageId Pseudo = 0x0501;

std::string Utf8(const std::u16string& text)
{
    std::string utf8;
    for (char16_t unit : text)  // resource texts of Wine's programs: no surrogate pairs expected
        vr::AppendUtf8(utf8, std::u16string(1, unit));
    return utf8;
}

std::u16string Utf16(const std::string& utf8)
{
    std::wstring wide(utf8.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                      static_cast<int>(wide.size()));
    return std::u16string(wide.begin(), wide.begin() + (n > 0 ? n : 0));
}

// The distinct texts of the program's resources, in every language it holds.
std::set<std::u16string> ResourceTexts(const std::wstring& path)
{
    std::string bytes;
    if (std::FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const vr::pe::Module module = vr::pe::ReadModule(data, bytes.size());
    std::set<std::u16string> texts;
    for (const vr::pe::ResourceText& text : vr::pe::ReadResourceTexts(module, data).texts)
        texts.insert(text.text);
    return texts;
}

// A message file of the program's texts, each pseudo-translated; its path, empty when it could
// not be written.
std::wstring WriteMessageFile(const std::wstring& program, const std::wstring& name)
{
    wchar_t directory[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    const std::wstring path = std::wstring(directory) + L"vrrun_bench_" + name + L".vr";
    std::string bytes;
    for (const std::u16string& text : ResourceTexts(program))
        if (auto line = vr::RecordLine(vr::KeyCrcTable, {Pseudo, text, Utf16(vr::pseudo::Translate(Utf8(text)))}))
            bytes += Utf8(*line) + "\r\n";
    std::FILE* out = _wfopen(path.c_str(), L"wb");
    const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return out && std::fclose(out) == 0 && written && !bytes.empty() ? path : L"";
}

// Milliseconds of one load of the file by the library's loader, the best of `runs`.
double LoadTime(const std::wstring& path, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        vr::Catalogue catalogue;
        catalogue.messages.SetBucketCount(vr::MessageBucketCount, false);
        const Clock::time_point start = Clock::now();
        vr::LoadMessageFile(catalogue, Pseudo, reinterpret_cast<const char16_t*>(path.c_str()), u"");
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

struct Figures {
    double direct, pseudo, messages, load;
};

Figures Measure(const std::wstring& vrrun, const std::wstring& program, const std::wstring& messageFile, int runs)
{
    const std::wstring path = L"\"" + program + L"\"";
    const std::wstring withMessages = vrrun + L" --lang 0501 --messages \"" + messageFile + L"\" " + path;
    TimeToFirstWindow(path);  // the first start of a prefix loads more than the others
    std::vector<double> direct, pseudo, messages;
    for (int i = 0; i < runs; ++i) {
        direct.push_back(TimeToFirstWindow(path));
        pseudo.push_back(TimeToFirstWindow(vrrun + L" --pseudo " + path));
        messages.push_back(TimeToFirstWindow(withMessages));
    }
    return {Median(direct), Median(pseudo), Median(messages), LoadTime(messageFile, runs)};
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int runs = smoke ? 1 : 7;
    const wchar_t* programs[] = {L"%SystemRoot%\\system32\\notepad.exe", L"%SystemRoot%\\regedit.exe",
                                 L"%ProgramFiles%\\Windows NT\\Accessories\\wordpad.exe",
                                 L"%SystemRoot%\\system32\\winecfg.exe"};
    const std::wstring vrrun = L"\"" + OwnDirectory() + L"vrrun.exe\"";
    int failed = 0;
    std::printf("time to the first window, median of %d: through vrrun against started directly; the target is\n"
                "1.1 x plus the load of the program's message file (its resource texts, pseudo-translated)\n", runs);
    for (const wchar_t* program : programs) {
        const std::wstring name = wcsrchr(program, L'\\') + 1;
        const std::wstring path = Expanded(program), messageFile = WriteMessageFile(path, name);
        if (messageFile.empty()) {
            std::printf("  %-12ls cannot write its message file\n", name.c_str());
            ++failed;
            continue;
        }
        const Figures f = Measure(vrrun, path, messageFile, runs);
        DeleteFileW(messageFile.c_str());
        failed += f.direct < 0 || f.pseudo < 0 || f.messages < 0;
        const double direct = f.direct > 0 ? f.direct : 1e30;
        std::printf("  %-12ls direct %7.1f ms; --pseudo %7.1f ms: %.2f x; with its message file %7.1f ms: %.2f x; "
                    "the file loads in %.1f ms, so the target is %.2f x\n",
                    name.c_str(), f.direct, f.pseudo, f.pseudo / direct, f.messages, f.messages / direct, f.load,
                    1.1 + f.load / direct);
    }
    return failed ? 1 : 0;
}
