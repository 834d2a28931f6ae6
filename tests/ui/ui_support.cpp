#include "ui_support.h"

#include <string>

#include "support/host_support.h"
#include "vrRTLu.h"

namespace uitest {

int StartLibrary(const std::vector<Translation>& translations, unsigned options)
{
    std::vector<vr::MessageRecord> records;
    for (const Translation& translation : translations)
        records.push_back({German, vrtest::AsText(translation.source), vrtest::AsText(translation.text)});
    vrtest::ScratchFile file(vrtest::TempDirectory() + vrtest::Unique(L"ui.vr"), vrtest::MessageFileBytes(records));
    return VrInit(file.path.c_str(), nullptr, German, nullptr, options | IgnoreStoredLanguage | NoStringRedirect,
                  nullptr, nullptr);
}

static void Append(std::vector<WORD>& words, const std::wstring& text)
{
    words.insert(words.end(), text.begin(), text.end());
    words.push_back(0);
}

static void AppendDword(std::vector<WORD>& words, DWORD value)
{
    words.push_back(LOWORD(value));
    words.push_back(HIWORD(value));
}

static void AlignToDword(std::vector<WORD>& words)
{
    if (words.size() % 2)
        words.push_back(0);
}

static void AppendControl(std::vector<WORD>& words, const ControlTemplate& control, short y)
{
    AlignToDword(words);
    AppendDword(words, 0);  // help identifier
    AppendDword(words, 0);  // extended style
    AppendDword(words, control.style | WS_CHILD | WS_VISIBLE);
    for (short value : {short(4), y, short(180), short(control.className.empty() ? 10 : 40)})
        words.push_back(static_cast<WORD>(value));
    AppendDword(words, control.id);
    if (control.className.empty()) {
        words.push_back(0xFFFF);
        words.push_back(control.classAtom);
    } else {
        Append(words, control.className);
    }
    Append(words, control.text);
    words.push_back(0);  // no creation data
}

std::vector<WORD> DialogTemplate(const std::wstring& caption, const std::vector<ControlTemplate>& controls, DWORD style)
{
    std::vector<WORD> words = {1, 0xFFFF};
    AppendDword(words, 0);  // help identifier
    AppendDword(words, 0);  // extended style
    AppendDword(words, style);
    words.push_back(static_cast<WORD>(controls.size()));
    for (short value : {short(10), short(10), short(200), short(14 * controls.size() + 60)})
        words.push_back(static_cast<WORD>(value));
    words.push_back(0);  // no menu
    words.push_back(0);  // predefined dialog class
    Append(words, caption);
    words.insert(words.end(), {8, FW_NORMAL, 0x0100});  // point size, weight, not italic, DEFAULT_CHARSET
    Append(words, L"MS Shell Dlg");
    short y = 4;
    for (const ControlTemplate& control : controls) {
        AppendControl(words, control, y);
        y += control.className.empty() ? 12 : 44;
    }
    return words;
}

static INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

HWND CreateDialogFrom(const std::vector<WORD>& dialogTemplate, DLGPROC procedure, LPARAM param)
{
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                      reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), nullptr,
                                      procedure ? procedure : PlainDialogProc, param);
}

static void CreatePanelControls(HWND panel)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    CreateWindowExW(0, L"STATIC", L"Panel label", WS_CHILD | WS_VISIBLE, 2, 2, 120, 16, panel,
                    reinterpret_cast<HMENU>(301), instance, nullptr);
    CreateWindowExW(0, L"BUTTON", L"Panel button", WS_CHILD | WS_VISIBLE, 2, 20, 120, 16, panel,
                    reinterpret_cast<HMENU>(302), instance, nullptr);
    CreateWindowExW(0, L"STATIC", L"`Panel raw", WS_CHILD | WS_VISIBLE, 2, 40, 120, 16, panel,
                    reinterpret_cast<HMENU>(303), instance, nullptr);
}

static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        CreatePanelControls(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterPanelClass()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PanelProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = PanelClass;
    RegisterClassW(&windowClass);
}

std::wstring TextOf(HWND window)
{
    int length = GetWindowTextLengthW(window);
    std::wstring text(length + 1, L'\0');
    text.resize(GetWindowTextW(window, &text[0], length + 1));
    return text;
}

std::wstring ItemText(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? TextOf(item) : L"<no item " + std::to_wstring(id) + L">";
}

std::wstring MenuText(HMENU menu, int position)
{
    wchar_t text[1000] = {};
    GetMenuStringW(menu, position, text, 1000, MF_BYPOSITION);
    return text;
}

HMENU Popup(std::initializer_list<std::pair<UINT, const wchar_t*>> items)
{
    HMENU menu = CreatePopupMenu();
    for (const auto& item : items)
        AppendMenuW(menu, item.second ? MF_STRING : MF_SEPARATOR, item.first, item.second);
    return menu;
}

void AppendPopup(HMENU menu, HMENU popup, const wchar_t* text)
{
    AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text);
}

static BOOL CALLBACK CollectWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> Descendants(HWND window)
{
    std::vector<HWND> windows;
    EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND CreatePlainWindow(const wchar_t* text)
{
    return CreateWindowExW(0, L"STATIC", text, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace uitest
