// A program that was not built for the library (it does not import it) for vrrun's tests: what
// it was given and what it sees, on standard output, by the mode of its first argument:
//   args          its command line as the system gives it, then each argument on a line
//   exit N        ends at once with exit code N (decimal or 0x hexadecimal)
//   dialog        whether the library was there when main began, and its first dialog's texts
//   pages         how many private regions are writable and executable at once
//   marker FILE   writes FILE, so that a test can tell that the program ran
//   whole         what a program not built for the library shows: its strings loaded by itself,
//                 by a pointer (buffer length 0), by a DLL loaded later and by the common
//                 controls (a property-sheet page title), a system DLL's own string, its menu bar
//                 as its window is created, a dialog of a thread started later, and texts it
//                 reads back and sets again (a label's, the page title's)
//   sysmenu       the Language submenu of a window's system menu, before and after choosing
//                 the language not checked, and a dialog's caption before and after
//   sysmenu-thread  the same, with the window and the dialog on a thread started later
//   setmenu       the menu bar of a window that gets it with SetMenu after it was created, and
//                 then another one in its place
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <prsht.h>

#include <cstdlib>
#include <string>

namespace {

void Print(const std::wstring& line)
{
    char bytes[4096];
    const int count = WideCharToMultiByte(CP_UTF8, 0, (line + L"\n").c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    DWORD written;
    if (count > 1)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, count - 1, &written, nullptr);
}

int ShowArguments()
{
    Print(L"command line: " + std::wstring(GetCommandLineW()));
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i)
        Print(L"argument: [" + std::wstring(arguments[i]) + L"]");
    LocalFree(arguments);
    return 0;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 255);
    return text;
}

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

int ShowDialog(bool libraryAtStart)
{
    Print(std::wstring(L"library at start: ") + (libraryAtStart ? L"yes" : L"no"));
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100), nullptr, Quiet, 0);
    if (!dialog)
        Print(L"no dialog: error " + std::to_wstring(GetLastError()));
    Print(L"caption: " + WindowText(dialog));
    Print(L"label: " + WindowText(GetDlgItem(dialog, 101)));
    DestroyWindow(dialog);
    return 0;
}

bool WritableAndExecutable(const MEMORY_BASIC_INFORMATION& region)
{
    return region.State == MEM_COMMIT && region.Type == MEM_PRIVATE &&
           (region.Protect & (PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY));
}

int CountWritableExecutable()
{
    int count = 0;
    MEMORY_BASIC_INFORMATION region;
    for (auto* at = static_cast<char*>(nullptr); VirtualQuery(at, &region, sizeof region);
         at = static_cast<char*>(region.BaseAddress) + region.RegionSize)
        count += WritableAndExecutable(region) ? 1 : 0;
    Print(L"writable executable regions: " + std::to_wstring(count));
    return 0;
}

int WriteMarker(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    return 0;
}

std::wstring LoadedString(HINSTANCE instance, UINT id)
{
    wchar_t text[256] = {};
    LoadStringW(instance, id, text, 256);
    return text;
}

std::wstring PointedString(UINT id)
{
    const wchar_t* pointer = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&pointer), 0);
    return pointer && length > 0 ? std::wstring(pointer, length) : L"";
}

std::wstring PluginString()
{
    HMODULE plugin = LoadLibraryW(L"run_plugin.dll");
    using Load = int(__stdcall*)(wchar_t*, int);
    auto load = reinterpret_cast<Load>(reinterpret_cast<void*>(GetProcAddress(plugin, "LoadProgramString")));
    if (!load)
        load = reinterpret_cast<Load>(reinterpret_cast<void*>(GetProcAddress(plugin, "LoadProgramString@8")));
    wchar_t text[256] = {};
    if (load)
        load(text, 256);
    return text;
}

