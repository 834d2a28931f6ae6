// TranslateCodeTexts: texts the host sets from its code, in one table of cases (kind, message,
// text, what German shows, what French shows), each read back through the control's own get
// message. German has every text, French lacks some, English is the program's own. Built four
// times (ui_code_texts.cmake): with the option, with it and FollowLanguageSwitch with and without
// MarkProcessedTexts, and without it, where every text must show exactly as given.
#include <doctest.h>
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <prsht.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/host_support.h"
#include "ui_support.h"
#include "vrRTLu.h"

#ifdef DELAYED_USER32
// delayed_user32.dll, a DLL of the program whose USER32 is bound at its first call.
extern "C" __declspec(dllimport) int __stdcall DelayedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption,
                                                                 UINT type);
#endif

using namespace uitest;

namespace {

constexpr unsigned French = 0x040C;
constexpr unsigned English = 0x0409;  // the program's own language, in the file with one record
#ifndef CODE_TEXT_OPTIONS
#error "CODE_TEXT_OPTIONS: the options this build starts the library with"
#endif
constexpr unsigned Options = CODE_TEXT_OPTIONS;
constexpr bool Translating = (Options & TranslateCodeTexts) != 0;
constexpr bool Marking = (Options & MarkProcessedTexts) != 0;

struct Record {
    std::wstring source, german, french;  // french: empty for no French record
};
const Record Records[] = {
    {L"Open", L"\u00d6ffnen", L"Ouvrir"},
    {L"Size", L"Gr\u00f6\u00dfe", L"Taille"},
    {L"Date", L"Datum", L""},
    {L"General", L"Allgemein", L"G\u00e9n\u00e9ral"},
    {L"Ready", L"Bereit", L"Pr\u00eat"},
    {L"Save", L"Speichern", L""},
    {L"Tip", L"Hinweis", L"Astuce"},
    {L"Root", L"Wurzel", L"Racine"},
    {L"Zebra", L"Apfel", L"Pomme"},
    {L"Apfel", L"Birne", L"Poire"},  // in German a translation too: shown as given there
    {L"Mango", L"Zitrone", L"Citron"},
    {L"Question", L"Frage", L"Demande"},
    {L"Really quit?", L"Wirklich beenden?", L"Vraiment quitter ?"},
    {L"Copyright (C) 2026 Example", L"Urheberrecht", L"Droits"},
    {L"Empty translation", L"", L""},
};

std::vector<vr::MessageRecord> MessageRecords()
{
    std::vector<vr::MessageRecord> records;
    for (const Record& record : Records) {
        records.push_back({German, vrtest::AsText(record.source), vrtest::AsText(record.german)});
        if (!record.french.empty() || record.german.empty())
            records.push_back({French, vrtest::AsText(record.source), vrtest::AsText(record.french)});
    }
    records.push_back({English, vrtest::AsText(L"Question"), vrtest::AsText(L"Question")});
    return records;
}

bool IsTranslationIn(const std::wstring& text, unsigned language)
{
    if (language == English)
        return text == L"Question";
    for (const Record& record : Records)
        if ((language == German ? record.german : record.french) == text && record.source != text)
            return true;
    return false;
}

// What a text shows in a language, by the rules of every window text: without its grave accent
// and untranslated when it has one; as it is when it holds "(C) ", its translation is empty or
// it is longer than any record's text, and when the library produced it (a translation in that
// language, or a text ending in "$$" under MarkProcessedTexts);
// else translated, or as it is without a translation, and with "$$" behind under MarkProcessedTexts.
std::wstring Shown(const std::wstring& text, unsigned language)
{
    constexpr size_t LongestRecordText = 4095;  // a longer text has no record and passes untouched
    if (!Translating || text.empty() || text.size() > LongestRecordText || text.find(L"(C) ") != std::wstring::npos)
        return text;
    if (text[0] == L'`')
        return text.substr(1);
    const bool marked = text.size() >= 2 && text.compare(text.size() - 2, 2, L"$$") == 0;
    if ((Marking && marked) || IsTranslationIn(text, language))
        return text;
    std::wstring shown = text;
    for (const Record& record : Records) {
        if (record.source != text || language == English)
            continue;
        if (record.german.empty())
            return text;
        shown = language == German ? record.german : record.french.empty() ? text : record.french;
    }
    return Marking ? shown + L"$$" : shown;
}

std::string Ansi(const std::wstring& text)
{
    char buffer[512] = {};
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// The host window answers TTN_GETDISPINFOW with `tipAnswer`, and counts the questions for the
// texts of callback items (LVN_GETDISPINFO, CBEN_GETDISPINFO), which it answers with "Open".
const wchar_t* tipAnswer = L"";
int callbackQuestions = 0;
LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT code = message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam)->code : 0;
    if (code == TTN_GETDISPINFOW) {
        reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = const_cast<wchar_t*>(tipAnswer);
        return 0;
    }
    if (code == LVN_GETDISPINFOW || code == LVN_GETDISPINFOA || code == CBEN_GETDISPINFOW || code == CBEN_GETDISPINFOA)
        ++callbackQuestions;
    if (code == LVN_GETDISPINFOW) {
        auto* item = &reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
        if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 4)
            lstrcpynW(item->pszText, L"Open", item->cchTextMax);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
constexpr wchar_t HostClass[] = L"VrCodeTextHost";
constexpr char AnsiClass[] = "VrCodeTextAnsi";

void RegisterClasses()
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW host = {};
    host.lpfnWndProc = HostProcedure;
    host.hInstance = GetModuleHandleW(nullptr);
    host.lpszClassName = HostClass;
    RegisterClassW(&host);
    WNDCLASSA ansi = {};
    ansi.lpfnWndProc = DefWindowProcA;
    ansi.hInstance = GetModuleHandleW(nullptr);
    ansi.lpszClassName = AnsiClass;
    RegisterClassA(&ansi);
}

HWND CreateHost() { return CreateWindowExW(0, HostClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr); }

