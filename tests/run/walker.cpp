// The walker: a DLL the Wine-programs test loads into a running program. A thread of its own
// finds the program's main window and writes, one per line, every text visible there: the
// window's caption and its descendants' texts, then its menu bar and each drop-down at every
// depth, each opened as a user opens it (WM_INITMENUPOPUP, which the library's hook sees on
// the window's thread). The lines go to the file named by VR_WALK_OUTPUT, "kind<TAB>text",
// written whole through a temporary file, the walk being the same in every run of a program.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    std::string utf8(text.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(n > 0 ? n : 0);
    return utf8;
}

void Add(std::string& report, const char* kind, const std::wstring& text)
{
    if (!text.empty())
        report += std::string(kind) + "\t" + Utf8(text) + "\n";
}

std::wstring TextOf(HWND window)
{
    wchar_t text[1024] = {};
    // Not GetWindowText, which asks the window's thread of an edit control for its whole content.
    InternalGetWindowText(window, text, 1024);
    return text;
}

BOOL CALLBACK AddChild(HWND window, LPARAM report)
{
    if (IsWindowVisible(window))
        Add(*reinterpret_cast<std::string*>(report), "window", TextOf(window));
    return TRUE;
}

void AddMenu(std::string& report, HWND owner, HMENU menu, int depth)
{
    for (int i = 0; depth < 8 && i < GetMenuItemCount(menu); ++i) {
        wchar_t text[512] = {};
        GetMenuStringW(menu, i, text, 512, MF_BYPOSITION);
        Add(report, "menu", text);
        if (HMENU submenu = GetSubMenu(menu, i)) {
            SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), i);
            AddMenu(report, owner, submenu, depth + 1);
        }
    }
}

BOOL CALLBACK FindMain(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void WriteReport(const std::string& report)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VR_WALK_OUTPUT", path, MAX_PATH))
        return;
    const std::wstring temporary = std::wstring(path) + L".part";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

DWORD WINAPI Walk(LPVOID)
{
    HWND main = nullptr;
    for (int tries = 0; !main && tries < 200; ++tries, Sleep(main ? 0 : 50))
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&main));
    std::string report;
    if (main) {
        Add(report, "caption", TextOf(main));
        EnumChildWindows(main, AddChild, reinterpret_cast<LPARAM>(&report));
        if (HMENU menu = GetMenu(main))
            AddMenu(report, main, menu, 0);
    }
    WriteReport(main ? report : "none\tno main window\n");
    return 0;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        CloseHandle(CreateThread(nullptr, 0, Walk, nullptr, 0, nullptr));
    return TRUE;
}
