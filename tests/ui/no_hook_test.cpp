// Both NoHook bits: no hook, so dialogs and drop-downs stay as they are until the host asks.
#include <doctest.h>
#include <windows.h>

#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

const std::vector<Translation> Translations = {
    {L"Settings", L"Einstellungen"},
    {L"Title", L"Titel"},
    {L"&Save", L"&Speichern"},
};

struct Library {
    int result = StartLibrary(Translations, NoHook);
};
const Library library;

} // namespace

TEST_CASE("without the hook nothing is translated until the host calls")
{
    CHECK(library.result != 0);
    HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", {{L"", 0x0082, L"Title", 11, SS_LEFT}}));
    REQUIRE(dialog);
    CHECK(TextOf(dialog) == L"Settings");
    CHECK(ItemText(dialog, 11) == L"Title");

    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"&Save");
    SendMessageW(dialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    CHECK(MenuText(menu, 0) == L"&Save");

    VrSetupDlg(dialog);
    CHECK(TextOf(dialog) == L"Einstellungen");
    CHECK(ItemText(dialog, 11) == L"Titel");
    CHECK(VrSetupMenu(menu) == 1);
    CHECK(MenuText(menu, 0) == L"&Speichern");
    DestroyMenu(menu);
    DestroyWindow(dialog);
}
