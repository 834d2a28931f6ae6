// Texts set from code (TranslateCodeTexts): creating and filling a list view of 20 columns and
// 2,000 items of 20 texts each and a combo box of 500 items, with the option against without
// it, and the heap bytes a translated text keeps with FollowLanguageSwitch; with that option too,
// the fill and a switch to French and back of what was filled. Column and combo-box texts have
// translations (three in four), list-view items do not, as in a program that shows its data.
// VrInit acts once per process, so the program runs itself once per option set.
//
//   code_texts_bench.exe            the figures
//   code_texts_bench.exe --smoke    one short run of each, for CTest
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/heap.h"
#include "vrRTLu.h"

namespace {

constexpr int Columns = 20, Rows = 2000, ComboItems = 500;
constexpr unsigned German = 0x0407, French = 0x040C;

std::wstring ColumnText(int i) { return L"Column heading " + std::to_wstring(i); }
std::wstring ComboText(int i) { return L"Choice of the combo box " + std::to_wstring(i); }

std::wstring Record(const std::wstring& source, int i)
{
    unsigned long long key = VrGetStringKey(source.c_str());
    wchar_t line[400];
    swprintf(line, 400, L"#define U%04X_%03X%08X \"Uebersetzt %d\"\r\n#define U%04X_%03X%08X \"Traduit %d\"\r\n", German,
             static_cast<unsigned>(key >> 32), static_cast<unsigned>(key & 0xFFFFFFFFu), i, French,
             static_cast<unsigned>(key >> 32), static_cast<unsigned>(key & 0xFFFFFFFFu), i);
    return line;
}

std::wstring WriteMessageFile()
{
    std::wstring text;
    for (int i = 0; i < ComboItems; ++i)
        if (i % 4 != 3)
            text += (i < Columns ? Record(ColumnText(i), i) : L"") + Record(ComboText(i), i);
    std::string bytes(text.begin(), text.end());  // the records are ASCII
    wchar_t directory[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    swprintf(path, MAX_PATH, L"%lsvr-code-texts-bench-%lu.txt", directory, GetCurrentProcessId());
    FILE* file = _wfopen(path, L"wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

void Fill(HWND window, int rows)
{
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT, 0, 0, 600, 400, window, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    for (int c = 0; c < Columns; ++c) {
        std::wstring text = ColumnText(c);
        LVCOLUMNW column = {LVCF_TEXT | LVCF_WIDTH, 0, 60, text.data()};
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    wchar_t cell[40];
    for (int r = 0; r < rows; ++r) {
        swprintf(cell, 40, L"Row %d", r);
        LVITEMW item = {LVIF_TEXT, r, 0, 0, 0, cell};
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < Columns; ++c) {
            swprintf(cell, 40, L"Cell %d.%d", r, c);
            LVITEMW sub = {LVIF_TEXT, r, c, 0, 0, cell};
            SendMessageW(list, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&sub));
        }
    }
    HWND combo = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 200, 300, window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    for (int i = 0; i < ComboItems; ++i)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ComboText(i).c_str()));
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1e3 * double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// A switch to French and back to German with the last fill open: the better of the two, in ms.
double SwitchMilliseconds()
{
    double best = 1e9;
    for (unsigned language : {French, German}) {
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        VrSetCurrentLang(language, 1);
        QueryPerformanceCounter(&to);
        best = std::min(best, Milliseconds(from, to));
    }
    return best;
}

// One run in this process: prints "<best fill in ms> <heap bytes kept by one fill> <switch in ms>".
int Measure(unsigned options, int runs, int rows)
{
    std::wstring path = WriteMessageFile();
    VrInit(path.c_str(), nullptr, German, nullptr, options | NoStringRedirect | IgnoreStoredLanguage, nullptr, nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    double best = 1e9, switching = 0;
    long long kept = 0;
    for (int run = 0; run < runs; ++run) {
        HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        const size_t before = vrtest::HeapInUse();
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        Fill(window, rows);
        QueryPerformanceCounter(&to);
        kept = static_cast<long long>(vrtest::HeapInUse()) - static_cast<long long>(before);
        best = std::min(best, Milliseconds(from, to));
        if (run == runs - 1)
            switching = SwitchMilliseconds();
        DestroyWindow(window);
    }
    std::printf("%.3f %lld %.3f\n", best, kept, switching);
    _wunlink(path.c_str());
    return 0;
}

struct Figures {
    double fillMs = 0;
    long long keptBytes = 0;
    double switchMs = 0;
};

// Runs this program again with "--measure <options> <runs> <rows>" and reads its line.
Figures RunMeasure(unsigned options, int runs, int rows)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t command[MAX_PATH + 64];
    swprintf(command, MAX_PATH + 64, L"\"%ls\" --measure %u %d %d", self, options, runs, rows);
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
    std::sscanf(output.c_str(), "%lf %lld %lf", &figures.fillMs, &figures.keptBytes, &figures.switchMs);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--measure") == 0)
        return Measure(static_cast<unsigned>(std::atoi(argv[2])), std::atoi(argv[3]), std::atoi(argv[4]));
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int runs = smoke ? 1 : 5, rows = smoke ? 20 : Rows;
    Figures off, on, following;
    for (int round = 0; round < (smoke ? 1 : 3); ++round) {  // interleaved, so that all meet the same noise
        Figures a = RunMeasure(0, runs, rows), b = RunMeasure(TranslateCodeTexts, runs, rows),
                c = RunMeasure(TranslateCodeTexts | FollowLanguageSwitch, runs, rows);
        if (round == 0 || a.fillMs < off.fillMs)
            off = a;
        if (round == 0 || b.fillMs < on.fillMs)
            on = b;
        if (round == 0 || c.fillMs < following.fillMs)
            following = c;
    }
    const int translated = Columns + ComboItems;        // every column and combo-box item
    const int remembered = translated + rows * Columns;  // and every list-view text, translated or not
    std::printf("list view of %d columns and %d items of %d texts, combo box of %d items (%s):\n", Columns, rows,
                Columns, ComboItems, sizeof(void*) == 8 ? "x64" : "x86");
    std::printf("  without TranslateCodeTexts  %8.2f ms\n", off.fillMs);
    std::printf("  with TranslateCodeTexts     %8.2f ms   ratio %.3f (target at most 1.15)\n", on.fillMs,
                off.fillMs > 0 ? on.fillMs / off.fillMs : 0.0);
    std::printf("  with FollowLanguageSwitch too %8.2f ms   ratio %.3f\n", following.fillMs,
                off.fillMs > 0 ? following.fillMs / off.fillMs : 0.0);
    std::printf("  a switch with all of it open (FollowLanguageSwitch): %.2f ms; without following: %.2f ms\n",
                following.switchMs, on.switchMs);
    std::printf("  heap kept by a fill: %lld bytes without, %lld with, %lld with FollowLanguageSwitch\n",
                off.keptBytes, on.keptBytes, following.keptBytes);
    std::printf("  extra heap per translated text: %.1f bytes with the option; %.1f bytes per remembered text"
                " (%d) with FollowLanguageSwitch\n",
                double(on.keptBytes - off.keptBytes) / translated, double(following.keptBytes - off.keptBytes) / remembered,
                remembered);
    return off.fillMs > 0 && on.fillMs > 0 ? 0 : 1;
}