HWND Child(HWND host, const wchar_t* className, DWORD style = 0, int id = 0)
{
    return CreateWindowExW(0, className, L"", WS_CHILD | style, 0, 0, 300, 200, host,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Readers: what each control really holds.

std::wstring ColumnText(HWND list, int index)
{
    wchar_t text[256] = {};
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 256;
    SendMessageW(list, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
    return text;
}

std::wstring ListItemText(HWND list, int index, int subItem)
{
    wchar_t text[256] = {};
    LVITEMW item = {};
    item.iSubItem = subItem;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring HeaderText(HWND header, int index)
{
    wchar_t text[256] = {};
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(header, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring TabText(HWND tab, int index)
{
    wchar_t text[256] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(tab, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring TreeText(HWND tree, HTREEITEM handle)
{
    wchar_t text[256] = {};
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = handle;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring ListText(HWND list, UINT message, LRESULT index)
{
    wchar_t text[256] = {};
    SendMessageW(list, message, index, reinterpret_cast<LPARAM>(text));
    return text;
}

TTTOOLINFOW Tool(HWND host, const wchar_t* text)
{
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = host;
    tool.uId = reinterpret_cast<UINT_PTR>(host);
    tool.lpszText = const_cast<wchar_t*>(text);
    return tool;
}

std::wstring TipText(HWND tip, HWND host)
{
    wchar_t text[256] = {};
    TTTOOLINFOW tool = Tool(host, text);
    SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return text;
}

HWND ToolTip(HWND host) { return CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP, 0, 0, 0, 0, host, nullptr, GetModuleHandleW(nullptr), nullptr); }

// A modeless property sheet of the host with one page from a template in memory captioned `title`.
HWND PropertySheetOf(HWND host, const wchar_t* caption, const std::wstring& title)
{
    static std::vector<WORD> page;
    page = DialogTemplate(title, {{L"", 0x0082, L"`label", 11, SS_LEFT}}, DS_SETFONT | WS_CHILD | WS_CAPTION);
    PROPSHEETPAGEW sheetPage = {};
    sheetPage.dwSize = sizeof sheetPage;
    sheetPage.dwFlags = PSP_DLGINDIRECT;
    sheetPage.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(page.data());
    HPROPSHEETPAGE pages[] = {CreatePropertySheetPageW(&sheetPage)};
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_MODELESS;
    header.hwndParent = host;
    header.pszCaption = caption;
    header.nPages = 1;
    header.phpage = pages;
    return reinterpret_cast<HWND>(PropertySheetW(&header));
}

// What a control shows after the program read its text back and gave it the same again; the
// first reading is checked to be the same as the second.
template <class Set, class Read> std::wstring SetAgain(Set set, Read read)
{
    const std::wstring first = read();
    set(first);
    const std::wstring again = read();
    CHECK(again == first);
    return again;
}

void SetTabText(HWND tab, const std::wstring& text)
{
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(tab, TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Message boxes: read at WM_INITDIALOG's return (the box's texts are set then) and closed at once.
std::wstring boxCaption, boxText;
HHOOK boxHook;
BOOL CALLBACK ReadBoxStatic(HWND child, LPARAM)
{
    wchar_t name[32];
    GetClassNameW(child, name, 32);
    if (_wcsicmp(name, L"Static") == 0 && GetWindowTextLengthW(child) > 0)
        boxText = TextOf(child);
    return TRUE;
}
LRESULT CALLBACK BoxHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* record = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code >= 0 && record->message == WM_INITDIALOG) {
        boxCaption = TextOf(record->hwnd);
        EnumChildWindows(record->hwnd, ReadBoxStatic, 0);
        PostMessageW(record->hwnd, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}
template <class Show> std::wstring ReadBox(Show show, bool caption)
{
    boxCaption.clear();
    boxText.clear();
    boxHook = SetWindowsHookExW(WH_CALLWNDPROCRET, BoxHookProc, nullptr, GetCurrentThreadId());
    show();
    UnhookWindowsHookEx(boxHook);
    return caption ? boxCaption : boxText;
}

struct Case {
    std::string kind;
    std::string message;
    std::wstring text;
    std::function<std::wstring(HWND host, const std::wstring& text)> setAndRead;
};

const std::vector<Case> Cases = {
    {"static", "SetWindowTextW", L"Open", [](HWND host, const std::wstring& text) {
         HWND label = Child(host, L"Static");
         SetWindowTextW(label, text.c_str());
         return TextOf(label);
     }},
    {"static", "SetWindowTextW", L"`Open", [](HWND host, const std::wstring& text) {
         HWND label = Child(host, L"Static");
         SetWindowTextW(label, text.c_str());
         return TextOf(label);
     }},
    {"static", "SetWindowTextW", L"Copyright (C) 2026 Example", [](HWND host, const std::wstring& text) {
         HWND label = Child(host, L"Static");
         SetWindowTextW(label, text.c_str());
         return TextOf(label);
     }},
    {"static", "SetWindowTextW", L"Empty translation", [](HWND host, const std::wstring& text) {
         HWND label = Child(host, L"Static");
         SetWindowTextW(label, text.c_str());
         return TextOf(label);
     }},
    {"static", "SetWindowTextW", L"Nothing to translate", [](HWND host, const std::wstring& text) {
         HWND label = Child(host, L"Static");
         SetWindowTextW(label, text.c_str());
         return TextOf(label);
     }},
    {"static", "SetWindowTextW", std::wstring(5000, L'x'), [](HWND host, const std::wstring& text) {
         HWND label = Child(host, L"Static");
         SetWindowTextW(label, text.c_str());
         return TextOf(label);
     }},
    {"static", "SetWindowTextW, read back and set again", L"Open", [](HWND host, const std::wstring& text) {
         HWND label = Child(host, L"Static");
         SetWindowTextW(label, text.c_str());
         return SetAgain([&](const std::wstring& shown) { SetWindowTextW(label, shown.c_str()); },
                         [&] { return TextOf(label); });
     }},
    {"static", "SetWindowTextW", L"Apfel", [](HWND host, const std::wstring& text) {
         HWND label = Child(host, L"Static");
         SetWindowTextW(label, text.c_str());
         return TextOf(label);
     }},
    {"main window", "CreateWindowExW's title", L"General", [](HWND, const std::wstring& text) {
         HWND window = CreateWindowExW(0, HostClass, text.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
         std::wstring shown = TextOf(window);
         DestroyWindow(window);
         return shown;
     }},
    {"static", "CreateWindowExW's title (ANSI)", L"Size", [](HWND host, const std::wstring& text) {
         HWND label = CreateWindowExA(0, "Static", Ansi(text).c_str(), WS_CHILD, 0, 0, 100, 20, host, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
         return TextOf(label);
     }},
    {"button", "SetDlgItemTextW", L"Save", [](HWND host, const std::wstring& text) {
         Child(host, L"Button", BS_PUSHBUTTON, 77);
         SetDlgItemTextW(host, 77, text.c_str());
         return ItemText(host, 77);
     }},
    {"main window", "SetWindowTextW", L"General", [](HWND host, const std::wstring& text) {
         SetWindowTextW(host, text.c_str());
         return TextOf(host);
     }},
    {"static", "WM_SETTEXT (ANSI)", L"Size", [](HWND host, const std::wstring& text) {
         HWND label = Child(host, L"Static");
         SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Ansi(text).c_str()));
         return TextOf(label);
     }},
    {"ANSI window", "SetWindowTextA", L"Size", [](HWND, const std::wstring& text) {
         HWND window = CreateWindowExA(0, AnsiClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
         SetWindowTextA(window, Ansi(text).c_str());
         std::wstring shown = TextOf(window);
         CHECK(!IsWindowUnicode(window));  // it stays an ANSI window for the program
         DestroyWindow(window);
         return shown;
     }},
    {"list view", "LVM_INSERTCOLUMNW", L"Size", [](HWND host, const std::wstring& text) {
         HWND list = Child(host, WC_LISTVIEWW, LVS_REPORT);
         LVCOLUMNW column = {};
         column.mask = LVCF_TEXT | LVCF_WIDTH;
         column.cx = 80;
         column.pszText = const_cast<wchar_t*>(text.c_str());
         CHECK(SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)) == 0);
         SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
         return ColumnText(list, 1);
     }},
    {"list view", "LVM_SETCOLUMNW", L"Date", [](HWND host, const std::wstring& text) {
         HWND list = Child(host, WC_LISTVIEWW, LVS_REPORT);
         LVCOLUMNW column = {};
         column.mask = LVCF_TEXT;
         column.pszText = const_cast<wchar_t*>(L"first");
         SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
         column.pszText = const_cast<wchar_t*>(text.c_str());
         SendMessageW(list, LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
         return ColumnText(list, 0);
     }},
    {"list view", "LVM_INSERTCOLUMNA", L"Date", [](HWND host, const std::wstring& text) {
         HWND list = Child(host, WC_LISTVIEWW, LVS_REPORT);
         std::string ansi = Ansi(text);
         LVCOLUMNA column = {};
         column.mask = LVCF_TEXT;
         column.pszText = ansi.data();
         SendMessageW(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
         return ColumnText(list, 0);
     }},
    {"list view", "LVM_INSERTITEMW", L"Open", [](HWND host, const std::wstring& text) {
         HWND list = Child(host, WC_LISTVIEWW, LVS_REPORT);
         LVCOLUMNW column = {LVCF_TEXT, 0, 0, const_cast<wchar_t*>(L"`column")};
         SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
         LVITEMW item = {};
         item.mask = LVIF_TEXT | LVIF_PARAM;
         item.lParam = 4711;
         item.pszText = const_cast<wchar_t*>(text.c_str());
         CHECK(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) == 0);
         return ListItemText(list, 0, 0);
     }},
    {"list view", "LVM_SETITEMTEXTW", L"Date", [](HWND host, const std::wstring& text) {
         HWND list = Child(host, WC_LISTVIEWW, LVS_REPORT);
         LVCOLUMNW column = {LVCF_TEXT, 0, 0, const_cast<wchar_t*>(L"`column")};
         SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
         SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
         LVITEMW item = {};
         item.mask = LVIF_TEXT;
         item.pszText = const_cast<wchar_t*>(L"first");
         SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
         item.iSubItem = 1;
         item.pszText = const_cast<wchar_t*>(text.c_str());
         SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
         return ListItemText(list, 0, 1);
     }},
    {"combo box ex", "CBEM_INSERTITEMW", L"Save", [](HWND host, const std::wstring& text) {
         HWND combo = Child(host, WC_COMBOBOXEXW, CBS_DROPDOWNLIST);
         COMBOBOXEXITEMW item = {};
         item.mask = CBEIF_TEXT | CBEIF_LPARAM;
         item.iItem = 0;
         item.lParam = 99;
         item.pszText = const_cast<wchar_t*>(text.c_str());
         CHECK(SendMessageW(combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) == 0);
         wchar_t shown[256] = {};
         COMBOBOXEXITEMW read = {};
         read.mask = CBEIF_TEXT | CBEIF_LPARAM;
         read.pszText = shown;
         read.cchTextMax = 256;
         SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
         CHECK(read.lParam == 99);
         return std::wstring(shown);
     }},
    {"header", "HDM_INSERTITEMW", L"Size", [](HWND host, const std::wstring& text) {
         HWND header = Child(host, WC_HEADERW);
         HDITEMW item = {};
         item.mask = HDI_TEXT | HDI_WIDTH;
         item.cxy = 50;
         item.pszText = const_cast<wchar_t*>(text.c_str());
         SendMessageW(header, HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
         return HeaderText(header, 0);
     }},
    {"tab", "TCM_INSERTITEMW", L"General", [](HWND host, const std::wstring& text) {
         HWND tab = Child(host, WC_TABCONTROLW);
         TCITEMW item = {};
         item.mask = TCIF_TEXT;
         item.pszText = const_cast<wchar_t*>(text.c_str());
         CHECK(SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) == 0);
         return TabText(tab, 0);
     }},
    {"tab", "TCM_SETITEMW, read back and set again", L"Size", [](HWND host, const std::wstring& text) {
         HWND tab = Child(host, WC_TABCONTROLW);
         TCITEMW item = {};
         item.mask = TCIF_TEXT;
         item.pszText = const_cast<wchar_t*>(text.c_str());
         SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
         return SetAgain([&](const std::wstring& shown) { SetTabText(tab, shown); }, [&] { return TabText(tab, 0); });
     }},
    {"property sheet", "page title of its template, read back and set again", L"General",
     [](HWND host, const std::wstring& text) {
         HWND sheet = PropertySheetOf(host, L"`sheet", text);
         HWND tab = PropSheet_GetTabControl(sheet);
         std::wstring shown =
             SetAgain([&](const std::wstring& again) { SetTabText(tab, again); }, [&] { return TabText(tab, 0); });
         DestroyWindow(sheet);
         return shown;
     }},
    {"property sheet", "caption, read back and set again", L"Open", [](HWND host, const std::wstring& text) {
         HWND sheet = PropertySheetOf(host, text.c_str(), L"`page");
         std::wstring shown = SetAgain([&](const std::wstring& again) { SetWindowTextW(sheet, again.c_str()); },
                                       [&] { return TextOf(sheet); });
         DestroyWindow(sheet);
         return shown;
     }},
    {"tab", "TCM_INSERTITEMA", L"Save", [](HWND host, const std::wstring& text) {
         HWND tab = Child(host, WC_TABCONTROLW);
         std::string ansi = Ansi(text);
         TCITEMA item = {};
         item.mask = TCIF_TEXT;
         item.pszText = ansi.data();
         SendMessageW(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
         return TabText(tab, 0);
     }},
    {"combo box", "CB_ADDSTRING", L"Open", [](HWND host, const std::wstring& text) {
         HWND combo = Child(host, WC_COMBOBOXW, CBS_DROPDOWNLIST);
         SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"first"));
         LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
         CHECK(index == 1);
         return ListText(combo, CB_GETLBTEXT, index);
     }},
    {"combo box", "CB_INSERTSTRING", L"Date", [](HWND host, const std::wstring& text) {
         HWND combo = Child(host, WC_COMBOBOXW, CBS_DROPDOWNLIST);
         SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"first"));
         CHECK(SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())) == 0);
         return ListText(combo, CB_GETLBTEXT, 0);
     }},
    {"combo box", "CB_ADDSTRING (ANSI)", L"Ready", [](HWND host, const std::wstring& text) {
         HWND combo = Child(host, WC_COMBOBOXW, CBS_DROPDOWNLIST);
         LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Ansi(text).c_str()));
         return ListText(combo, CB_GETLBTEXT, index);
     }},
    {"list box", "LB_ADDSTRING", L"Root", [](HWND host, const std::wstring& text) {
         HWND list = Child(host, WC_LISTBOXW);
         LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
         SendMessageW(list, LB_SETITEMDATA, index, 4711);
         CHECK(SendMessageW(list, LB_GETITEMDATA, index, 0) == 4711);
         return ListText(list, LB_GETTEXT, index);
     }},
    {"list box", "LB_GETTEXT, added again", L"Root", [](HWND host, const std::wstring& text) {
         HWND list = Child(host, WC_LISTBOXW);
         SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
         const std::wstring first = ListText(list, LB_GETTEXT, 0);
         SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(first.c_str()));
         CHECK(ListText(list, LB_GETTEXT, 1) == first);
         return first;
     }},
    {"list box", "LB_INSERTSTRING", L"Save", [](HWND host, const std::wstring& text) {
         HWND list = Child(host, WC_LISTBOXW);
         SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"first"));
         CHECK(SendMessageW(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(text.c_str())) == 1);
         return ListText(list, LB_GETTEXT, 1);
     }},
    {"status bar", "SB_SETTEXTW", L"Ready", [](HWND host, const std::wstring& text) {
         HWND status = Child(host, STATUSCLASSNAMEW);
         SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
         return ListText(status, SB_GETTEXTW, 0);
     }},
    {"status bar", "SB_SETTEXTA", L"Date", [](HWND host, const std::wstring& text) {
         HWND status = Child(host, STATUSCLASSNAMEW);
         SendMessageW(status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(Ansi(text).c_str()));
         return ListText(status, SB_GETTEXTW, 0);
     }},
    {"toolbar", "TB_ADDSTRINGW", L"Open", [](HWND host, const std::wstring& text) {
         HWND bar = Child(host, TOOLBARCLASSNAMEW);
         SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
         std::wstring list = L"first" + std::wstring(1, 0) + text + std::wstring(2, 0);
         CHECK(SendMessageW(bar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(list.c_str())) == 0);
         wchar_t shown[256] = {};
         SendMessageW(bar, TB_GETSTRINGW, MAKEWPARAM(256, 1), reinterpret_cast<LPARAM>(shown));
         return std::wstring(shown);
     }},
    {"toolbar", "TB_ADDBUTTONSW", L"Save", [](HWND host, const std::wstring& text) {
         HWND bar = Child(host, TOOLBARCLASSNAMEW);
         SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
         TBBUTTON button = {};
         button.idCommand = 501;
         button.fsState = TBSTATE_ENABLED;
         button.iString = reinterpret_cast<INT_PTR>(text.c_str());
         SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
         wchar_t shown[256] = {};
         SendMessageW(bar, TB_GETBUTTONTEXTW, 501, reinterpret_cast<LPARAM>(shown));
         return std::wstring(shown);
     }},
    {"tooltip", "TTM_ADDTOOLW", L"Tip", [](HWND host, const std::wstring& text) {
         HWND tip = ToolTip(host);
         TTTOOLINFOW tool = Tool(host, text.c_str());
         SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
         std::wstring shown = TipText(tip, host);
         DestroyWindow(tip);
         return shown;
     }},
    {"tooltip", "TTM_UPDATETIPTEXTW", L"Date", [](HWND host, const std::wstring& text) {
         HWND tip = ToolTip(host);
         TTTOOLINFOW tool = Tool(host, L"first");
         SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
         tool.lpszText = const_cast<wchar_t*>(text.c_str());
         SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
         std::wstring shown = TipText(tip, host);
         DestroyWindow(tip);
         return shown;
     }},
    {"tooltip", "TTN_GETDISPINFOW answer", L"Tip", [](HWND host, const std::wstring& text) {
         HWND tip = ToolTip(host);
         TTTOOLINFOW tool = Tool(host, LPSTR_TEXTCALLBACKW);
         SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
         tipAnswer = text.c_str();
         std::wstring shown = TipText(tip, host);
         DestroyWindow(tip);
         return shown;
     }},
    {"tree view", "TVM_INSERTITEMW", L"Root", [](HWND host, const std::wstring& text) {
         HWND tree = Child(host, WC_TREEVIEWW);
         TVINSERTSTRUCTW insert = {};
         insert.hInsertAfter = TVI_LAST;
         insert.item.mask = TVIF_TEXT | TVIF_PARAM;
         insert.item.lParam = 99;
         insert.item.pszText = const_cast<wchar_t*>(text.c_str());
         auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
         return TreeText(tree, item);
     }},
    {"tree view", "TVM_SETITEMW", L"Open", [](HWND host, const std::wstring& text) {
         HWND tree = Child(host, WC_TREEVIEWW);
         TVINSERTSTRUCTW insert = {};
         insert.hInsertAfter = TVI_LAST;
         insert.item.mask = TVIF_TEXT;
         insert.item.pszText = const_cast<wchar_t*>(L"first");
         auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
         TVITEMW change = {};
         change.mask = TVIF_TEXT;
         change.hItem = item;
         change.pszText = const_cast<wchar_t*>(text.c_str());
         SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change));
         return TreeText(tree, item);
     }},
    {"message box", "MessageBoxW text", L"Really quit?", [](HWND host, const std::wstring& text) {
         return ReadBox([&] { MessageBoxW(host, text.c_str(), L"`x", MB_OK); }, false);
     }},
