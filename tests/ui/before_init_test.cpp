// Menus and windows met before VrInit: nothing can be translated yet, but the menu handle is
// remembered, so only VrSetupMenuForce translates it later.
#include <doctest.h>
#include <windows.h>

#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

TEST_CASE("a menu seen before any language is current stays untranslated by VrSetupMenu")
{
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"&Save");
    HWND plain = CreatePlainWindow(L"Title");

    CHECK(VrSetupMenu(menu) == 0);
    VrSetupDlg(plain);
    CHECK(TextOf(plain) == L"Title");

    StartLibrary({{L"&Save", L"&Speichern"}, {L"Title", L"Titel"}}, NoHook);
    CHECK(VrGetCurrentLang() == German);
    CHECK(VrSetupMenu(menu) == 0);
    CHECK(MenuText(menu, 0) == L"&Save");
    CHECK(VrSetupMenuForce(menu) == 1);
    CHECK(MenuText(menu, 0) == L"&Speichern");
    VrSetupDlg(plain);
    CHECK(TextOf(plain) == L"Titel");
    DestroyWindow(plain);
    DestroyMenu(menu);
}
