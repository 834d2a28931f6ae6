// A language switch with a window of 200 controls and a menu bar of 300 items open, all of them
// translated by the library: with FollowLanguageSwitch (the switch shows them all in the new
// language) against the same switch without it (the message file is only read again). VrInit
// acts once per process, so the program runs itself twice, once per option set, and prints the
// best switch of each, their ratio, and the heap bytes that remembering takes per text.
//
//   follow_bench.exe            both runs and the figures
//   follow_bench.exe --smoke    one short run of each, for CTest
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/heap.h"
#include "vrRTLu.h"

namespace {

constexpr int ControlCount = 200;
constexpr int PopupCount = 10;
constexpr int ItemsPerPopup = 29;  // with the 10 items of the bar, 300 menu items
constexpr unsigned German = 0x0407, French = 0x040C;

std::wstring SourceText(int i) { return L"Control label number " + std::to_wstring(i); }

std::wstring Record(unsigned language, const std::wstring& source, const wchar_t* translation, int i)
{
    unsigned long long key = VrGetStringKey(source.c_str());
    wchar_t line[200];
    swprintf(line, 200, L"#define U%04X_%03X%08X \"%ls %d\"\r\n", language, static_cast<unsigned>(key >> 32),
             static_cast<unsigned>(key & 0xFFFFFFFFu), translation, i);
    return line;
}

// Three texts in four have a translation in both languages, as in a partly translated program.
std::wstring MessageFileText()
{
    std::wstring text;
    for (int i = 0; i < ControlCount + PopupCount * (ItemsPerPopup + 1); ++i)
        if (i % 4 != 3)
            text += Record(German, SourceText(i), L"Steuerelement Nummer", i) +
                    Record(French, SourceText(i), L"Controle numero", i);
    return text;
}

std::wstring WriteMessageFile()
{
    std::wstring text = MessageFileText();
    std::string bytes(text.begin(), text.end());  // the records are ASCII
    wchar_t directory[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    swprintf(path, MAX_PATH, L"%lsvr-follow-bench-%lu.txt", directory, GetCurrentProcessId());
    FILE* file = _wfopen(path, L"wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

void ForgetStoredLanguage(const std::wstring& path)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VERBARIUM", 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, path.c_str());
        RegCloseKey(key);
    }
}

HMENU CreateMenuBar()
{
    HMENU bar = CreateMenu();
    int text = ControlCount;
    for (int p = 0; p < PopupCount; ++p) {
        HMENU popup = CreatePopupMenu();
        for (int i = 0; i < ItemsPerPopup; ++i)
            AppendMenuW(popup, MF_STRING, 1000 + text, SourceText(text++).c_str());
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), SourceText(text++).c_str());
    }
    return bar;
}

HWND CreateMainWindow()
{
    HWND window = CreateWindowExW(0, L"STATIC", L"Benchmark window", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                  CreateMenuBar(), GetModuleHandleW(nullptr), nullptr);
    for (int i = 0; i < ControlCount; ++i)
        CreateWindowExW(0, i % 2 ? L"BUTTON" : L"STATIC", SourceText(i).c_str(), WS_CHILD | WS_VISIBLE,
                        (i % 4) * 200, (i / 4) * 12, 190, 11, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), GetModuleHandleW(nullptr), nullptr);
    return window;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1e3 * double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// The least any switch that shows new texts must do: read and set every control's text and
// every menu item's text, and redraw the bar, here with texts made up beforehand.
struct BareWalk {
    HWND window;
    std::vector<HWND> controls;
    std::vector<std::pair<HMENU, int>> items;
    std::vector<std::wstring> texts[2];
};

BareWalk PrepareBareWalk(HWND window)
{
    BareWalk walk{window, {}, {}, {}};
    for (int i = 0; i < ControlCount; ++i)
        walk.controls.push_back(GetDlgItem(window, 100 + i));
    HMENU bar = GetMenu(window);
    for (int p = 0; p < PopupCount; ++p) {
        for (int i = 0; i < ItemsPerPopup; ++i)
            walk.items.emplace_back(GetSubMenu(bar, p), i);
        walk.items.emplace_back(bar, p);
    }
    for (size_t i = 0; i < walk.controls.size() + walk.items.size(); ++i) {
        walk.texts[0].push_back(L"Steuerelement Nummer " + std::to_wstring(i));
        walk.texts[1].push_back(L"Controle numero " + std::to_wstring(i));
    }
    return walk;
}

void RunBareWalk(const BareWalk& walk, int language)
{
    wchar_t text[10000];
    const std::vector<std::wstring>& texts = walk.texts[language];
    for (size_t i = 0; i < walk.controls.size(); ++i) {
        GetWindowTextW(walk.controls[i], text, 10000);
        SetWindowTextW(walk.controls[i], texts[i].c_str());
    }
    for (size_t i = 0; i < walk.items.size(); ++i) {
        GetMenuStringW(walk.items[i].first, walk.items[i].second, text, 500, MF_BYPOSITION);
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<wchar_t*>(texts[walk.controls.size() + i].c_str());
        SetMenuItemInfoW(walk.items[i].first, walk.items[i].second, TRUE, &info);
    }
    DrawMenuBar(walk.window);
}