#ifdef DELAYED_USER32
    {"message box", "MessageBoxW of a DLL that delay-loads USER32", L"Really quit?", [](HWND host, const std::wstring& text) {
         return ReadBox([&] { DelayedMessageBox(host, text.c_str(), L"`x", MB_OK); }, false);
     }},
#endif
    {"message box", "MessageBoxW caption", L"Question", [](HWND host, const std::wstring& text) {
         return ReadBox([&] { MessageBoxW(host, L"`x", text.c_str(), MB_OK); }, true);
     }},
    {"message box", "MessageBoxExW caption", L"Date", [](HWND host, const std::wstring& text) {
         return ReadBox([&] { MessageBoxExW(host, L"`x", text.c_str(), MB_OK, 0); }, true);
     }},
    {"message box", "MessageBoxIndirectW text", L"Open", [](HWND host, const std::wstring& text) {
         MSGBOXPARAMSW params = {};
         params.cbSize = sizeof params;
         params.hwndOwner = host;
         params.lpszText = text.c_str();
         params.lpszCaption = L"`x";
         params.dwStyle = MB_OK;
         return ReadBox([&] { MessageBoxIndirectW(&params); }, false);
     }},
    {"message box", "MessageBoxA text", L"Size", [](HWND host, const std::wstring& text) {
         return ReadBox([&] { MessageBoxA(host, Ansi(text).c_str(), "`x", MB_OK); }, false);
     }},
};

