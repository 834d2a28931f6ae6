// VrSetupDlg on a dialog of 200 controls against the least any walk must do: EnumChildWindows
// with a callback that reads each text and sets it back. Prints the best of several runs of each
// and their ratio; texts are put back to their source form before every run, outside the timing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "vrRTLu.h"

namespace {

constexpr int ControlCount = 200;
constexpr int Runs = 40;

std::wstring SourceText(int i) { return L"Control label number " + std::to_wstring(i); }

std::wstring Utf8Record(int i)
{
    std::wstring source = SourceText(i);
    unsigned long long key = VrGetStringKey(source.c_str());
    wchar_t line[200];
    swprintf(line, 200, L"#define U0407_%03X%08X \"Steuerelement Nummer %d\"\r\n", static_cast<unsigned>(key >> 32),
             static_cast<unsigned>(key & 0xFFFFFFFFu), i);
    return line;
}

// Half the controls have a translation, as in a partly translated program.
void StartLibrary()
{
    std::wstring text;
    for (int i = 0; i < ControlCount; i += 2)
        text += Utf8Record(i);
    std::string bytes(text.begin(), text.end());  // the records are ASCII
    wchar_t directory[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    swprintf(path, MAX_PATH, L"%lsvr-dialog-bench-%lu.txt", directory, GetCurrentProcessId());
    FILE* file = _wfopen(path, L"wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    VrInit(path, nullptr, 0x0407, nullptr, NoHook | NoStringRedirect | IgnoreStoredLanguage, nullptr, nullptr);
    _wunlink(path);
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VERBARIUM", 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, path);
        RegCloseKey(key);
    }
}

HWND CreateDialogWindow(std::vector<HWND>& controls)
{
    HWND dialog = CreateWindowExW(0, L"STATIC", L"Benchmark dialog", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    for (int i = 0; i < ControlCount; ++i)
        controls.push_back(CreateWindowExW(0, i % 2 ? L"BUTTON" : L"STATIC", SourceText(i).c_str(),
                                           WS_CHILD | WS_VISIBLE, (i % 4) * 200, (i / 4) * 12, 190, 11, dialog,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000 + i)),
                                           GetModuleHandleW(nullptr), nullptr));
    return dialog;
}

void ResetTexts(const std::vector<HWND>& controls)
{
    for (int i = 0; i < ControlCount; ++i)
        SetWindowTextW(controls[i], SourceText(i).c_str());
}

BOOL CALLBACK ReadAndSetBack(HWND window, LPARAM)
{
    wchar_t text[10000];
    GetWindowTextW(window, text, 10000);
    SetWindowTextW(window, text);
    return TRUE;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

template <class Walk> double BestOf(const std::vector<HWND>& controls, Walk walk)
{
    LARGE_INTEGER frequency, from, to;
    QueryPerformanceFrequency(&frequency);
    double best = 1e9;
    for (int run = 0; run < Runs; ++run) {
        ResetTexts(controls);
        QueryPerformanceCounter(&from);
        walk();
        QueryPerformanceCounter(&to);
        best = std::min(best, Seconds(from, to, frequency));
    }
    return best;
}

} // namespace

int main()
{
    StartLibrary();
    std::vector<HWND> controls;
    HWND dialog = CreateDialogWindow(controls);
    VrSetupDlg(dialog);
    wchar_t check[100];
    GetWindowTextW(controls[0], check, 100);
    std::printf("control 0 after VrSetupDlg: %ls\n", check);

    double baseline = 1e9, library = 1e9;
    for (int round = 0; round < 3; ++round) {  // interleaved, so that both meet the same noise
        baseline = std::min(baseline, BestOf(controls, [&] { EnumChildWindows(dialog, ReadAndSetBack, 0); }));
        library = std::min(library, BestOf(controls, [&] { VrSetupDlg(dialog); }));
    }
    std::printf("controls: %d, best of %d runs\n", ControlCount, Runs);
    std::printf("baseline (EnumChildWindows + GetWindowTextW + SetWindowTextW): %.3f ms\n", baseline * 1e3);
    std::printf("VrSetupDlg: %.3f ms\n", library * 1e3);
    std::printf("ratio: %.2f (target <= 1.30)\n", library / baseline);
    DestroyWindow(dialog);
    return 0;
}
