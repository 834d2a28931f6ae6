// What the library costs a host: in a fresh host process, the working set (GetProcessMemoryInfo)
// before VrInit, after it and after switches, the peak, the time of VrInit against one switch,
// and VrGetStr against wcslen of the same texts. 10,000 messages in 30 languages (about 22 MB).
//   memory_bench                      the library beside this program
//   memory_bench --before old.dll     the same, and then for another build of the library
//   memory_bench --big                a 1 GB file of 30 languages, VrInit and one switch
// The file is written to the temporary directory and removed afterwards.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench_files.h"

namespace {

constexpr int LanguageCount = 30;
constexpr int Rounds = 7;

using InitFunction = int(__stdcall*)(const wchar_t*, const wchar_t*, unsigned, const unsigned short*, unsigned,
                                     const void*, void*);
using SetLangFunction = int(__stdcall*)(unsigned, int);
using GetStrFunction = const wchar_t*(__stdcall*)(const wchar_t*);
using CountFunction = int(__stdcall*)();

struct Library {
    InitFunction init;
    SetLangFunction setLang;
    GetStrFunction getStr;
    CountFunction messageCount;
};

FARPROC Export(HMODULE module, const char* decorated, const char* plain)
{
    FARPROC found = GetProcAddress(module, decorated);
    return found ? found : GetProcAddress(module, plain);
}

bool LoadLibraryUnderTest(const std::wstring& path, Library& library)
{
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return false;
    library.init = reinterpret_cast<InitFunction>(Export(module, "__VrInit@28", "_VrInit"));
    library.setLang = reinterpret_cast<SetLangFunction>(Export(module, "_VrSetCurrentLang@8", "VrSetCurrentLang"));
    library.getStr = reinterpret_cast<GetStrFunction>(Export(module, "_VrGetStr@4", "VrGetStr"));
    library.messageCount = reinterpret_cast<CountFunction>(Export(module, "_VrGetMessageCount@0", "VrGetMessageCount"));
    return library.init && library.setLang && library.getStr && library.messageCount;
}

double Now()
{
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return double(count.QuadPart) / double(frequency.QuadPart);
}

PROCESS_MEMORY_COUNTERS Memory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

double Megabytes(double bytes) { return bytes / 1e6; }

// Texts to look up: sources of about 20 characters and of 200 (hits), and the same with their
// last character changed (misses).
struct LookupTexts {
    std::vector<std::wstring> short20, long200, shortMisses, longMisses;
};

LookupTexts ChooseTexts(const std::vector<std::u16string>& sources)
{
    LookupTexts texts;
    for (const std::u16string& source : sources) {
        std::wstring text(source.begin(), source.end());
        std::wstring miss = text;
        miss.back() = L'~';
        if (text.size() >= 17 && text.size() <= 23) {
            texts.short20.push_back(text);
            texts.shortMisses.push_back(miss);
        } else if (text.size() == 200) {
            texts.long200.push_back(text);
            texts.longMisses.push_back(miss);
        }
    }
    return texts;
}

volatile std::size_t sink;

template <class Each>
double BestOf(const std::vector<std::wstring>& texts, Each each)
{
    double best = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        double start = Now();
        for (int repeat = 0; repeat < 20; ++repeat)
            for (const std::wstring& text : texts)
                each(text.c_str());
        best = std::min(best, Now() - start);
    }
    return best * 1e9 / (20.0 * texts.size());
}

void MeasureLookups(const Library& library, const std::vector<std::wstring>& texts, const char* what)
{
    double lookup = BestOf(texts, [&](const wchar_t* text) { sink = sink + std::size_t(library.getStr(text)[0]); });
    double length = BestOf(texts, [&](const wchar_t* text) { sink = sink + std::wcslen(text); });
    std::printf("  VrGetStr %-24s %7.1f ns, wcslen %6.1f ns: %5.2f x wcslen\n", what, lookup, length, lookup / length);
}

