// Field Notes: a small host of the run-time library. Its resources are written in English; its
// message file, embedded as VERBARIUM resource 1, holds German, French and Spanish. The Language
// menu lists the file's languages and switches among them while the program runs.
//
//   vrsample.exe                                   interactive
//   vrsample.exe --screenshot-each-language DIR    for every language: switch, open the
//       Preferences dialog, write DIR\ready-N.txt (the language's abbreviation) and wait for
//       DIR\shot-N.txt, which the script that takes the screenshot writes.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "vrRTLu.h"
#include "vrsample_ids.h"

namespace {

HINSTANCE instance;
HWND mainWindow;
HWND preferences;  // the modeless Preferences dialog of the screenshot run, or null

struct ScreenshotRun {
    std::wstring directory;  // empty: interactive
    int language = 0;
};
ScreenshotRun screenshots;

const UINT_PTR PollTimer = 1;
const int LabelIds[] = {IDC_WELCOME, IDC_HINT, IDC_NOTES, IDC_STATUS, IDC_COPYRIGHT, IDC_VERSION};
const UINT LabelStrings[] = {IDS_WELCOME, IDS_HINT, IDS_NOTES, IDS_STATUS, IDS_COPYRIGHT, IDS_VERSION};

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

// The Language menu: one item per listed language, by its English name, the current one checked.
// The names are looked up like every other item text when the menu is translated.
void FillLanguageMenu(HMENU languages)
{
    int count = VrGetLangCount();
    if (count <= 0)
        return;
    DeleteMenu(languages, ID_LANGUAGE_PLACEHOLDER, MF_BYCOMMAND);
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[200] = {};
        const wchar_t* name = VrGetLangName(i, buffer);
        UINT checked = VrGetLang(i) == VrGetCurrentLang() ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuW(languages, MF_STRING | checked, ID_LANGUAGE_FIRST + i, name);
    }
}

// Menus already translated hold texts of the former language, so after a switch the menu bar
// is loaded anew from the resources and translated as a whole.
void RebuildMenu()
{
    HMENU old = GetMenu(mainWindow);
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAIN_MENU));
    FillLanguageMenu(GetSubMenu(menu, 1));
    VrSetupMenuForce(menu);
    SetMenu(mainWindow, menu);
    DrawMenuBar(mainWindow);
    if (old)
        DestroyMenu(old);
}

void ReloadTexts()
{
    SetWindowTextW(mainWindow, LoadText(IDS_TITLE).c_str());
    for (int i = 0; i < 6; ++i)
        SetDlgItemTextW(mainWindow, LabelIds[i], LoadText(LabelStrings[i]).c_str());
    RebuildMenu();
}

void CreateLabels(HWND window)
{
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const int tops[] = {16, 48, 80, 300, 330, 354};
    for (int i = 0; i < 6; ++i) {
        HWND label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 16, tops[i], 600,
                                     i == 1 || i == 2 ? 28 : 20, window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(LabelIds[i])), instance, nullptr);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

// Texts the dialog procedure sets itself come after the hook has translated the dialog: the
// procedure translates them through VrGetStr.
INT_PTR CALLBACK PreferencesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        HWND sizes = GetDlgItem(dialog, IDC_FONT_SIZE);
        for (const wchar_t* size : {L"Small", L"Medium", L"Large"})
            SendMessageW(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(VrGetStr(size)));
        SendMessageW(sizes, CB_SETCURSEL, 1, 0);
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
    HANDLE file = CreateFileW(ShotFile(L"ready", language).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    char text[16] = {};
    for (int i = 0; i < 15 && abbreviation[i]; ++i)
        text[i] = static_cast<char>(abbreviation[i]);
    DWORD written = 0;
    WriteFile(file, text, lstrlenA(text), &written, nullptr);
    CloseHandle(file);
}

// One step of the screenshot run: switch to the language, show the dialog, announce it.
void ShowLanguageForScreenshot(int language)
{
    if (preferences)
        DestroyWindow(preferences);
    VrOnLangSelCmdRange(language);
    ReloadTexts();
    OpenPreferencesBesideMain();
    UpdateWindow(mainWindow);
    UpdateWindow(preferences);
    WriteReadyFile(language);
}

// Polled by a timer: once the screenshot of the current language is taken, go on.
void AdvanceScreenshots()
{
    if (GetFileAttributesW(ShotFile(L"shot", screenshots.language).c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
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
        ReloadTexts();
    } else if (command == ID_FILE_NEW) {
        SetDlgItemTextW(window, IDC_STATUS, VrGetStr(L"New note created."));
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
    case WM_CREATE:
        CreateLabels(window);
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
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 20, 20, 660, 440,
                                  nullptr, nullptr, instance, nullptr);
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
    // every language listed, the hook installed, string loading redirected through LoadAppText.
    VrInit(MAKEINTRESOURCEW(1), nullptr, 0, nullptr, 0, reinterpret_cast<const void*>(&LoadAppText), nullptr);
    mainWindow = CreateMainWindow(show);
    ReloadTexts();
    if (!screenshots.directory.empty()) {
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
