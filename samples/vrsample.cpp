// Field Notes: a small host of the run-time library. Its resources are written in English; its
// message file, embedded as VERBARIUM resource 1, holds German, French, Spanish and a pseudo-
// translation (the pseudo locale, 0x0501) for trying its layouts. The Language
// menu lists the file's languages and switches among them while the program runs; with
// FollowLanguageSwitch the open windows and menus follow each switch by themselves, and the
// program sets again only the texts it sets itself: the status line and the font sizes.
//
//   vrsample.exe                                   interactive
//   vrsample.exe --screenshot-each-language DIR    for every language: switch with the Preferences
//       dialog open, open the Language menu of the menu bar, write DIR\ready-N.txt (the
//       language's abbreviation) and wait for DIR\shot-N.txt, which the script that takes the
//       screenshot writes.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "vrRTLu.h"
#include "vrsample_ids.h"

namespace {

HINSTANCE instance;
HWND mainWindow;
HWND panel;        // the main window's content, a child dialog from the resources
HWND preferences;  // the modeless Preferences dialog of the screenshot run, or null

struct ScreenshotRun {
    std::wstring directory;  // empty: interactive
    int language = 0;
};
ScreenshotRun screenshots;

const UINT_PTR PollTimer = 1;

// Every string resource goes through this one call of LoadStringW, made through the import slot;
// VrInit is given its address and redirects that slot, so the strings arrive translated.
__attribute__((noinline)) int LoadAppText(UINT id, wchar_t* buffer, int length)
{
    return LoadStringW(instance, id, buffer, length);
}

std::wstring LoadText(UINT id)
{
    wchar_t buffer[512] = {};
    int length = LoadAppText(id, buffer, 512);
    return std::wstring(buffer, length > 0 ? length : 0);
}

// The Language menu: one item per listed language, by its English name. The names are looked
// up like every other item text when the menu is translated, and follow every switch.
void FillLanguageMenu(HMENU languages)
{
    int count = VrGetLangCount();
    if (count <= 0)
        return;
    DeleteMenu(languages, ID_LANGUAGE_PLACEHOLDER, MF_BYCOMMAND);
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[200] = {};
        AppendMenuW(languages, MF_STRING, ID_LANGUAGE_FIRST + i, VrGetLangName(i, buffer));
    }
}

// The check mark is the program's own state, not a text: it moves to the current language.
void CheckCurrentLanguage()
{
    int count = VrGetLangCount();
    for (int i = 0; i < count; ++i)
        if (VrGetLang(i) == VrGetCurrentLang())
            CheckMenuRadioItem(GetSubMenu(GetMenu(mainWindow), 1), ID_LANGUAGE_FIRST, ID_LANGUAGE_FIRST + count - 1,
                               ID_LANGUAGE_FIRST + i, MF_BYCOMMAND);
}

// The combo box's entries are texts the program sets itself, translated through VrGetStr.
void FillFontSizes(HWND dialog)
{
    HWND sizes = GetDlgItem(dialog, IDC_FONT_SIZE);
    LRESULT selected = SendMessageW(sizes, CB_GETCURSEL, 0, 0);
    SendMessageW(sizes, CB_RESETCONTENT, 0, 0);
    for (const wchar_t* size : {VrGetStr(L"Small"), VrGetStr(L"Medium"), VrGetStr(L"Large")})
        SendMessageW(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    SendMessageW(sizes, CB_SETCURSEL, selected == CB_ERR ? 1 : selected, 0);
}

// After a switch the library has shown every window and menu text it translated in the new
// language; what is left are the texts the program set itself.
void AfterLanguageSwitch()
{
    CheckCurrentLanguage();
    SetDlgItemTextW(panel, IDC_STATUS, LoadText(IDS_STATUS).c_str());
    if (preferences)
        FillFontSizes(preferences);
}

INT_PTR CALLBACK PanelProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// Texts the dialog procedure sets itself come after the hook has translated the dialog: the
// procedure translates them through VrGetStr.
INT_PTR CALLBACK PreferencesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        FillFontSizes(dialog);
        CheckDlgButton(dialog, IDC_SHOW_TOOLBAR, BST_CHECKED);
        CheckDlgButton(dialog, IDC_SHOW_STATUS, BST_CHECKED);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        if (dialog == preferences) {
            DestroyWindow(dialog);
            preferences = nullptr;
        } else {
            EndDialog(dialog, LOWORD(wParam));
        }
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

void OpenPreferencesBesideMain()
{
    preferences = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_PREFERENCES), mainWindow, PreferencesProc, 0);
    RECT frame;
    GetWindowRect(mainWindow, &frame);
    SetWindowPos(preferences, nullptr, frame.left + 250, frame.top + 175, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(preferences, SW_SHOW);
}

