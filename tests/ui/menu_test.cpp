// Menus built with the menu API and loaded from resources, translated by the exported calls and
// by the hook (WM_INITMENUPOPUP, WM_MDISETMENU), checked by the item texts they really hold.
#include <doctest.h>
#include <windows.h>

#include <string>

#include "ui_resources.h"
#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

const std::wstring LongItem(600, L'm');

const std::vector<Translation> Translations = {
    {L"&File", L"&Datei"},
    {L"&Open...\tCtrl+O", L"\u00d6&ffnen...\tStrg+O"},
    {L"&Save", L"&Speichern"},
    {L"E&xit", L"&Beenden"},
    {L"&Language", L"&Sprache"},
    {L"&language", L"&Sprache klein"},
    {L"Language", L"Sprache ohne"},
    {L"&Language ", L"Sprache blank"},
    {L"&Help", L"&Hilfe"},
    {L"&About", L"&About"},  // the same text: nothing to change
    {L"Same", L"Same"},
    {L"Deutsch", L"Deutsch"},
    {L"Context", L"Kontext"},
    {L"Gone", L""},          // an empty translation leaves the item alone
    {L"&Window", L"&Fenster"},
    {L"&Cascade", L"\u00dc&berlappend"},
    {L"`Raw", L"Roh"},       // menus know no grave-accent marker
    {L"Menu (c) text", L"Men\u00fctext"},  // nor the copyright rule
    {LongItem, L"lang"},
    {LongItem.substr(0, 499), L"abgeschnitten"},
};

struct Library {
    Library() { StartLibrary(Translations, 0); }
};
const Library library;

struct ItemExpectation {
    int position;
    std::wstring text;
};

void CheckMenu(HMENU menu, const std::vector<ItemExpectation>& expected)
{
    for (const ItemExpectation& item : expected) {
        CAPTURE(item.position);
        CHECK(MenuText(menu, item.position) == item.text);
    }
}

void Rename(HMENU menu, int position, const wchar_t* text)
{
    ModifyMenuW(menu, position, MF_BYPOSITION | MF_STRING, GetMenuItemID(menu, position), text);
}

