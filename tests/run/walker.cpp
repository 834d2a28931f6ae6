// The walker: a DLL the Wine-programs test loads into a running program. A thread of its own
// finds the program's main window and writes, one per line, every text visible there: the
// window's caption and its descendants' texts, then its menu bar and each drop-down at every
// depth, each opened as a user opens it (WM_INITMENUPOPUP, which the library's hook sees on
// the window's thread), then the dialogs VR_WALK_DIALOGS names, each opened as the program
// opens it, read and closed again:
//   c<id>     the menu command <id>, posted to the main window as WM_COMMAND;
//   p<index>  the page <index> of a main window that is a property sheet (PSM_SETCURSEL).
// The lines go to the file named by VR_WALK_OUTPUT, "where<TAB>module<TAB>set<TAB>text", where
// module is the file name of the module whose instance created the window (the program's for
// menus) and set is A for a window of the ANSI character set (IsWindowUnicode false), whose
// text holds only what the ANSI code page has, W for any other,
// written whole through a temporary file, the walk being the same in every run of a program.
// Each wait is bounded; what did not happen in time is a line "missing<TAB><TAB>why". With
// VR_WALK_CLOSE set, the main window is then closed, so that the program ends by itself.
#include <windows.h>
#include <commctrl.h>

#include <cwctype>
#include <set>
#include <string>

namespace {

constexpr DWORD DialogWait = 10000;  // milliseconds for a dialog to open, or to close
constexpr DWORD Settle = 700;        // for a dialog just opened to fill its controls

std::string Utf8(const std::wstring& text)
{
    std::string utf8(text.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(n > 0 ? n : 0);
    return utf8;
}

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[1024] = {};
    return GetEnvironmentVariableW(name, value, 1024) < 1024 ? value : L"";
}

struct Report {
    std::string lines;
    std::wstring where;  // the part of the walk: "main", "menu", "dialog c261", ...
    void Add(const std::wstring& module, bool ansi, const std::wstring& text)
    {
        if (!text.empty())
            lines += Utf8(where) + "\t" + Utf8(module) + (ansi ? "\tA\t" : "\tW\t") + Utf8(text) + "\n";
    }
    void Missing(const std::wstring& why) { lines += "missing\t\t\t" + Utf8(where + L": " + why) + "\n"; }
};

std::wstring ModuleName(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetModuleFileNameW(module, path, MAX_PATH))
        return L"";
    std::wstring name = path;
    name = name.substr(name.find_last_of(L'\\') + 1);
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towlower(c));
    return name;
}

std::wstring ModuleOf(HWND window)
{
    return ModuleName(reinterpret_cast<HMODULE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)));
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
        reinterpret_cast<Report*>(report)->Add(ModuleOf(window), !IsWindowUnicode(window), TextOf(window));
    return TRUE;
}

// A window's caption, then its visible descendants' texts.
void AddWindow(Report& report, HWND window)
{
    report.Add(ModuleOf(window), !IsWindowUnicode(window), TextOf(window));
    EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&report));
}

void AddMenu(Report& report, HWND owner, HMENU menu, int depth)
{
    const std::wstring program = ModuleName(nullptr);
    for (int i = 0; depth < 8 && i < GetMenuItemCount(menu); ++i) {
        wchar_t text[512] = {};
        GetMenuStringW(menu, i, text, 512, MF_BYPOSITION);
        report.Add(program, false, text);
        if (HMENU submenu = GetSubMenu(menu, i)) {
            SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), i);
            AddMenu(report, owner, submenu, depth + 1);
        }
    }
}

// The visible top-level windows of this process: the main window is the first without owner.
struct TopWindows {
    std::set<HWND> all;
    HWND main = nullptr;
};

BOOL CALLBACK AddTop(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window))
        return TRUE;
    auto* top = reinterpret_cast<TopWindows*>(found);
    top->all.insert(window);
    if (!top->main && !GetWindow(window, GW_OWNER))
        top->main = window;
    return TRUE;
}

