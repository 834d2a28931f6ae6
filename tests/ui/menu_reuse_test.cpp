// Menus that come and go: a host that creates a context menu for every use, shows it (the hook
// translates it at WM_INITMENUPOPUP) and destroys it. Handle values come round again, so the
// record of translated menus must tell a new menu from the destroyed one whose value it has,
// and forget menus that are gone.
#include <doctest.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/heap.h"
#include "ui_resources.h"
#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

struct Library {
    Library() { StartLibrary({{L"&Save", L"&Speichern"}, {L"E&xit", L"&Beenden"}}, 0); }
};
const Library library;

HWND CreateFrame()
{
    return CreateWindowExW(0, L"STATIC", L"Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

HMENU ContextMenu()
{
    return Popup({{IDM_SAVE, L"&Save"}, {0, nullptr}, {IDM_EXIT, L"E&xit"}});
}

// What the host's window receives as the menu opens; the hook sees it first.
void Open(HWND frame, HMENU menu)
{
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
}

bool IsTranslated(HMENU menu)
{
    return MenuText(menu, 0) == L"&Speichern" && MenuText(menu, 2) == L"&Beenden";
}

// The low word of a handle value is its place in the handle table, the high word counts the
// place's reuses (Wine's layout): one after another, menus created and destroyed take the same
// place until something else takes it, and its value comes round after 65,535 reuses.
bool SamePlace(HMENU one, HMENU other)
{
    return LOWORD(reinterpret_cast<uintptr_t>(one)) == LOWORD(reinterpret_cast<uintptr_t>(other));
}

// Creates menus and destroys them at once until one gets the value of a menu opened (and so
// recorded) and destroyed before; whenever the place moves, the menu of the new place is the
// one opened. Null when no value came round.
HMENU MenuUnderRecordedValue(HWND frame, int attempts)
{
    HMENU recorded = nullptr;
    for (int i = 0; i < attempts; ++i) {
        HMENU menu = CreatePopupMenu();
        if (menu == recorded)
            return menu;
        if (!recorded || !SamePlace(menu, recorded)) {
            AppendMenuW(menu, MF_STRING, IDM_SAVE, L"&Save");
            Open(frame, menu);
            if (MenuText(menu, 0) == L"&Speichern")
                recorded = menu;
        }
        DestroyMenu(menu);
    }
    return nullptr;
}

} // namespace

// The destroyed menu's value comes back while the record stays: no menu is set up meanwhile, and
// then 300 live ones make the set grow and sweep out menus that are gone, which keeps the value,
// since it names a live menu again.
TEST_CASE("a new menu under the value of a destroyed one that its record outlived is translated")
{
    HWND frame = CreateFrame();
    HMENU again = MenuUnderRecordedValue(frame, 400000);
    REQUIRE(again);
    std::vector<HMENU> live;
    for (int i = 0; i < 300; ++i) {
        live.push_back(ContextMenu());
        CHECK(VrSetupMenu(live.back()) == 1);
    }

    AppendMenuW(again, MF_STRING, IDM_SAVE, L"&Save");
    AppendMenuW(again, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(again, MF_STRING, IDM_EXIT, L"E&xit");
    Open(frame, again);
    CHECK(IsTranslated(again));
    ModifyMenuW(again, 2, MF_BYPOSITION | MF_STRING, IDM_EXIT, L"E&xit");  // the host's own text
    CHECK(VrSetupMenu(again) == 0);
    CHECK(MenuText(again, 2) == L"E&xit");
    for (HMENU menu : live)
        DestroyMenu(menu);
    DestroyMenu(again);
    DestroyWindow(frame);
}

// Every thousandth menu is opened twice: the second time it is left as it is.
TEST_CASE("200,000 context menus created, opened and destroyed one after another are all translated")
{
    constexpr int Count = 200000;
    HWND frame = CreateFrame();
    REQUIRE(frame);
    std::vector<uintptr_t> values;
    values.reserve(Count);
    int untranslated = 0;
    size_t heapAfterFirst = 0;
    for (int i = 0; i < Count; ++i) {
        HMENU menu = Popup({{IDM_SAVE, L"&Save"}});
        Open(frame, menu);
        if (i % 1000 == 0)
            Open(frame, menu);
        untranslated += MenuText(menu, 0) == L"&Speichern" ? 0 : 1;
        values.push_back(reinterpret_cast<uintptr_t>(menu));
        DestroyMenu(menu);
        if (i == Count / 10)
            heapAfterFirst = vrtest::HeapInUse();
    }
    const size_t heapAtEnd = vrtest::HeapInUse();
    std::sort(values.begin(), values.end());
    const auto valuesAgain = values.end() - std::unique(values.begin(), values.end());
    INFO("handle values seen again: " << valuesAgain << "; heap after 20,000 menus " << heapAfterFirst
                                      << " bytes, after 200,000: " << heapAtEnd);
    CHECK(valuesAgain > 0);  // else the test shows nothing
    CHECK(untranslated == 0);
    // A record kept for every handle value seen would take 64 K values * 16 bytes at the least.
    CHECK(heapAtEnd < heapAfterFirst + 64 * 1024);
    DestroyWindow(frame);
}
