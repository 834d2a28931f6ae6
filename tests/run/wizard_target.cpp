// A data-driven program for vrrun's tests, built without the library: every text it shows is
// read at run time from a data file (kind=text lines) and set from its code on a wizard of two
// pages holding every kind of control that takes texts, then a message box. It lists what each
// control really shows, read back through the Win32 API, one "kind<TAB>text given<TAB>shown" line
// per text on standard output.
//   wizard_target DATA_FILE
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <shellapi.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::wstring, std::vector<std::wstring>> texts;  // by kind, in the file's order

void Print(const std::wstring& line)
{
    std::string bytes(line.size() * 3 + 2, '\0');
    const int count = WideCharToMultiByte(CP_UTF8, 0, (line + L"\n").c_str(), -1, bytes.data(),
                                          static_cast<int>(bytes.size()), nullptr, nullptr);
    DWORD written;
    if (count > 1)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), count - 1, &written, nullptr);
}

void Show(const wchar_t* kind, const std::wstring& given, const std::wstring& shown)
{
    Print(std::wstring(kind) + L"\t" + given + L"\t" + shown);
}

bool ReadTexts(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    std::wstring all(bytes.size(), L'\0');
    all.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(read), all.data(), static_cast<int>(all.size())));
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find(L'\n', at);
        std::wstring line = all.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        at = end == std::wstring::npos ? all.size() : end + 1;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        const size_t equals = line.find(L'=');
        if (!line.empty() && line[0] != L'#' && equals != std::wstring::npos)
            texts[line.substr(0, equals)].push_back(line.substr(equals + 1));
    }
    return true;
}

const std::vector<std::wstring>& Of(const wchar_t* kind) { return texts[kind]; }
wchar_t* Pointer(const std::wstring& text) { return const_cast<wchar_t*>(text.c_str()); }

// An empty page: its controls are made and filled by the program's code.
std::vector<WORD> PageTemplate()
{
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words.data());
    dialog->style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    dialog->cx = 300;
    dialog->cy = 180;
    words.insert(words.end(), {0, 0, 0, 8});  // no menu, the default class, no caption; 8 points
    for (wchar_t c : std::wstring(L"MS Shell Dlg"))
        words.push_back(c);
    words.push_back(0);
    return words;
}