// Items given from code that follow a switch, one control per case: `fill` gives it the texts
// (each in its own item, by the messages named), `read` reads each back, `facts` is everything
// else the items hold (data, state, image, indent, order, selection), which no switch changes,
// and `change` sets one item's text as the program does between switches.
struct FollowCase {
    std::string kind;
    std::string messages;
    std::function<HWND(HWND host, const std::vector<std::wstring>& texts)> fill;
    std::function<std::vector<std::wstring>(HWND control)> read;
    std::function<std::vector<LONG_PTR>(HWND control)> facts;
    std::function<void(HWND control, int item, const wchar_t* text)> change;
};

// List view: two rows of two columns, a third row whose texts the host gives when asked.
std::vector<LONG_PTR> ListFacts(HWND list)
{
    std::vector<LONG_PTR> facts = {SendMessageW(list, LVM_GETITEMCOUNT, 0, 0),
                                   SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0)};
    for (int row = 0; row < 3; ++row) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM | LVIF_STATE | LVIF_IMAGE | LVIF_INDENT;
        item.iItem = row;
        item.stateMask = ~0u;
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        facts.insert(facts.end(), {item.lParam, static_cast<LONG_PTR>(item.state), item.iImage, item.iIndent});
    }
    return facts;
}
HWND FillList(HWND host, const std::vector<std::wstring>& texts)
{
    HWND list = Child(host, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS);
    for (int c = 0; c < 2; ++c) {
        LVCOLUMNW column = {LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<wchar_t*>(L"`column")};
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    LVITEMW item = {LVIF_TEXT | LVIF_PARAM | LVIF_STATE | LVIF_IMAGE | LVIF_INDENT, 0, 0, LVIS_SELECTED,
                    LVIS_SELECTED, const_cast<wchar_t*>(texts[0].c_str()), 0, 3};
    item.lParam = 41;
    item.iIndent = 1;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));  // row 0, column 0
    LVITEMW cell = {};
    cell.iSubItem = 1;
    cell.pszText = const_cast<wchar_t*>(texts[1].c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&cell));  // row 0, column 1
    LVITEMW second = {LVIF_PARAM | LVIF_IMAGE, 1, 0, 0, 0, nullptr, 0, 5};
    second.lParam = 42;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&second));
    second.mask = LVIF_TEXT;
    second.pszText = const_cast<wchar_t*>(texts[2].c_str());
    SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&second));  // row 1, column 0
    std::string ansi = Ansi(texts[3]);
    LVITEMA narrow = {LVIF_TEXT, 1, 1, 0, 0, ansi.data()};
    SendMessageW(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&narrow));  // row 1, column 1
    LVITEMW asked = {LVIF_TEXT | LVIF_PARAM, 2, 0, 0, 0, LPSTR_TEXTCALLBACKW};
    asked.lParam = 43;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&asked));
    return list;
}
void SetCell(HWND list, int index, const wchar_t* text)
{
    LVITEMW cell = {};
    cell.iSubItem = index % 2;
    cell.pszText = const_cast<wchar_t*>(text);
    SendMessageW(list, LVM_SETITEMTEXTW, index / 2, reinterpret_cast<LPARAM>(&cell));
}

