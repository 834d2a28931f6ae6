// A translated menu item keeps everything but its text: check marks, grayed, disabled, default
// and highlighted states, radio checks, breaks, identifiers, submenus, bitmaps and item data,
// whether the resources or the menu API set them, through every way a menu gets translated.
#include <doctest.h>
#include <windows.h>

#include <string>

#include "ui_resources.h"
#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

const std::vector<Translation> Translations = {
    {L"&Save", L"&Speichern"},
    {L"&File", L"&Datei"},
    {L"E&xit", L"&Beenden"},
    {L"German", L"Deutsch"},
    {L"French", L"Franz\u00f6sisch"},
    {L"&Language", L"&Sprache"},
};

struct Library {
    Library() { StartLibrary(Translations, 0); }
};
const Library library;

// What a translation may change in an item (its text) is read apart from all it must keep.
struct Item {
    std::wstring path;  // positions from the top menu, such as "6/1"
    std::wstring text;
    MENUITEMINFOW info;
};

MENUITEMINFOW Info(HMENU menu, int position)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA | MIIM_BITMAP;
    GetMenuItemInfoW(menu, position, TRUE, &info);
    return info;
}

void Collect(HMENU menu, const std::wstring& path, std::vector<Item>& items)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        std::wstring itemPath = path + std::to_wstring(position);
        items.push_back({itemPath, MenuText(menu, position), Info(menu, position)});
        if (HMENU submenu = GetSubMenu(menu, position))
            Collect(submenu, itemPath + L"/", items);
    }
}

std::vector<Item> Snapshot(HMENU menu)
{
    std::vector<Item> items;
    Collect(menu, L"", items);
    return items;
}

std::wstring ExpectedText(const std::wstring& source)
{
    for (const Translation& translation : Translations)
        if (translation.source == source)
            return source == L"&Language" ? translation.text + L"/&Language" : translation.text;
    return source;
}

void CheckKept(const std::vector<Item>& before, const std::vector<Item>& after)
{
    REQUIRE(after.size() == before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const MENUITEMINFOW& was = before[i].info;
        const MENUITEMINFOW& is = after[i].info;
        CAPTURE(before[i].path);
        CHECK(after[i].text == ExpectedText(before[i].text));
        CHECK(is.fType == was.fType);
        CHECK(is.fState == was.fState);
        CHECK(is.wID == was.wID);
        CHECK(is.hSubMenu == was.hSubMenu);
        CHECK(is.hbmpChecked == was.hbmpChecked);
        CHECK(is.hbmpUnchecked == was.hbmpUnchecked);
        CHECK(is.dwItemData == was.dwItemData);
        CHECK(is.hbmpItem == was.hbmpItem);
    }
}

enum class Way { Force, Setup, Hook, WindowMenu };
const char* const WayNames[] = {"VrSetupMenuForce", "VrSetupMenu", "the hook", "VrUpdateWndMenu"};

// Translates a menu bar the given way; every way must find something to change.
void Translate(HMENU bar, Way way)
{
    HWND frame = CreatePlainWindow(L"Frame");
    switch (way) {
    case Way::Force:
        CHECK(VrSetupMenuForce(bar) == 1);
        break;
    case Way::Setup:
        CHECK(VrSetupMenu(bar) == 1);
        break;
    case Way::Hook:
        SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(bar), 0);
        break;
    case Way::WindowMenu:
        REQUIRE(SetMenu(frame, bar));
        CHECK(VrUpdateWndMenu(frame) != 0);
        SetMenu(frame, nullptr);
        break;
    }
    DestroyWindow(frame);
}

void CheckEveryWay(HMENU (*makeMenu)())
{
    for (Way way : {Way::Force, Way::Setup, Way::Hook, Way::WindowMenu}) {
        std::string wayName = WayNames[static_cast<int>(way)];
        CAPTURE(wayName);
        HMENU bar = makeMenu();
        std::vector<Item> before = Snapshot(bar);
        Translate(bar, way);
        CheckKept(before, Snapshot(bar));
        DestroyMenu(bar);
    }
}

HMENU StatesFromResources()
{
    return LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDM_STATES));
}

HBITMAP Bitmap()
{
    static HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    return bitmap;
}

void SetState(HMENU menu, UINT position, UINT state)
{
    MENUITEMINFOW info = {sizeof info, MIIM_STATE};
    info.fState = state;
    SetMenuItemInfoW(menu, position, TRUE, &info);
}

void SetTypeBits(HMENU menu, UINT position, UINT type)
{
    MENUITEMINFOW info = {sizeof info, MIIM_FTYPE};
    info.fType = type;
    SetMenuItemInfoW(menu, position, TRUE, &info);
}

void SetBitmapsAndData(HMENU menu, UINT position)
{
    SetMenuItemBitmaps(menu, position, MF_BYPOSITION, Bitmap(), Bitmap());
    MENUITEMINFOW info = {sizeof info, MIIM_BITMAP | MIIM_DATA};
    info.hbmpItem = Bitmap();
    info.dwItemData = 0x5EED;
    SetMenuItemInfoW(menu, position, TRUE, &info);
}