// The tab of a page whose title is the program's string 201, which comctl32 loads.
std::wstring PageTitle()
{
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_USETITLE;
    page.hInstance = GetModuleHandleW(nullptr);
    page.pszTemplate = MAKEINTRESOURCEW(100);
    page.pszTitle = MAKEINTRESOURCEW(201);
    page.pfnDlgProc = Quiet;
    HPROPSHEETPAGE pages[] = {CreatePropertySheetPageW(&page)};
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_MODELESS;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = L"Sheet";
    header.nPages = 1;
    header.phpage = pages;
    HWND sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    wchar_t text[256] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(PropSheet_GetTabControl(sheet), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    Print(L"page title: " + std::wstring(text));
    SendMessageW(PropSheet_GetTabControl(sheet), TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SendMessageW(PropSheet_GetTabControl(sheet), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    DestroyWindow(sheet);
    return text;
}

// A label's text set from the program's code, read back and set again.
std::wstring LabelSetAgain()
{
    HWND label = CreateWindowW(L"Static", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowTextW(label, L"Set from code");
    Print(L"code text: " + WindowText(label));
    SetWindowTextW(label, WindowText(label).c_str());
    const std::wstring shown = WindowText(label);
    DestroyWindow(label);
    return shown;
}

std::wstring MenuBarItem()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RunTargetFrame";
    RegisterClassW(&windowClass);
    HWND frame = CreateWindowW(L"RunTargetFrame", L"Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                               LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(300)), windowClass.hInstance, nullptr);
    wchar_t text[256] = {};
    GetMenuStringW(GetMenu(frame), 0, text, 256, MF_BYPOSITION);
    DestroyWindow(frame);
    return text;
}

DWORD WINAPI ShowThreadDialog(LPVOID)
{
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100), nullptr, Quiet, 0);
    Print(L"later thread's dialog: " + WindowText(dialog));
    DestroyWindow(dialog);
    return 0;
}

int ShowWholeProgram()
{
    InitCommonControls();
    Print(L"own string: " + LoadedString(GetModuleHandleW(nullptr), 200));
    Print(L"pointed string: " + PointedString(200));
    Print(L"plugin string: " + PluginString());
    Print(L"page title set again: " + PageTitle());
    Print(L"code text set again: " + LabelSetAgain());
    Print(L"system string: " + LoadedString(GetModuleHandleW(L"user32.dll"), 2));
    Print(L"menu bar: " + MenuBarItem());
    HANDLE thread = CreateThread(nullptr, 0, ShowThreadDialog, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return 0;
}

std::wstring ItemTextAt(HMENU menu, int position)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return text;
}

// "Sprache: [Deutsch] Französisch", the checked item in brackets; the command of the first
// item not checked in `unchecked`.
std::wstring DescribeLanguageMenu(HMENU systemMenu, UINT& unchecked)
{
    const int last = GetMenuItemCount(systemMenu) - 1;
    HMENU submenu = GetSubMenu(systemMenu, last);
    std::wstring line = ItemTextAt(systemMenu, last) + L":";
    for (int i = 0; submenu && i < GetMenuItemCount(submenu); ++i) {
        const bool checked = GetMenuState(submenu, i, MF_BYPOSITION) & MF_CHECKED;
        line += checked ? L" [" + ItemTextAt(submenu, i) + L"]" : L" " + ItemTextAt(submenu, i);
        if (!checked && !unchecked)
            unchecked = GetMenuItemID(submenu, i);
    }
    return line;
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int ShowSystemMenu()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RunTargetFrame";
    RegisterClassW(&windowClass);
    HWND frame = CreateWindowW(L"RunTargetFrame", L"Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100), nullptr, Quiet, 0);
    HMENU systemMenu = GetSystemMenu(frame, FALSE);
    UINT other = 0;
    Print(L"before: " + DescribeLanguageMenu(systemMenu, other) + L"; caption: " + WindowText(dialog));
    PostMessageW(frame, WM_SYSCOMMAND, other, 0);
    PumpMessages();
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(systemMenu), MAKELPARAM(0, TRUE));
    UINT unused = 0;
    Print(L"after: " + DescribeLanguageMenu(systemMenu, unused) + L"; caption: " + WindowText(dialog));
    DestroyWindow(dialog);
    DestroyWindow(frame);
    return 0;
}

DWORD WINAPI ShowSystemMenuThread(LPVOID)
{
    ShowSystemMenu();
    return 0;
}

int ShowSystemMenuOnThread()
{
    HANDLE thread = CreateThread(nullptr, 0, ShowSystemMenuThread, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return 0;
}

// A bar of one popup with one item, made from code.
HMENU MenuBar(const wchar_t* popupText)
{
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 301, L"Own &item");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), popupText);
    return bar;
}

int ShowSetMenu()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RunTargetFrame";
    RegisterClassW(&windowClass);
    HWND frame = CreateWindowW(L"RunTargetFrame", L"Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
    SetMenu(frame, LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(300)));
    Print(L"menu set later: " + ItemTextAt(GetMenu(frame), 0));
    ShowWindow(frame, SW_SHOW);
    HMENU first = GetMenu(frame);
    SetMenu(frame, MenuBar(L"&Second menu"));
    DestroyMenu(first);
    Print(L"menu changed: " + ItemTextAt(GetMenu(frame), 0));
    Print(L"its item: " + ItemTextAt(GetSubMenu(GetMenu(frame), 0), 0));
    DestroyWindow(frame);
    return 0;
}

} // namespace

int main()
{
    const bool libraryAtStart = GetModuleHandleW(L"vrRTLu.dll") != nullptr;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring mode = count > 1 ? arguments[1] : L"";
    if (mode == L"exit" && count > 2)
        ExitProcess(static_cast<UINT>(std::wcstoul(arguments[2], nullptr, 0)));
    if (mode == L"marker" && count > 2)
        return WriteMarker(arguments[2]);
    if (mode == L"dialog")
        return ShowDialog(libraryAtStart);
    if (mode == L"whole")
        return ShowWholeProgram();
    if (mode == L"sysmenu")
        return ShowSystemMenu();
    if (mode == L"sysmenu-thread")
        return ShowSystemMenuOnThread();
    if (mode == L"setmenu")
        return ShowSetMenu();
    if (mode == L"pages")
        return CountWritableExecutable();
    return ShowArguments();
}