HWND CreateFrame()
{
    return CreateWindowExW(0, L"STATIC", L"Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace

TEST_CASE("a menu bar built with the menu API: bar items, drop-downs, identifiers and submenus")
{
    HMENU file = Popup({{IDM_OPEN, L"&Open...\tCtrl+O"}, {0, nullptr}, {IDM_EXIT, L"E&xit"}, {IDM_SAVE, L"Gone"}});
    HMENU help = Popup({{IDM_ABOUT, L"&About"}});
    HMENU bar = CreateMenu();
    AppendPopup(bar, file, L"&File");
    AppendPopup(bar, help, L"&Help");
    AppendMenuW(bar, MF_STRING, IDM_SAVE, L"&Save");

    CHECK(VrSetupMenuForce(bar) == 1);
    CheckMenu(bar, {{0, L"&Datei"}, {1, L"&Hilfe"}, {2, L"&Speichern"}});
    CheckMenu(file, {{0, L"\u00d6&ffnen...\tStrg+O"}, {1, L""}, {2, L"&Beenden"}, {3, L"Gone"}});
    CheckMenu(help, {{0, L"&About"}});
    CHECK(GetSubMenu(bar, 0) == file);
    CHECK(GetSubMenu(bar, 1) == help);
    CHECK(GetMenuItemID(bar, 0) == UINT(-1));
    CHECK(GetMenuItemID(bar, 2) == UINT(IDM_SAVE));
    CHECK(GetMenuItemID(file, 0) == UINT(IDM_OPEN));
    CHECK(GetMenuItemID(file, 2) == UINT(IDM_EXIT));
    CHECK(GetMenuItemCount(file) == 4);

    SUBCASE("translated texts are not source texts: a second forced pass changes nothing")
    {
        CHECK(VrSetupMenuForce(bar) == 0);
        CheckMenu(bar, {{0, L"&Datei"}});
    }
    DestroyMenu(bar);
}

TEST_CASE("the &Language item keeps the word behind its translation; near misses do not")
{
    HMENU menu = Popup({{1, L"&Language"}, {2, L"&language"}, {3, L"Language"}, {4, L"&Language "}});
    CHECK(VrSetupMenuForce(menu) == 1);
    CheckMenu(menu, {{0, L"&Sprache/&Language"}, {1, L"&Sprache klein"}, {2, L"Sprache ohne"}, {3, L"Sprache blank"}});
    DestroyMenu(menu);
}

TEST_CASE("menu items know neither the grave accent nor the copyright rule")
{
    HMENU menu = Popup({{1, L"`Raw"}, {2, L"Menu (c) text"}});
    CHECK(VrSetupMenuForce(menu) == 1);
    CheckMenu(menu, {{0, L"Roh"}, {1, L"Men\u00fctext"}});
    DestroyMenu(menu);
}

TEST_CASE("an item text longer than 499 characters is looked up as its first 499 characters")
{
    const std::wstring unknown(600, L'n');
    HMENU menu = Popup({{1, LongItem.c_str()}, {2, unknown.c_str()}});
    CHECK(VrSetupMenuForce(menu) == 1);
    CHECK(MenuText(menu, 0) == L"abgeschnitten");
    CHECK(MenuText(menu, 1) == unknown);
    DestroyMenu(menu);
}

TEST_CASE("results: unchanged items give 0 but their submenus are still visited")
{
    HMENU inner = Popup({{IDM_SAVE, L"&Save"}});
    HMENU same = CreatePopupMenu();
    AppendPopup(same, inner, L"Same");
    HMENU untranslatable = Popup({{1, L"Same"}, {2, L"Deutsch"}, {3, L"No record at all"}});

    CHECK(VrSetupMenuForce(untranslatable) == 0);
    CheckMenu(untranslatable, {{0, L"Same"}, {1, L"Deutsch"}, {2, L"No record at all"}});
    CHECK(VrSetupMenuForce(same) == 1);
    CheckMenu(same, {{0, L"Same"}});
    CheckMenu(inner, {{0, L"&Speichern"}});
    DestroyMenu(same);
    DestroyMenu(untranslatable);
}

TEST_CASE("an item without a text is passed over with its submenu")
{
    HMENU inner = Popup({{IDM_SAVE, L"&Save"}});
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_POPUP | MF_BITMAP, reinterpret_cast<UINT_PTR>(inner), reinterpret_cast<LPCWSTR>(bitmap));
    REQUIRE(GetSubMenu(menu, 0) == inner);
    CHECK(VrSetupMenuForce(menu) == 0);
    CheckMenu(inner, {{0, L"&Save"}});
    DestroyMenu(menu);
    DeleteObject(bitmap);
}

TEST_CASE("null and foreign handles")
{
    HWND frame = CreateFrame();
    CHECK(VrSetupMenuForce(nullptr) == 0);
    CHECK(VrSetupMenu(nullptr) == 0);
    CHECK(VrSetupMenuForce(frame) == 0);
    CHECK(VrUpdateWndMenu(nullptr) == 0);
    CHECK(VrUpdateWndMenu(frame) == 0);  // a window without a menu
    CHECK(VrSetupMenuForce(CreatePopupMenu()) == 0);  // an empty menu
    DestroyWindow(frame);
}

TEST_CASE("a child window's identifier is never taken for a menu")
{
    HMENU popup = Popup({{IDM_SAVE, L"&Save"}});
    HWND frame = CreateFrame();
    HWND child = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD, 0, 0, 10, 10, frame,
                                 reinterpret_cast<HMENU>(popup), GetModuleHandleW(nullptr), nullptr);
    REQUIRE(child);
    CHECK(VrUpdateWndMenu(child) == 0);
    CheckMenu(popup, {{0, L"&Save"}});
    DestroyWindow(frame);
    DestroyMenu(popup);
}

TEST_CASE("VrSetupMenu translates a menu once; VrSetupMenuForce every time")
{
    HMENU menu = Popup({{IDM_SAVE, L"&Save"}});
    CHECK(VrSetupMenu(menu) == 1);
    CheckMenu(menu, {{0, L"&Speichern"}});
    CHECK(VrSetupMenu(menu) == 0);
    CheckMenu(menu, {{0, L"&Speichern"}});
    CHECK(VrSetupMenuForce(menu) == 0);  // translated texts are no source texts
    ModifyMenuW(menu, 0, MF_BYPOSITION | MF_STRING, IDM_SAVE, L"&Save");
    CHECK(VrSetupMenuForce(menu) == 1);
    CheckMenu(menu, {{0, L"&Speichern"}});
    DestroyMenu(menu);
}