double BestBareWalk(HWND window, int runs)
{
    BareWalk walk = PrepareBareWalk(window);
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        RunBareWalk(walk, run % 2);
        QueryPerformanceCounter(&to);
        best = std::min(best, Milliseconds(from, to));
    }
    return best;
}

// One run in this process: prints "<best switch in ms> <best bare walk in ms> <heap bytes the
// translation kept> <a text>".
int Measure(unsigned options, int switches)
{
    std::wstring path = WriteMessageFile();
    VrInit(path.c_str(), nullptr, German, nullptr, options | NoHook | NoStringRedirect | IgnoreStoredLanguage,
           nullptr, nullptr);
    HWND window = CreateMainWindow();
    size_t before = vrtest::HeapInUse();
    VrSetupDlg(window);
    size_t kept = vrtest::HeapInUse() - before;
    double best = 1e9;
    for (int run = 0; run < switches; ++run) {
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        VrSetCurrentLang(run % 2 ? German : French, 1);
        QueryPerformanceCounter(&to);
        best = std::min(best, Milliseconds(from, to));
    }
    wchar_t text[100] = {};
    GetWindowTextW(GetDlgItem(window, 100), text, 100);
    double bare = BestBareWalk(window, switches);
    std::printf("%.3f %.3f %lu %ls\n", best, bare, static_cast<unsigned long>(kept), text);
    DestroyWindow(window);
    _wunlink(path.c_str());
    ForgetStoredLanguage(path);
    return 0;
}

struct Figures {
    double switchMs = 0;
    double bareWalkMs = 0;
    unsigned long keptBytes = 0;
    std::string text;
};

// Runs this program again with "--measure <options> <switches>" and reads its line.
Figures RunMeasure(unsigned options, int switches)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t command[MAX_PATH + 64];
    swprintf(command, MAX_PATH + 64, L"\"%ls\" --measure %u %d", self, options, switches);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE read, write;
    CreatePipe(&read, &write, &inherit, 0);
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = write;
    PROCESS_INFORMATION process = {};
    Figures figures;
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return figures;
    CloseHandle(write);
    std::string output;
    char buffer[256];
    DWORD got;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got)
        output.append(buffer, got);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(read);
    char text[100] = {};
    std::sscanf(output.c_str(), "%lf %lf %lu %99[^\r\n]", &figures.switchMs, &figures.bareWalkMs, &figures.keptBytes,
                text);
    figures.text = text;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0)
        return Measure(static_cast<unsigned>(std::atoi(argv[2])), std::atoi(argv[3]));
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int switches = smoke ? 1 : 41;  // odd: the last one is to French
    Figures without, with;
    for (int round = 0; round < (smoke ? 1 : 3); ++round) {  // interleaved, so that both meet the same noise
        Figures a = RunMeasure(0, switches), b = RunMeasure(FollowLanguageSwitch, switches);
        if (round == 0 || a.switchMs < without.switchMs)
            without = a;
        if (round == 0 || b.switchMs < with.switchMs)
            with = b;
        with.bareWalkMs = std::min(round == 0 ? 1e9 : with.bareWalkMs, b.bareWalkMs);
    }
    const int texts = 1 + ControlCount + PopupCount * (ItemsPerPopup + 1);  // the window's title too
    std::printf("open: 1 window, %d controls, %d menu items; best of %d switches per run\n", ControlCount,
                PopupCount * (ItemsPerPopup + 1), switches);
    std::printf("control 0 after the last switch: without the option \"%s\", with it \"%s\"\n", without.text.c_str(),
                with.text.c_str());
    std::printf("switch without FollowLanguageSwitch (the file read again): %.3f ms\n", without.switchMs);
    std::printf("switch with FollowLanguageSwitch (and every text shown anew): %.3f ms\n", with.switchMs);
    std::printf("ratio: %.2f\n", without.switchMs > 0 ? with.switchMs / without.switchMs : 0.0);
    std::printf("the least a switch that shows new texts must do (read and set every text, redraw the bar): "
                "%.3f ms\n", with.bareWalkMs);
    std::printf("switch with FollowLanguageSwitch against the file read again plus that least: %.2f\n",
                with.switchMs / (without.switchMs + with.bareWalkMs));
    std::printf("heap kept by the first translation: %lu bytes without, %lu with: %.1f bytes per remembered text\n",
                without.keptBytes, with.keptBytes, double(with.keptBytes - without.keptBytes) / texts);
    return with.switchMs > 0 && without.switchMs > 0 ? 0 : 1;
}