// The child: everything measured in a process that has done nothing else.
// fixedCost: the working set that VrInit and the switches add with a message file of a few
// records (code pages, locale data, registry), measured in a process of its own; it is not the
// catalogue's. A child run with fixedCost < 0 measures it and reports it as its exit code, in KB.
int RunChild(const std::wstring& dll, const std::wstring& path, double currentTextBytes, bool big, double fixedCost)
{
    Library library;
    if (!LoadLibraryUnderTest(dll, library)) {
        std::printf("  cannot load %ls\n", dll.c_str());
        return 1;
    }
    PROCESS_MEMORY_COUNTERS before = Memory();
    double start = Now();
    library.init(path.c_str(), nullptr, bench::BenchLanguage(0), nullptr, 0x0100 | 0x0005 | 0x0002, nullptr, nullptr);
    double initTime = Now() - start;
    PROCESS_MEMORY_COUNTERS afterInit = Memory();
    int messages = library.messageCount();
    double switchTime = 1e30;
    PROCESS_MEMORY_COUNTERS afterSwitch = afterInit;
    for (int round = 0; round < (big ? 1 : 4); ++round) {
        start = Now();
        library.setLang(bench::BenchLanguage(round % 2 ? 0 : 1), 1);
        switchTime = std::min(switchTime, Now() - start);
        afterSwitch = Memory();
    }
    if (fixedCost < 0)
        return int((double(afterSwitch.WorkingSetSize) - double(before.WorkingSetSize)) / 1024);
    double base = double(before.WorkingSetSize) + fixedCost;
    double resident = double(afterSwitch.WorkingSetSize) - base;
    double peak = double(afterSwitch.PeakWorkingSetSize) - base;
    std::printf("  working set that the same calls add with a file of 2 x 2 records: %.2f MB, taken off below\n",
                Megabytes(fixedCost));
    double residentTarget = 2 * currentTextBytes + 1e6;
    std::printf("  messages in the current language: %d; its UTF-16 texts %.2f MB\n", messages,
                Megabytes(currentTextBytes));
    std::printf("  working set before VrInit %.1f MB; after VrInit +%.2f MB; after switches +%.2f MB; peak +%.2f MB\n",
                Megabytes(base), Megabytes(double(afterInit.WorkingSetSize) - base), Megabytes(resident),
                Megabytes(peak));
    std::printf("  resident after a switch: %5.2f x (2 x texts + 1 MB) [target <= 1]\n", resident / residentTarget);
    std::printf("  peak: %5.2f x (2 x texts + 5 MB) [target <= 1]\n", peak / (residentTarget + 4e6));
    std::printf("  VrInit %.1f ms, one switch %.1f ms: VrInit %.2f x a switch [target <= 1.3]\n", initTime * 1e3,
                switchTime * 1e3, initTime / switchTime);
    if (!big) {
        LookupTexts texts = ChooseTexts(bench::SourceTexts(10000));
        MeasureLookups(library, texts.short20, "hits, ~20 characters");
        MeasureLookups(library, texts.shortMisses, "misses, ~20 characters");
        MeasureLookups(library, texts.long200, "hits, 200 characters");
        MeasureLookups(library, texts.longMisses, "misses, 200 characters");
    }
    return messages > 0 ? 0 : 1;
}

std::wstring ThisProgram()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::wstring Beside(const wchar_t* name)
{
    std::wstring path = ThisProgram();
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

DWORD Spawn(const std::wstring& arguments)
{
    std::wstring commandLine = L"\"" + ThisProgram() + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return ~DWORD(0);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::fflush(stdout);
    if (argc == 7 && std::wstring(argv[1]) == L"--child")
        return RunChild(argv[2], argv[3], _wtof(argv[4]), argv[5][0] == L'1', _wtof(argv[6]));
    bool big = argc > 1 && std::wstring(argv[1]) == L"--big";
    int messages = big ? 450000 : 10000;
    wchar_t directory[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    std::wstring path = std::wstring(directory) + L"vr_memory_bench.vr";
    bench::BenchFile file = bench::WriteBenchFile(path, messages, LanguageCount, bench::SourceTexts(messages));
    if (!file.written)
        return 1;
    std::printf("%d messages x %d languages, %.1f MB UTF-8\n", messages, LanguageCount, Megabytes(double(file.bytes)));
    std::wstring tinyPath = std::wstring(directory) + L"vr_memory_bench_tiny.vr";
    bench::WriteBenchFile(tinyPath, 2, 2, bench::SourceTexts(2));
    std::vector<std::pair<std::wstring, std::wstring>> libraries = {{L"this build", Beside(L"vrRTLu.dll")}};
    if (argc > 2 && std::wstring(argv[1]) == L"--before")
        libraries.push_back({L"before", argv[2]});
    DWORD failed = 0;
    for (const auto& library : libraries) {
        std::printf("%ls (%ls):\n", library.first.c_str(), library.second.c_str());
        std::fflush(stdout);
        DWORD fixedKb = Spawn(L"--child \"" + library.second + L"\" \"" + tinyPath + L"\" 0 0 -1");
        failed |= Spawn(L"--child \"" + library.second + L"\" \"" + path + L"\" " + std::to_wstring(file.textBytes[0]) +
                        (big ? L" 1 " : L" 0 ") + std::to_wstring(fixedKb * 1024.0));
    }
    DeleteFileW(path.c_str());
    DeleteFileW(tinyPath.c_str());
    return failed ? 1 : 0;
}