// A menu set up before is left alone as long as it shows a text the library set there; one
// with nothing translated, as long as it shows what it showed. A menu that shows none of that
// any more cannot be told from a new menu under the same handle value, and is translated as one.
TEST_CASE("what the host changes in a menu set up before: left alone, or taken for a new menu")
{
    struct Rename {
        int position;
        const wchar_t* text;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, const wchar_t*>> items;
        std::vector<Rename> renames;
        int result;
        std::vector<ItemExpectation> expected;
    };
    const Case cases[] = {
        {"one of two translated items renamed", {{IDM_SAVE, L"&Save"}, {IDM_EXIT, L"E&xit"}}, {{1, L"&Save"}}, 0,
         {{0, L"&Speichern"}, {1, L"&Save"}}},
        {"an untranslated item renamed", {{IDM_SAVE, L"&Save"}, {1, L"No record"}}, {{1, L"E&xit"}}, 0,
         {{0, L"&Speichern"}, {1, L"E&xit"}}},
        {"an item added", {{IDM_SAVE, L"&Save"}}, {{1, L"E&xit"}}, 0, {{0, L"&Speichern"}, {1, L"E&xit"}}},
        {"every translated item back to its source", {{IDM_SAVE, L"&Save"}, {IDM_EXIT, L"E&xit"}},
         {{0, L"&Save"}, {1, L"E&xit"}}, 1, {{0, L"&Speichern"}, {1, L"&Beenden"}}},
        {"nothing translated, nothing changed", {{1, L"No record at all"}}, {}, 0, {{0, L"No record at all"}}},
        {"nothing translated, an item renamed", {{1, L"No record at all"}}, {{0, L"&Save"}}, 1,
         {{0, L"&Speichern"}}},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        HMENU menu = CreatePopupMenu();
        for (const auto& item : c.items)
            AppendMenuW(menu, MF_STRING, item.first, item.second);
        VrSetupMenu(menu);
        for (const Rename& rename : c.renames)
            if (rename.position < GetMenuItemCount(menu))
                ModifyMenuW(menu, rename.position, MF_BYPOSITION | MF_STRING, 1, rename.text);
            else
                AppendMenuW(menu, MF_STRING, 1, rename.text);
        CHECK(VrSetupMenu(menu) == c.result);
        CheckMenu(menu, c.expected);
        CHECK(VrSetupMenu(menu) == 0);
        DestroyMenu(menu);
    }
}

TEST_CASE("a window's menu bar from the resources: VrUpdateWndMenu redraws once")
{
    HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDM_MAIN));
    REQUIRE(bar);
    HWND frame = CreateFrame();
    REQUIRE(SetMenu(frame, bar));
    CHECK(VrUpdateWndMenu(frame) == DrawMenuBar(frame));
    CHECK(DrawMenuBar(frame) != 0);
    CheckMenu(bar, {{0, L"&Datei"}, {1, L"&Sprache/&Language"}, {2, L"&Hilfe"}});
    CheckMenu(GetSubMenu(bar, 0), {{0, L"\u00d6&ffnen...\tStrg+O"}, {1, L"&Speichern"}, {2, L""}, {3, L"&Beenden"}});
    CheckMenu(GetSubMenu(bar, 1), {{0, L"Deutsch"}});
    CheckMenu(GetSubMenu(bar, 2), {{0, L"&About"}});
    CHECK(GetMenuItemID(GetSubMenu(bar, 0), 3) == UINT(IDM_EXIT));
    CHECK(VrUpdateWndMenu(frame) == 0);
    DestroyWindow(frame);
}

TEST_CASE("a drop-down opened twice is translated at its first opening only")
{
    HMENU context = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDM_CONTEXT));
    HMENU dropDown = GetSubMenu(context, 0);
    REQUIRE(dropDown);
    HWND frame = CreateFrame();
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(dropDown), 0);
    CheckMenu(dropDown, {{0, L"\u00d6&ffnen...\tStrg+O"}, {1, L"&Beenden"}});
    CheckMenu(context, {{0, L"Context"}});  // only the drop-down that opens

    Rename(dropDown, 1, L"E&xit");
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(dropDown), 0);
    CheckMenu(dropDown, {{1, L"E&xit"}});
    SendMessageW(frame, WM_INITMENUPOPUP, 0, 0);  // no menu: passed over
    DestroyWindow(frame);
    DestroyMenu(context);
}

TEST_CASE("an MDI frame receiving WM_MDISETMENU: the frame menu, then the window menu")
{
    HWND frame = CreateWindowExW(0, L"STATIC", L"Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 300,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HMENU windowMenu = Popup({{1, L"&Cascade"}});
    CLIENTCREATESTRUCT client = {windowMenu, 50000};
    HWND mdiClient = CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 400,
                                     300, frame, nullptr, GetModuleHandleW(nullptr), &client);
    REQUIRE(mdiClient);

    HMENU file = Popup({{IDM_EXIT, L"E&xit"}});
    HMENU frameMenu = CreateMenu();
    AppendPopup(frameMenu, file, L"&File");
    HMENU newWindowMenu = Popup({{1, L"&Cascade"}});
    AppendPopup(frameMenu, newWindowMenu, L"&Window");
    SendMessageW(mdiClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(frameMenu), reinterpret_cast<LPARAM>(newWindowMenu));
    CheckMenu(frameMenu, {{0, L"&Datei"}, {1, L"&Fenster"}});
    CheckMenu(file, {{0, L"&Beenden"}});
    CheckMenu(newWindowMenu, {{0, L"\u00dc&berlappend"}});

    SUBCASE("a null frame menu with a window menu: the window menu alone")
    {
        HMENU lateWindowMenu = Popup({{1, L"&Cascade"}, {2, L"&Save"}});
        SendMessageW(mdiClient, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(lateWindowMenu));
        CheckMenu(lateWindowMenu, {{0, L"\u00dc&berlappend"}, {1, L"&Speichern"}});
        DestroyMenu(lateWindowMenu);
    }
    DestroyWindow(frame);
    DestroyMenu(frameMenu);
}