// ComboBoxEx: four items with data, image and indent; the second selected.
COMBOBOXEXITEMW ExItem(int index, const wchar_t* text)
{
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT | CBEIF_LPARAM | CBEIF_IMAGE | CBEIF_INDENT;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(text);
    item.iImage = 10 + index;
    item.iIndent = index;
    item.lParam = 50 + index;
    return item;
}
HWND FillComboEx(HWND host, const std::vector<std::wstring>& texts)
{
    HWND combo = Child(host, WC_COMBOBOXEXW, CBS_DROPDOWNLIST);
    for (int i = 0; i < 3; ++i) {
        COMBOBOXEXITEMW item = ExItem(i, i == 1 ? L"placeholder" : texts[i].c_str());
        SendMessageW(combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    COMBOBOXEXITEMW set = {CBEIF_TEXT, 1, const_cast<wchar_t*>(texts[1].c_str())};
    SendMessageW(combo, CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set));
    std::string ansi = Ansi(texts[3]);
    COMBOBOXEXITEMA narrow = {CBEIF_TEXT | CBEIF_LPARAM | CBEIF_IMAGE | CBEIF_INDENT, 3, ansi.data(), 0, 13, 0, 0, 3, 53};
    SendMessageW(combo, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&narrow));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    return combo;
}
std::vector<std::wstring> ComboExTexts(HWND combo)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < 4; ++i) {
        wchar_t text[256] = {};
        COMBOBOXEXITEMW item = {CBEIF_TEXT, i, text, 256};
        SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}