TopWindows FindTopWindows()
{
    TopWindows top;
    EnumWindows(AddTop, reinterpret_cast<LPARAM>(&top));
    return top;
}

// The first visible top-level window of the process not among those before; none in time: null.
HWND AwaitNewWindow(const std::set<HWND>& before)
{
    for (DWORD waited = 0; waited < DialogWait; waited += 50, Sleep(50))
        for (HWND window : FindTopWindows().all)
            if (!before.count(window))
                return Sleep(Settle), window;
    return nullptr;
}

bool AwaitGone(HWND window)
{
    for (DWORD waited = 0; waited < DialogWait / 2; waited += 50, Sleep(50))
        if (!IsWindow(window) || !IsWindowVisible(window))
            return true;
    return false;
}

// Cancel as a user would; a dialog that takes no Cancel is sent WM_CLOSE.
bool CloseDialog(HWND dialog)
{
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (AwaitGone(dialog))
        return true;
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    return AwaitGone(dialog);
}

void AddCommandDialog(Report& report, HWND main, UINT command)
{
    const std::set<HWND> before = FindTopWindows().all;
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    HWND dialog = AwaitNewWindow(before);
    if (!dialog)
        return report.Missing(L"no window opened");
    AddWindow(report, dialog);
    if (!CloseDialog(dialog))
        report.Missing(L"the dialog did not close");
}

HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// The sheet's tab shows the new page before the page is made current and shown: the page counts
// once it is another than before, and visible.
void AddPage(Report& report, HWND sheet, int index)
{
    const HWND before = CurrentPage(sheet);
    PostMessageW(sheet, PSM_SETCURSEL, index, 0);
    HWND page = nullptr;
    for (DWORD waited = 0; waited < DialogWait && !page; waited += 50, Sleep(50)) {
        HWND current = CurrentPage(sheet);
        HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
        if (current && current != before && IsWindowVisible(current) && tab && TabCtrl_GetCurSel(tab) == index)
            page = current;
    }
    if (!page)
        return report.Missing(L"the page did not come up");
    Sleep(Settle);
    AddWindow(report, page);
}

// "c261,p1": the dialogs to walk, in order.
void AddDialogs(Report& report, HWND main, const std::wstring& list)
{
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find(L',', at) == std::wstring::npos ? list.size() : list.find(L',', at);
        const std::wstring item = list.substr(at, end - at);
        at = end + 1;
        if (item.size() < 2)
            continue;
        report.where = L"dialog " + item;
        const int number = _wtoi(item.c_str() + 1);
        item[0] == L'p' ? AddPage(report, main, number) : AddCommandDialog(report, main, number);
    }
}

void WriteReport(const std::string& report)
{
    const std::wstring path = Environment(L"VR_WALK_OUTPUT");
    if (path.empty())
        return;
    const std::wstring temporary = path + L".part";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

DWORD WINAPI Walk(LPVOID)
{
    HWND main = nullptr;
    for (int tries = 0; !main && tries < 200; ++tries, Sleep(main ? 0 : 50))
        main = FindTopWindows().main;
    Report report;
    if (!main) {
        report.where = L"main";
        report.Missing(L"no main window");
        return WriteReport(report.lines), 0;
    }
    report.where = L"main";
    AddWindow(report, main);
    report.where = L"menu";
    if (HMENU menu = GetMenu(main))
        AddMenu(report, main, menu, 0);
    AddDialogs(report, main, Environment(L"VR_WALK_DIALOGS"));
    WriteReport(report.lines);
    if (!Environment(L"VR_WALK_CLOSE").empty())
        PostMessageW(main, WM_CLOSE, 0, 0);
    return 0;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        CloseHandle(CreateThread(nullptr, 0, Walk, nullptr, 0, nullptr));
    return TRUE;
}
