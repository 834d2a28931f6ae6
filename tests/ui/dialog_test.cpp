// Dialogs and windows translated by the hook and by VrSetupDlg, checked by the texts the
// windows really hold afterwards.
#include <doctest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "ui_resources.h"
#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

const std::vector<Translation> Translations = {
    {L"Settings", L"Einstellungen"},
    {L"Title", L"Titel"},
    {L"Options", L"Optionen"},
    {L"OK", L"Gut"},
    {L"Cancel", L"Abbrechen"},
    {L"Copyright (c) 2024 Example", L"Urheberrecht"},
    {L"Line with (C) inside", L"Zeile"},
    {L"Version (c)2 beta", L"Fassung 2"},
    {L"Set by the procedure", L"Vom Verfahren"},
    {L"Procedure text", L"Verfahrenstext"},
    {L"Panel label", L"Tafeltext"},
    {L"Panel button", L"Tafelknopf"},
    {L"Panel raw", L"Tafel roh"},
    {L"Empty translation", L""},
    {L"Quote \"and\" back\\slash", L"Zitat \"und\" R\u00fcck\\strich \u00e4\u00f6\u00fc\u00df"},
    {L"&File", L"&Datei"},
    {L"&Language", L"&Sprache"},
};

struct Library {
    Library()
    {
        RegisterPanelClass();
        StartLibrary(Translations, 0);
    }
};
const Library library;

const std::vector<ControlTemplate> TemplateControls = {
    {L"", 0x0082, L"Title", 11, SS_LEFT},
    {L"", 0x0080, L"Cancel", 12, BS_PUSHBUTTON},
    {L"", 0x0082, L"`Options", 13, SS_LEFT},
    {L"", 0x0082, L"Empty translation", 14, SS_LEFT},
    {L"", 0x0082, L"Version (c)2 beta", 15, SS_LEFT},
    {L"", 0x0082, L"Line with (C) inside", 16, SS_LEFT},
    {L"", 0x0082, L"", 17, SS_LEFT},
    {L"", 0x0082, L"Nothing to translate", 18, SS_LEFT},
    {L"", 0x0082, L"Quote \"and\" back\\slash", 19, SS_LEFT},
    {PanelClass, 0, L"", 20, 0},
};

struct Expected {
    int id;
    std::wstring text;
};

void CheckItems(HWND dialog, const std::vector<Expected>& expected)
{
    for (const Expected& item : expected) {
        CAPTURE(item.id);
        CHECK(ItemText(dialog, item.id) == item.text);
    }
}

HWND PanelOf(HWND dialog, int id) { return GetDlgItem(dialog, id); }

BOOL CALLBACK KeepGoing(HWND, LPARAM) { return TRUE; }

// Sets one label itself while it handles WM_INITDIALOG, after the hook has run.
INT_PTR CALLBACK SettingProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    SetDlgItemTextW(dialog, IDC_SET_BY_PROCEDURE, L"Procedure text");
    return TRUE;
}

} // namespace

TEST_CASE("a dialog from an in-memory template is translated as it opens")
{
    HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", TemplateControls));
    REQUIRE(dialog);
    CHECK(TextOf(dialog) == L"Einstellungen");
    CheckItems(dialog, {{11, L"Titel"},
                        {12, L"Abbrechen"},
                        {13, L"Options"},
                        {14, L"Empty translation"},
                        {15, L"Fassung 2"},
                        {16, L"Line with (C) inside"},
                        {17, L""},
                        {18, L"Nothing to translate"},
                        {19, L"Zitat \"und\" R\u00fcck\\strich \u00e4\u00f6\u00fc\u00df"}});
    CheckItems(PanelOf(dialog, 20), {{301, L"Tafeltext"}, {302, L"Tafelknopf"}, {303, L"Panel raw"}});

    SUBCASE("a second VrSetupDlg translates the texts whose grave accent went")
    {
        VrSetupDlg(dialog);
        CheckItems(dialog, {{11, L"Titel"}, {13, L"Optionen"}, {14, L"Empty translation"}});
        CheckItems(PanelOf(dialog, 20), {{301, L"Tafeltext"}, {303, L"Tafel roh"}});
    }
    DestroyWindow(dialog);
}