std::vector<LONG_PTR> ComboExFacts(HWND combo)
{
    std::vector<LONG_PTR> facts = {SendMessageW(combo, CB_GETCOUNT, 0, 0), SendMessageW(combo, CB_GETCURSEL, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        COMBOBOXEXITEMW item = {CBEIF_LPARAM | CBEIF_IMAGE | CBEIF_INDENT, i};
        SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        facts.insert(facts.end(), {item.lParam, item.iImage, item.iIndent});
    }
    return facts;
}
void SetExItem(HWND combo, int index, const wchar_t* text)
{
    COMBOBOXEXITEMW item = {CBEIF_TEXT, index, const_cast<wchar_t*>(text)};
    SendMessageW(combo, CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Toolbar: two buttons showing texts of its string pool, a separator, a button given its text as
// a pointer, and one whose text is set with TB_SETBUTTONINFO. Commands 100 to 104.
TBBUTTON Button(int command, INT_PTR text, BYTE style = BTNS_BUTTON)
{
    TBBUTTON button = {};
    button.iBitmap = command - 100;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED | (command == 101 ? TBSTATE_CHECKED : 0);
    button.fsStyle = style;
    button.dwData = command * 2;
    button.iString = text;
    return button;
}
HWND FillToolbar(HWND host, const std::vector<std::wstring>& texts)
{
    HWND toolbar = Child(host, TOOLBARCLASSNAMEW, TBSTYLE_LIST | CCS_NOPARENTALIGN | CCS_NORESIZE);
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    const std::wstring pool = texts[0] + L'\0' + texts[1] + L'\0' + L'\0';
    const LRESULT first = SendMessageW(toolbar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(pool.c_str()));
    TBBUTTON buttons[] = {Button(100, first), Button(101, first + 1), Button(102, 0, BTNS_SEP)};
    SendMessageW(toolbar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
    TBBUTTON pointer = Button(103, reinterpret_cast<INT_PTR>(texts[2].c_str()));
    SendMessageW(toolbar, TB_INSERTBUTTONW, 3, reinterpret_cast<LPARAM>(&pointer));
    TBBUTTON later = Button(104, -1);
    SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&later));
    TBBUTTONINFOW info = {sizeof info, TBIF_TEXT};
    info.pszText = const_cast<wchar_t*>(texts[3].c_str());
    SendMessageW(toolbar, TB_SETBUTTONINFOW, 104, reinterpret_cast<LPARAM>(&info));
    return toolbar;
}
constexpr int ToolbarTextCommands[] = {100, 101, 103, 104};
std::vector<std::wstring> ToolbarTexts(HWND toolbar)
{
    std::vector<std::wstring> texts;
    for (int command : ToolbarTextCommands) {
        wchar_t text[256] = {};
        if (SendMessageW(toolbar, TB_GETBUTTONTEXTW, command, 0) < 256)
            SendMessageW(toolbar, TB_GETBUTTONTEXTW, command, reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}
std::vector<LONG_PTR> ToolbarFacts(HWND toolbar)
{
    std::vector<LONG_PTR> facts = {SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0)};
    for (int i = 0; i < 5; ++i) {
        TBBUTTON button = {};
        SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        facts.insert(facts.end(), {button.iBitmap, button.idCommand, button.fsState, button.fsStyle,
                                   static_cast<LONG_PTR>(button.dwData)});
    }
    return facts;
}
void SetButtonText(HWND toolbar, int index, const wchar_t* text)
{
    TBBUTTONINFOW info = {sizeof info, TBIF_TEXT};
    info.pszText = const_cast<wchar_t*>(text);
    SendMessageW(toolbar, TB_SETBUTTONINFOW, ToolbarTextCommands[index], reinterpret_cast<LPARAM>(&info));
}

const std::vector<FollowCase> FollowCases = {
    {"list view", "LVM_INSERTITEMW, LVM_SETITEMTEXTW, LVM_SETITEMW, LVM_SETITEMA", FillList,
     [](HWND list) {
         return std::vector<std::wstring>{ListItemText(list, 0, 0), ListItemText(list, 0, 1), ListItemText(list, 1, 0),
                                          ListItemText(list, 1, 1)};
     },
     ListFacts, SetCell},
    {"ComboBoxEx", "CBEM_INSERTITEMW, CBEM_SETITEMW, CBEM_INSERTITEMA", FillComboEx, ComboExTexts, ComboExFacts,
     SetExItem},
    {"toolbar", "TB_ADDSTRINGW, TB_INSERTBUTTONW, TB_SETBUTTONINFOW", FillToolbar, ToolbarTexts, ToolbarFacts,
     SetButtonText},
};

// While it lives, controls are made by the common controls 6 of the side-by-side assembly, as
// for a program with that dependency in its manifest.
constexpr char CommonControls6Manifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"><dependency><dependentAssembly>"
    "<assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
    "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
    "</dependentAssembly></dependency></assembly>\r\n";
struct CommonControls6 {
    vrtest::ScratchFile manifest{vrtest::TempDirectory() + vrtest::Unique(L"controls6.manifest"), CommonControls6Manifest};
    HANDLE context = INVALID_HANDLE_VALUE;
    ULONG_PTR cookie = 0;
    bool active = false;
    HMODULE module = nullptr;  // its comctl32, not the one of the program
    CommonControls6()
    {
        ACTCTXW description = {sizeof description};
        description.lpSource = manifest.path.c_str();
        context = CreateActCtxW(&description);
        active = context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie);
        module = active ? LoadLibraryW(L"comctl32.dll") : nullptr;
        active = active && module && module != GetModuleHandleW(L"comctl32.dll");
        if (module)
            reinterpret_cast<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(GetProcAddress(module, "InitCommonControlsEx"))(
                &allControls);
    }
    ~CommonControls6()
    {
        if (cookie)
            DeactivateActCtx(0, cookie);
        if (context != INVALID_HANDLE_VALUE)
            ReleaseActCtx(context);
    }
    CommonControls6(const CommonControls6&) = delete;
    CommonControls6& operator=(const CommonControls6&) = delete;
    static constexpr INITCOMMONCONTROLSEX allControls = {sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_USEREX_CLASSES};
};

// Texts and facts as one line each, so that a failed check prints them.
std::string Line(const std::vector<std::wstring>& texts)
{
    std::string line;
    for (const std::wstring& text : texts)
        line += (line.empty() ? "" : " | ") + vrtest::Utf8(text);
    return line;
}
std::string Line(const std::vector<LONG_PTR>& facts)
{
    std::string line;
    for (LONG_PTR fact : facts)
        line += std::to_string(fact) + " ";
    return line;
}
std::string ShownAll(const std::vector<std::wstring>& texts, unsigned language)
{
    std::vector<std::wstring> shown;
    for (const std::wstring& text : texts)
        shown.push_back(Shown(text, language));
    return Line(shown);
}

// Each control shows its texts in every language it is switched to, and the program's own texts
// in the program's own language; an item the program sets between switches shows the new text.
// The module whose window procedure a control's class has.
HMODULE ClassModule(HWND control)
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(GetClassLongPtrW(control, GCLP_WNDPROC)), &module);
    return module;
}

// `comctl32`: the module the control must come from, when not the one a program gets by default.
void RunFollowCase(HWND host, const FollowCase& row, HMODULE comctl32 = GetModuleHandleW(L"comctl32.dll"))
{
    CAPTURE(row.kind);
    CAPTURE(row.messages);
    std::vector<std::wstring> texts = {L"Open", L"Date", L"Nothing to translate", L"Size"};
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    HWND control = row.fill(host, texts);
    CHECK(ClassModule(control) == comctl32);
    const std::string facts = Line(row.facts(control));
    const int asked = callbackQuestions;
    auto check = [&](unsigned language) {
        CAPTURE(language);
        CHECK(Line(row.read(control)) == ShownAll(texts, language));
        CHECK(Line(row.facts(control)) == facts);
    };
    check(German);
    for (unsigned language : {French, English, German}) {
        REQUIRE(VrSetCurrentLang(language, 1) == 1);
        check(language);
        if (language == French) {
            texts[1] = L"Row 7";  // the program's own data: it stays
            row.change(control, 1, texts[1].c_str());
            check(French);
        }
    }
    CHECK(callbackQuestions == asked);  // reading the items for a switch asks the program nothing
    DestroyWindow(control);
}

// A switch reads the message file again, so it stays for the whole run.
std::unique_ptr<vrtest::ScratchFile> messageFile;
HWND beforeInit;  // a label that exists before VrInit

// A thread that exists before VrInit and makes its first window after it.
struct EarlyThread {
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::wstring shown;
    std::thread thread;
    std::wstring Run()
    {
        SetEvent(go);
        thread.join();
        CloseHandle(go);
        return shown;
    }
};
EarlyThread early;

std::wstring LabelText(const wchar_t* text)
{
    HWND label = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowTextW(label, text);
    std::wstring shown = TextOf(label);
    DestroyWindow(label);
    return shown;
}