std::wstring ShotFile(const wchar_t* kind, int language)
{
    return screenshots.directory + L"\\" + kind + L"-" + std::to_wstring(language) + L".txt";
}

void WriteReadyFile(int language)
{
    wchar_t abbreviation[200] = {};
    VrGetLangNameAbbr(language, abbreviation);
    if (!lstrcmpW(abbreviation, L"???"))  // a language the platform has no names for: the pseudo locale
        wsprintfW(abbreviation, L"Lang%04X", VrGetLang(language));
    HANDLE file = CreateFileW(ShotFile(L"ready", language).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    char text[16] = {};
    for (int i = 0; i < 15 && abbreviation[i]; ++i)
        text[i] = static_cast<char>(abbreviation[i]);
    DWORD written = 0;
    WriteFile(file, text, lstrlenA(text), &written, nullptr);
    CloseHandle(file);
}

// The drop-down opens as if the user pressed Alt and the mnemonic of the bar's item, which
// differs from language to language.
void OpenLanguageMenu()
{
    wchar_t text[200] = {};
    GetMenuStringW(GetMenu(mainWindow), 1, text, 200, MF_BYPOSITION);
    const wchar_t* ampersand = wcschr(text, L'&');
    if (ampersand && ampersand[1])
        PostMessageW(mainWindow, WM_SYSCOMMAND, SC_KEYMENU, ampersand[1]);
}

// One step of the screenshot run: switch to the language with the dialog and the menu bar open
// as they are, open the Language menu, announce it.
void ShowLanguageForScreenshot(int language)
{
    VrOnLangSelCmdRange(language);
    AfterLanguageSwitch();
    OpenLanguageMenu();
    WriteReadyFile(language);
}

// Polled by a timer, which the menu's own message loop goes on dispatching: once the screenshot
// of the current language is taken, the menu closes and the next language comes.
void AdvanceScreenshots()
{
    if (GetFileAttributesW(ShotFile(L"shot", screenshots.language).c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    EndMenu();
    if (++screenshots.language >= VrGetLangCount()) {
        PostMessageW(mainWindow, WM_CLOSE, 0, 0);
        return;
    }
    ShowLanguageForScreenshot(screenshots.language);
}

void OnCommand(HWND window, int command)
{
    if (command >= ID_LANGUAGE_FIRST && command < ID_LANGUAGE_FIRST + VrGetLangCount()) {
        VrOnLangSelCmdRange(command - ID_LANGUAGE_FIRST);
        AfterLanguageSwitch();
    } else if (command == ID_FILE_NEW) {
        SetDlgItemTextW(panel, IDC_STATUS, VrGetStr(L"New note created."));
    } else if (command == ID_FILE_PREFERENCES) {
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_PREFERENCES), window, PreferencesProc, 0);
    } else if (command == ID_HELP_ABOUT) {
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUT), window, AboutProc, 0);
    } else if (command == ID_FILE_EXIT) {
        DestroyWindow(window);
    }
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:  // the hook translates the panel as it opens
        panel = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAIN_PANEL), window, PanelProc, 0);
        return 0;
    case WM_SIZE:
        MoveWindow(panel, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        return 0;
    case WM_TIMER:
        AdvanceScreenshots();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateMainWindow(int show)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = MainProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"VerbariumFieldNotes";
    RegisterClassW(&windowClass);
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAIN_MENU));
    FillLanguageMenu(GetSubMenu(menu, 1));
    // The title in the source language; VrSetupDlg translates it with the menu bar, and both follow.
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Field Notes", WS_OVERLAPPEDWINDOW, 20, 20, 660,
                                  440, nullptr, menu, instance, nullptr);
    VrSetupDlg(window);
    ShowWindow(window, show);
    return window;
}

void ReadArguments()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; arguments && i + 1 < count; ++i)
        if (std::wstring(arguments[i]) == L"--screenshot-each-language")
            screenshots.directory = arguments[i + 1];
    LocalFree(arguments);
}

} // namespace

int WINAPI wWinMain(HINSTANCE self, HINSTANCE, PWSTR, int show)
{
    instance = self;
    ReadArguments();
    // The embedded message file, the default pass phrase, the stored (or the user's) language,
    // every language listed, the hook installed, string loading redirected through LoadAppText,
    // open windows and menus following every language switch, laid out from the right in a
    // language that reads right to left.
    VrInit(MAKEINTRESOURCEW(1), nullptr, 0, nullptr, FollowLanguageSwitch | MirrorRightToLeft,
           reinterpret_cast<const void*>(&LoadAppText), nullptr);
    mainWindow = CreateMainWindow(show);
    AfterLanguageSwitch();
    if (!screenshots.directory.empty()) {
        OpenPreferencesBesideMain();
        ShowLanguageForScreenshot(0);
        SetTimer(mainWindow, PollTimer, 100, nullptr);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (preferences && IsDialogMessageW(preferences, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