HWND Make(HWND page, const wchar_t* className, DWORD style, int y, int height)
{
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 5, y, 280, height, page, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

struct FirstPage {
    HWND label, list, header, tab, combo, box;
} first;
struct SecondPage {
    HWND status, toolbar, tip, tree, comboEx;
} second;

void FillFirstPage(HWND page)
{
    first = {Make(page, L"Static", 0, 0, 20), Make(page, WC_LISTVIEWW, LVS_REPORT, 20, 60),
             Make(page, WC_HEADERW, 0, 80, 20),   Make(page, WC_TABCONTROLW, 0, 100, 20),
             Make(page, WC_COMBOBOXW, CBS_DROPDOWNLIST, 120, 80), Make(page, WC_LISTBOXW, 0, 145, 40)};
    SetWindowTextW(first.label, Of(L"label")[0].c_str());
    for (size_t i = 0; i < Of(L"column").size(); ++i) {
        LVCOLUMNW column = {LVCF_TEXT | LVCF_WIDTH, 0, 100, Pointer(Of(L"column")[i])};
        SendMessageW(first.list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    for (size_t i = 0; i < Of(L"item").size(); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = Pointer(Of(L"item")[i]);
        SendMessageW(first.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = Pointer(Of(L"subitem")[i]);
        SendMessageW(first.list, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
    }
    HDITEMW headerItem = {};
    headerItem.mask = HDI_TEXT | HDI_WIDTH;
    headerItem.cxy = 100;
    headerItem.pszText = Pointer(Of(L"header")[0]);
    SendMessageW(first.header, HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&headerItem));
    for (size_t i = 0; i < Of(L"tab").size(); ++i) {
        TCITEMW tabItem = {TCIF_TEXT, 0, 0, Pointer(Of(L"tab")[i])};
        SendMessageW(first.tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&tabItem));
    }
    for (const std::wstring& text : Of(L"combo"))
        SendMessageW(first.combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    for (const std::wstring& text : Of(L"list"))
        SendMessageW(first.box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void FillToolBar()
{
    SendMessageW(second.toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    std::wstring strings;
    for (const std::wstring& text : Of(L"toolbar"))
        strings += text + L'\0';
    strings += L'\0';
    const LRESULT firstString = SendMessageW(second.toolbar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(strings.c_str()));
    std::vector<TBBUTTON> buttons(Of(L"toolbar").size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].iBitmap = I_IMAGENONE;
        buttons[i].idCommand = static_cast<int>(100 + i);
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].iString = firstString + static_cast<INT_PTR>(i);
    }
    SendMessageW(second.toolbar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = second.toolbar;
    tool.uId = reinterpret_cast<UINT_PTR>(second.toolbar);
    tool.lpszText = Pointer(Of(L"tip")[0]);
    SendMessageW(second.tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FillSecondPage(HWND page)
{
    second = {Make(page, STATUSCLASSNAMEW, 0, 0, 20), Make(page, TOOLBARCLASSNAMEW, TBSTYLE_LIST | CCS_NOPARENTALIGN, 20, 30),
              CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP, 0, 0, 0, 0, page, nullptr, GetModuleHandleW(nullptr), nullptr),
              Make(page, WC_TREEVIEWW, 0, 50, 60), Make(page, WC_COMBOBOXEXW, CBS_DROPDOWNLIST, 115, 80)};
    SendMessageW(second.status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Of(L"status")[0].c_str()));
    FillToolBar();
    for (const std::wstring& text : Of(L"tree")) {
        TVINSERTSTRUCTW insert = {};
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = Pointer(text);
        SendMessageW(second.tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT;
    item.pszText = Pointer(Of(L"comboex")[0]);
    SendMessageW(second.comboEx, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

INT_PTR CALLBACK FirstPageProcedure(HWND page, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        FillFirstPage(page);
    return message == WM_INITDIALOG;
}

INT_PTR CALLBACK SecondPageProcedure(HWND page, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        FillSecondPage(page);
    return message == WM_INITDIALOG;
}

// Readers of what each control holds.

std::wstring WindowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

template <class Item> std::wstring ItemText(HWND control, UINT message, WPARAM index, Item item)
{
    wchar_t text[512] = {};
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(control, message, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring StringOf(HWND control, UINT message, WPARAM index)
{
    wchar_t text[512] = {};
    SendMessageW(control, message, index, reinterpret_cast<LPARAM>(text));
    return text;
}

void ListFirstPage()
{
    Show(L"label", Of(L"label")[0], WindowText(first.label));
    for (size_t i = 0; i < Of(L"column").size(); ++i)
        Show(L"column", Of(L"column")[i], ItemText(first.list, LVM_GETCOLUMNW, i, LVCOLUMNW{LVCF_TEXT}));
    for (size_t i = 0; i < Of(L"item").size(); ++i) {
        LVITEMW item = {};
        Show(L"item", Of(L"item")[i], ItemText(first.list, LVM_GETITEMTEXTW, i, item));
        item.iSubItem = 1;
        Show(L"subitem", Of(L"subitem")[i], ItemText(first.list, LVM_GETITEMTEXTW, i, item));
    }
    HDITEMW headerItem = {};
    headerItem.mask = HDI_TEXT;
    Show(L"header", Of(L"header")[0], ItemText(first.header, HDM_GETITEMW, 0, headerItem));
    for (size_t i = 0; i < Of(L"tab").size(); ++i)
        Show(L"tab", Of(L"tab")[i], ItemText(first.tab, TCM_GETITEMW, i, TCITEMW{TCIF_TEXT}));
    for (size_t i = 0; i < Of(L"combo").size(); ++i)
        Show(L"combo", Of(L"combo")[i], StringOf(first.combo, CB_GETLBTEXT, i));
    for (size_t i = 0; i < Of(L"list").size(); ++i)
        Show(L"list", Of(L"list")[i], StringOf(first.box, LB_GETTEXT, i));
}

void ListSecondPage()
{
    Show(L"status", Of(L"status")[0], StringOf(second.status, SB_GETTEXTW, 0));
    for (size_t i = 0; i < Of(L"toolbar").size(); ++i)
        Show(L"toolbar", Of(L"toolbar")[i], StringOf(second.toolbar, TB_GETBUTTONTEXTW, 100 + i));
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = second.toolbar;
    tool.uId = reinterpret_cast<UINT_PTR>(second.toolbar);
    wchar_t tip[512] = {};
    tool.lpszText = tip;
    SendMessageW(second.tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    Show(L"tip", Of(L"tip")[0], tip);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(second.tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (size_t i = 0; i < Of(L"tree").size() && item; ++i) {
        TVITEMW treeItem = {};
        treeItem.mask = TVIF_TEXT;
        treeItem.hItem = item;
        Show(L"tree", Of(L"tree")[i], ItemText(second.tree, TVM_GETITEMW, 0, treeItem));
        item = reinterpret_cast<HTREEITEM>(SendMessageW(second.tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    }
    COMBOBOXEXITEMW comboItem = {};
    comboItem.mask = CBEIF_TEXT;
    Show(L"comboex", Of(L"comboex")[0], ItemText(second.comboEx, CBEM_GETITEMW, 0, comboItem));
}

// The message box's texts, read as it comes up and closed at once.
HHOOK boxHook;
std::wstring boxText;
BOOL CALLBACK ReadBoxLabel(HWND child, LPARAM)
{
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    if (lstrcmpiW(name, L"Static") == 0 && GetWindowTextLengthW(child) > 0)
        boxText = WindowText(child);
    return TRUE;
}
LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code >= 0 && record->message == WM_INITDIALOG) {
        Show(L"boxcaption", Of(L"boxcaption")[0], WindowText(record->hwnd));
        EnumChildWindows(record->hwnd, ReadBoxLabel, 0);
        Show(L"boxtext", Of(L"boxtext")[0], boxText);
        PostMessageW(record->hwnd, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

int RunWizard()
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
    std::vector<WORD> pageTemplate = PageTemplate();
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT;
    page.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(pageTemplate.data());
    page.pfnDlgProc = FirstPageProcedure;
    HPROPSHEETPAGE pages[2] = {CreatePropertySheetPageW(&page)};
    page.pfnDlgProc = SecondPageProcedure;
    pages[1] = CreatePropertySheetPageW(&page);
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_WIZARD | PSH_MODELESS;
    header.pszCaption = Of(L"caption")[0].c_str();
    header.nPages = 2;
    header.phpage = pages;
    HWND sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    if (!sheet)
        return 3;
    SetWindowTextW(sheet, Of(L"caption")[0].c_str());  // a wizard's title bar shows no pszCaption under Wine
    Show(L"caption", Of(L"caption")[0], WindowText(sheet));
    ListFirstPage();
    SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
    ListSecondPage();
    boxHook = SetWindowsHookExW(WH_CALLWNDPROCRET, BoxHook, nullptr, GetCurrentThreadId());
    MessageBoxW(sheet, Of(L"boxtext")[0].c_str(), Of(L"boxcaption")[0].c_str(), MB_OK);
    UnhookWindowsHookEx(boxHook);
    DestroyWindow(sheet);
    return 0;
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 2 || !ReadTexts(arguments[1]))
        return 2;
    const char* kinds[] = {"caption", "label", "column", "item", "subitem", "header", "tab", "combo", "list",
                           "status", "toolbar", "tip", "tree", "comboex", "boxtext", "boxcaption"};
    for (const char* kind : kinds)
        if (texts[std::wstring(kind, kind + lstrlenA(kind))].empty())
            return 2;  // the data file lacks a kind
    return RunWizard();
}