void StartOnce()
{
    if (messageFile)
        return;
    RegisterClasses();
    beforeInit = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    early.thread = std::thread([] {
        WaitForSingleObject(early.go, INFINITE);
        early.shown = LabelText(L"Root");
    });
    messageFile = std::make_unique<vrtest::ScratchFile>(vrtest::TempDirectory() + vrtest::Unique(L"code.vr"),
                                                        vrtest::MessageFileBytes(MessageRecords()));
    REQUIRE(VrInit(messageFile->path.c_str(), nullptr, German, nullptr, Options | IgnoreStoredLanguage | NoStringRedirect,
                   nullptr, nullptr) != 0);
}

void RunTable(unsigned language)
{
    REQUIRE(VrSetCurrentLang(language, 1) == 1);
    HWND host = CreateHost();
    for (const Case& row : Cases) {
        CAPTURE(row.kind);
        CAPTURE(row.message);
        CAPTURE(vrtest::Utf8(row.text));
        CHECK(row.setAndRead(host, row.text) == Shown(row.text, language));
    }
    DestroyWindow(host);
}

std::wstring SetOnNewThread(const wchar_t* text)
{
    std::wstring shown;
    std::thread([&] { shown = LabelText(text); }).join();
    return shown;
}

// A dialog from a template in memory on a thread without the translation hook: caption, label.
std::vector<std::wstring> DialogOnNewThread()
{
    std::vector<std::wstring> shown;
    std::thread([&] {
        HWND dialog = CreateDialogFrom(DialogTemplate(L"General", {{L"", 0x0082, L"Open", 11, SS_LEFT}}));
        shown = {TextOf(dialog), ItemText(dialog, 11)};
        DestroyWindow(dialog);
    }).join();
    return shown;
}

// The file dialog's lists once it is up (read by its hook at CDN_INITDONE, which then cancels
// it): the folders of the path shown ("Look in", cmb2) and the file types (cmb1).
struct FileDialogLists {
    std::vector<std::wstring> lookIn, types;
};
FileDialogLists fileDialogLists;

std::vector<std::wstring> ListTexts(HWND combo)
{
    std::vector<std::wstring> texts;
    for (LRESULT i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i)
        texts.push_back(ListText(combo, CB_GETLBTEXT, i));
    return texts;
}

UINT_PTR CALLBACK ReadFileDialog(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != CDN_INITDONE)
        return 0;
    HWND dialog = GetParent(child);
    fileDialogLists = {ListTexts(GetDlgItem(dialog, cmb2)), ListTexts(GetDlgItem(dialog, cmb1))};
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

// The Save dialog opened in `folder`, with the program's file type "Size".
FileDialogLists SaveDialogIn(const std::wstring& folder)
{
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = L"Size\0*.txt\0";
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOCHANGEDIR;  // a current directory cannot be removed
    dialog.lpfnHook = ReadFileDialog;
    fileDialogLists = {};
    GetSaveFileNameW(&dialog);
    return fileDialogLists;
}

} // namespace

TEST_CASE("every kind of text set from code, in a language that has the texts and one that lacks some")
{
    StartOnce();
    RunTable(German);
    RunTable(French);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
}

TEST_CASE("a label made before VrInit, windows of a thread that was there before and of one started later")
{
    StartOnce();
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    SetWindowTextW(beforeInit, L"Open");
    CHECK(TextOf(beforeInit) == Shown(L"Open", German));
    CHECK(SetOnNewThread(L"Size") == Shown(L"Size", German));
    CHECK(early.Run() == Shown(L"Root", German));
    // A thread that ends with its windows open: they go without a word to the library; the
    // handle values come again, and switches go on.
    std::thread([] {
        HWND label = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowTextW(label, L"Open");
    }).join();
    for (int i = 0; i < 20; ++i)
        CHECK(LabelText(L"Save") == Shown(L"Save", German));
    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    const std::vector<std::wstring> dialog = DialogOnNewThread();
    REQUIRE(dialog.size() == 2);
    CHECK(dialog[0] == Shown(L"General", German));
    CHECK(dialog[1] == Shown(L"Open", German));
}

TEST_CASE("a sorted combo box sorts by what it shows; finding by the program's text finds the item")
{
    StartOnce();
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    HWND host = CreateHost();
    HWND combo = Child(host, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_SORT);
    for (const wchar_t* text : {L"Zebra", L"Mango", L"Banana"}) {
        LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(combo, CB_SETITEMDATA, index, text[0]);
        CAPTURE(vrtest::Utf8(text));
        CHECK(ListText(combo, CB_GETLBTEXT, index) == Shown(text, German));
    }
    // German: Apfel, Banana, Zitrone; without the option: Banana, Mango, Zebra.
    const std::vector<std::wstring> order = Translating ? std::vector<std::wstring>{L"Zebra", L"Banana", L"Mango"}
                                                        : std::vector<std::wstring>{L"Banana", L"Mango", L"Zebra"};
    for (int i = 0; i < 3; ++i) {
        CAPTURE(i);
        CHECK(ListText(combo, CB_GETLBTEXT, i) == Shown(order[i], German));
        CHECK(SendMessageW(combo, CB_GETITEMDATA, i, 0) == order[i][0]);
        CHECK(SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(order[i].c_str())) == i);
    }
    CHECK(SendMessageW(combo, CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(L"Mango")) == (Translating ? 2 : 1));
    DestroyWindow(host);
}

TEST_CASE("with FollowLanguageSwitch, texts set from code show every new language")
{
    if (!(Options & FollowLanguageSwitch))
        return;
    StartOnce();
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    HWND host = CreateHost();
    HWND open = Child(host, L"Static"), date = Child(host, L"Static"), plain = Child(host, L"Static");
    SetWindowTextW(open, L"Open");
    SetWindowTextW(date, L"Date");
    SetWindowTextW(plain, L"Nothing to translate");
    SetWindowTextW(host, L"General");
    std::wstring openSource = L"Open";
    auto check = [&](unsigned language) {
        CHECK(TextOf(open) == Shown(openSource, language));
        CHECK(TextOf(date) == Shown(L"Date", language));
        CHECK(TextOf(plain) == Shown(L"Nothing to translate", language));
        CHECK(TextOf(host) == Shown(L"General", language));
    };
    check(German);
    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    check(French);
    VrSetupDlg(host);  // set up again: nothing is translated twice, "$$" stays once
    check(French);
    openSource = L"Size";  // the host's new text is what is followed now
    SetWindowTextW(open, openSource.c_str());
    check(French);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    check(German);
    DestroyWindow(host);
}