// One way a host sets an item's state, and the bits it must leave in the item.
struct StateRow {
    const char* name;
    void (*set)(HMENU menu, UINT position);
    UINT type;
    UINT state;
};

const StateRow StateRows[] = {
    {"checked", [](HMENU m, UINT p) { CheckMenuItem(m, p, MF_BYPOSITION | MF_CHECKED); }, 0, MF_CHECKED},
    {"grayed", [](HMENU m, UINT p) { EnableMenuItem(m, p, MF_BYPOSITION | MF_GRAYED); }, 0, MF_GRAYED},
    {"disabled", [](HMENU m, UINT p) { EnableMenuItem(m, p, MF_BYPOSITION | MF_DISABLED); }, 0, MF_DISABLED},
    {"checked and grayed",
     [](HMENU m, UINT p) { CheckMenuItem(m, p, MF_BYPOSITION | MF_CHECKED), EnableMenuItem(m, p, MF_BYPOSITION | MF_GRAYED); },
     0, MF_CHECKED | MF_GRAYED},
    {"default", [](HMENU m, UINT p) { SetMenuDefaultItem(m, p, TRUE); }, 0, MFS_DEFAULT},
    {"radio check", [](HMENU m, UINT p) { CheckMenuRadioItem(m, p, p, p, MF_BYPOSITION); }, MFT_RADIOCHECK, MFS_CHECKED},
    {"hilite", [](HMENU m, UINT p) { SetState(m, p, MFS_HILITE); }, 0, MFS_HILITE},
    {"break", [](HMENU m, UINT p) { SetTypeBits(m, p, MFT_STRING | MFT_MENUBARBREAK); }, MFT_MENUBARBREAK, 0},
    {"bitmaps and item data", SetBitmapsAndData, 0, 0},
};

// The row's state on an item of a bar and, when it opens a submenu, on the submenu's item too.
HMENU BarWithRow(const StateRow& row, bool withSubmenu)
{
    HMENU bar = CreateMenu();
    if (withSubmenu) {
        HMENU submenu = CreatePopupMenu();
        AppendMenuW(submenu, MF_STRING, 300, L"E&xit");
        row.set(submenu, 0);
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), L"&File");
    } else {
        AppendMenuW(bar, MF_STRING, 200, L"&Save");
    }
    row.set(bar, 0);
    return bar;
}

const StateRow* currentRow;
bool currentWithSubmenu;

HMENU CurrentRowBar()
{
    return BarWithRow(*currentRow, currentWithSubmenu);
}

} // namespace

TEST_CASE("states set by the menu API survive the translation, with and without a submenu")
{
    for (const StateRow& row : StateRows) {
        for (bool withSubmenu : {false, true}) {
            std::string rowName = row.name;
            CAPTURE(rowName);
            CAPTURE(withSubmenu);
            HMENU bar = BarWithRow(row, withSubmenu);
            MENUITEMINFOW set = Info(bar, 0);
            CHECK((set.fType & row.type) == row.type);  // the row really set what it names
            CHECK((set.fState & row.state) == row.state);
            DestroyMenu(bar);
            currentRow = &row;
            currentWithSubmenu = withSubmenu;
            CheckEveryWay(CurrentRowBar);
        }
    }
}

TEST_CASE("states given by the resources survive the translation, the language menu's check mark too")
{
    HMENU bar = StatesFromResources();
    REQUIRE(bar);
    HMENU languages = GetSubMenu(bar, 7);
    REQUIRE(languages);
    CHECK(GetMenuState(bar, 1, MF_BYPOSITION) == UINT(MF_GRAYED | MF_DISABLED));
    CHECK(GetMenuState(bar, 5, MF_BYPOSITION) == UINT(MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_MENUBARBREAK));
    CHECK(GetMenuState(languages, 0, MF_BYPOSITION) == UINT(MF_CHECKED | MFT_RADIOCHECK));
    DestroyMenu(bar);
    CheckEveryWay(StatesFromResources);
}

TEST_CASE("the current language stays checked when its name is translated")
{
    HMENU bar = StatesFromResources();
    HMENU languages = GetSubMenu(bar, 7);
    CHECK(VrSetupMenu(bar) == 1);
    CHECK(MenuText(bar, 7) == L"&Sprache/&Language");
    CHECK(MenuText(languages, 0) == L"Deutsch");
    CHECK(GetMenuState(languages, 0, MF_BYPOSITION) == UINT(MF_CHECKED | MFT_RADIOCHECK));
    CHECK(GetMenuState(languages, 1, MF_BYPOSITION) == UINT(MFT_RADIOCHECK));
    CHECK(GetMenuItemID(languages, 0) == 10u);
    DestroyMenu(bar);
}

TEST_CASE("an owner-drawn item is left as it is, its data and identifier too")
{
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_OWNERDRAW, 400, reinterpret_cast<LPCWSTR>(0xDA7A));
    AppendMenuW(bar, MF_STRING, 401, L"&Save");
    std::vector<Item> before = Snapshot(bar);
    CHECK(before[0].info.dwItemData == ULONG_PTR(0xDA7A));
    CHECK(VrSetupMenuForce(bar) == 1);
    CheckKept(before, Snapshot(bar));
    DestroyMenu(bar);
}