TEST_CASE("a dialog from the resources: nested controls, its menu bar, a label its procedure sets")
{
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), nullptr,
                                     SettingProc, 0);
    REQUIRE(dialog);
    CHECK(TextOf(dialog) == L"Einstellungen");
    CheckItems(dialog, {{IDC_TITLE, L"Titel"},
                        {IDC_GROUP, L"Optionen"},
                        {IDC_OK, L"Gut"},
                        {IDC_CANCEL, L"Abbrechen"},
                        {IDC_COPYRIGHT, L"Copyright (c) 2024 Example"},
                        {IDC_NO_RECORD, L"Nothing to translate"},
                        {IDC_SET_BY_PROCEDURE, L"Procedure text"}});
    CheckItems(PanelOf(dialog, IDC_PANEL), {{301, L"Tafeltext"}, {302, L"Tafelknopf"}, {303, L"Panel raw"}});

    HMENU bar = GetMenu(dialog);
    REQUIRE(bar);
    CHECK(MenuText(bar, 0) == L"&Datei");
    CHECK(MenuText(bar, 1) == L"&Sprache/&Language");

    SUBCASE("the menu bar is translated once: a later VrSetupDlg leaves it alone")
    {
        ModifyMenuW(bar, 0, MF_BYPOSITION | MF_STRING, GetMenuItemID(bar, 0), L"&File");
        VrSetupDlg(dialog);
        CHECK(MenuText(bar, 0) == L"&File");
        CHECK(VrSetupMenuForce(bar) == 1);
        CHECK(MenuText(bar, 0) == L"&Datei");
    }
    DestroyWindow(dialog);
}

TEST_CASE("VrSetupDlg gives what EnumChildWindows gives for the window")
{
    HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", TemplateControls));
    REQUIRE(dialog);
    CHECK(VrSetupDlg(dialog) == EnumChildWindows(dialog, KeepGoing, 0));
    DestroyWindow(dialog);
}

TEST_CASE("windows that are not dialogs wait for the host's VrSetupDlg")
{
    HWND frame = CreatePlainWindow(L"Title");
    HWND panel = CreateWindowExW(0, PanelClass, L"Options", WS_CHILD | WS_VISIBLE, 0, 0, 150, 80, frame,
                                 reinterpret_cast<HMENU>(40), GetModuleHandleW(nullptr), nullptr);
    REQUIRE(panel);
    CHECK(TextOf(frame) == L"Title");
    CHECK(TextOf(panel) == L"Options");

    VrSetupDlg(frame);
    CHECK(TextOf(frame) == L"Titel");
    CHECK(TextOf(panel) == L"Optionen");
    CheckItems(panel, {{301, L"Tafeltext"}, {302, L"Tafelknopf"}, {303, L"Panel raw"}});
    DestroyWindow(frame);
}

TEST_CASE("a null window: nothing anywhere is touched")
{
    HWND plain = CreatePlainWindow(L"Title");
    CHECK(VrSetupDlg(nullptr) == 0);
    CHECK(TextOf(plain) == L"Title");
    DestroyWindow(plain);
}

TEST_CASE("a handle that is not a window sets nothing")
{
    HWND gone = CreatePlainWindow(L"Title");
    DestroyWindow(gone);
    CHECK(VrSetupDlg(gone) == EnumChildWindows(gone, KeepGoing, 0));
}

TEST_CASE("a text longer than 9999 characters is not cut short; one of 9999 goes through whole")
{
    for (int length : {9999, 10000, 12000}) {
        CAPTURE(length);
        std::wstring text(length, L'x');
        HWND plain = CreatePlainWindow(text.c_str());
        VrSetupDlg(plain);
        CHECK(GetWindowTextLengthW(plain) == length);
        CHECK((TextOf(plain) == text));  // not decomposed: the texts are too long to print
        DestroyWindow(plain);
    }
}

TEST_CASE("a dialog created on another thread is not translated by the hook")
{
    std::wstring caption, title, titleAfterSetup;
    std::thread other([&] {
        HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", TemplateControls));
        caption = TextOf(dialog);
        title = ItemText(dialog, 11);
        VrSetupDlg(dialog);
        titleAfterSetup = ItemText(dialog, 11);
        DestroyWindow(dialog);
    });
    other.join();
    CHECK(caption == L"Settings");
    CHECK(title == L"Title");
    CHECK(titleAfterSetup == L"Titel");
}