TEST_CASE("with FollowLanguageSwitch, items given from code show every new language, in place")
{
    if (!(Options & FollowLanguageSwitch))
        return;
    StartOnce();
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    HWND host = CreateHost();
    HWND list = Child(host, WC_LISTVIEWW, LVS_REPORT), tab = Child(host, WC_TABCONTROLW);
    HWND combo = Child(host, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_SORT), box = Child(host, WC_LISTBOXW);
    HWND status = Child(host, STATUSCLASSNAMEW), tree = Child(host, WC_TREEVIEWW), tip = ToolTip(host);
    LVCOLUMNW column = {LVCF_TEXT, 0, 0, const_cast<wchar_t*>(L"Size")};
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.pszText = const_cast<wchar_t*>(L"Date");
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    TCITEMW item = {TCIF_TEXT, 0, 0, const_cast<wchar_t*>(L"General")};
    SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (const wchar_t* text : {L"Zebra", L"Mango", L"Banana"}) {
        LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(combo, CB_SETITEMDATA, index, text[0]);
    }
    SendMessageW(combo, CB_SETCURSEL, 2, 0);  // Zitrone: Mango
    SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Root"));
    SendMessageW(box, LB_SETITEMDATA, 0, 42);
    SendMessageW(box, LB_SETCURSEL, 0, 0);
    SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Ready"));
    TVINSERTSTRUCTW insert = {};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(L"Root");
    auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    insert.hParent = root;
    insert.item.pszText = const_cast<wchar_t*>(L"Open");
    auto child = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    TTTOOLINFOW tool = Tool(host, L"Tip");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));

    auto check = [&](unsigned language) {
        CAPTURE(language);
        CHECK(ColumnText(list, 0) == Shown(L"Size", language));
        CHECK(ColumnText(list, 1) == Shown(L"Date", language));
        CHECK(TabText(tab, 0) == Shown(L"General", language));
        // In place: the order sorted in German, each item's data and the selection stay.
        const wchar_t* sorted[] = {L"Zebra", L"Banana", L"Mango"};
        for (int i = 0; i < 3; ++i) {
            CAPTURE(i);
            CHECK(ListText(combo, CB_GETLBTEXT, i) == Shown(sorted[i], language));
            CHECK(SendMessageW(combo, CB_GETITEMDATA, i, 0) == sorted[i][0]);
        }
        CHECK(SendMessageW(combo, CB_GETCURSEL, 0, 0) == 2);
        CHECK(ListText(box, LB_GETTEXT, 0) == Shown(L"Root", language));
        CHECK(SendMessageW(box, LB_GETITEMDATA, 0, 0) == 42);
        CHECK(SendMessageW(box, LB_GETCURSEL, 0, 0) == 0);
        CHECK(ListText(status, SB_GETTEXTW, 0) == Shown(L"Ready", language));
        CHECK(TreeText(tree, root) == Shown(L"Root", language));
        CHECK(TreeText(tree, child) == Shown(L"Open", language));
        CHECK(TipText(tip, host) == Shown(L"Tip", language));
    };
    check(German);
    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    check(French);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    check(German);
    DestroyWindow(tip);
    DestroyWindow(host);
}

// Names of files and folders are the user's: the file dialog (comdlg32's, filling its lists
// from its code) shows a folder named "Open" as it is, and the program's file type translated.
TEST_CASE("the file dialog shows folder names as they are and the program's file types as texts")
{
    StartOnce();
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    vrtest::ScratchDirectory directory;
    const std::wstring folder = directory.PathOf(L"Open");
    REQUIRE(CreateDirectoryW(folder.c_str(), nullptr));
    const FileDialogLists lists = SaveDialogIn(folder);
    CHECK(RemoveDirectoryW(folder.c_str()));
    std::string lookIn;
    for (const std::wstring& name : lists.lookIn)
        lookIn += " \"" + vrtest::Utf8(name) + "\"";
    INFO("Look in:" << lookIn);
    CHECK(std::find(lists.lookIn.begin(), lists.lookIn.end(), L"Open") != lists.lookIn.end());
    CHECK_FALSE((Translating && std::find(lists.lookIn.begin(), lists.lookIn.end(), Shown(L"Open", German)) !=
                                    lists.lookIn.end()));
    REQUIRE(lists.types.size() == 1);
    CHECK(lists.types[0] == Shown(L"Size", German));
}

TEST_CASE("with FollowLanguageSwitch, list-view, ComboBoxEx and toolbar items given from code follow, in place")
{
    if (!(Options & FollowLanguageSwitch))
        return;
    StartOnce();
    HWND host = CreateHost();
    for (const FollowCase& row : FollowCases)
        RunFollowCase(host, row);
    {
        CommonControls6 six;
        REQUIRE(six.active);
        for (const FollowCase& row : FollowCases) {
            CAPTURE("common controls 6");
            RunFollowCase(host, row, six.module);
        }
    }
    DestroyWindow(host);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
}

// A toolbar's tooltips are asked for whenever they show: the toolbar passes the question to its
// parent, whose answer is shown in the current language.
TEST_CASE("with FollowLanguageSwitch, a toolbar's tooltips show every new language")
{
    if (!(Options & FollowLanguageSwitch))
        return;
    StartOnce();
    HWND host = CreateHost();
    HWND toolbar = Child(host, TOOLBARCLASSNAMEW, TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE);
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON button = Button(100, -1);
    SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    HWND tip = reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0));
    REQUIRE(tip);
    tipAnswer = L"Tip";
    for (unsigned language : {German, French, English, German}) {
        CAPTURE(language);
        REQUIRE(VrSetCurrentLang(language, 1) == 1);
        wchar_t text[256] = {};
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = toolbar;
        tool.uId = 100;
        tool.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        CHECK(vrtest::Utf8(text) == vrtest::Utf8(Shown(L"Tip", language)));
    }
    tipAnswer = L"";
    DestroyWindow(host);
}

// A list view of the program's data: a switch that changes none of its cells' texts does not read
// them, and one to a language that has a translation of a cell shows it.
TEST_CASE("with FollowLanguageSwitch, a list view whose cells show as given follows a language that translates one")
{
    if (!(Options & FollowLanguageSwitch))
        return;
    StartOnce();
    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    HWND host = CreateHost();
    HWND list = Child(host, WC_LISTVIEWW, LVS_REPORT);
    LVCOLUMNW column = {LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<wchar_t*>(L"Size")};
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    const std::wstring texts[] = {L"Save", L"Nothing to translate"};  // French has no "Save"
    for (int row = 0; row < 2; ++row) {
        LVITEMW item = {LVIF_TEXT, row, 0, 0, 0, const_cast<wchar_t*>(texts[row].c_str())};
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    for (unsigned language : {French, English, German, French, German}) {
        CAPTURE(language);
        REQUIRE(VrSetCurrentLang(language, 1) == 1);
        CHECK(vrtest::Utf8(ColumnText(list, 0)) == vrtest::Utf8(Shown(L"Size", language)));
        for (int row = 0; row < 2; ++row)
            CHECK(vrtest::Utf8(ListItemText(list, row, 0)) == vrtest::Utf8(Shown(texts[row], language)));
    }
    DestroyWindow(host);
}
