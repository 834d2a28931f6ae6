// The Language submenu of every top-level window's system menu (LanguageInSystemMenu): the
// languages of the message file by name, the current one checked; choosing one switches. Its
// texts come through the catalogue ("Language", each language's name), and it is filled anew
// each time the system menu opens, so that it shows the current language in the current
// language. It lives in the switch layer, above the languages and the user interface it joins.
#include "switch/system_menu.h"

#include <windows.h>

#include "languages/language_list.h"
#include "languages/names.h"
#include "runtime/lookup.h"
#include "runtime/state.h"
#include "switch/switch.h"
#include "ui/ui.h"

namespace vr {

namespace {

// System commands of applications lie below 0xF000, the system keeps their low four bits.
constexpr UINT FirstLanguageCommand = 0xE000;
constexpr UINT CommandStep = 0x10;
constexpr ULONG_PTR SubmenuMark = 0x56524C4E;  // the item data that tells the submenu's item apart
static_assert(FirstLanguageCommand + LanguageCapacity * CommandStep < 0xF000, "commands below the system's");

void FillLanguages(HMENU submenu)
{
    while (GetMenuItemCount(submenu) > 0)
        DeleteMenu(submenu, 0, MF_BYPOSITION);
    const LanguageId current = CurrentLanguage();
    for (int i = 0; i < LanguageCount() && i < LanguageCapacity; ++i) {
        wchar_t name[NameCapacity];
        const LanguageId language = LanguageAt(i);
        const UINT checked = language == current ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuW(submenu, MF_STRING | checked, FirstLanguageCommand + i * CommandStep,
                    TranslateText(LanguageName(language, name)));
    }
}

// The item of the system menu that opens the submenu, by its mark; -1 when there is none.
int SubmenuItem(HMENU systemMenu)
{
    for (int i = GetMenuItemCount(systemMenu) - 1; i >= 0; --i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_SUBMENU;
        if (GetMenuItemInfoW(systemMenu, i, TRUE, &info) && info.dwItemData == SubmenuMark && info.hSubMenu)
            return i;
    }
    return -1;
}

void AddSubmenu(HWND window)
{
    HMENU systemMenu = GetSystemMenu(window, FALSE);
    HMENU submenu = systemMenu && SubmenuItem(systemMenu) < 0 ? CreatePopupMenu() : nullptr;
    if (!submenu)
        return;
    FillLanguages(submenu);
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_DATA;
    info.dwTypeData = const_cast<wchar_t*>(TranslateText(L"Language"));
    info.hSubMenu = submenu;
    info.dwItemData = SubmenuMark;
    InsertMenuItemW(systemMenu, GetMenuItemCount(systemMenu), TRUE, &info);
}

void Refresh(HMENU systemMenu)
{
    const int item = SubmenuItem(systemMenu);
    if (item < 0)
        return;
    FillLanguages(GetSubMenu(systemMenu, item));
    SetItemText(systemMenu, item, TranslateText(L"Language"));
}

void Choose(WPARAM command)
{
    const UINT id = static_cast<UINT>(command) & 0xFFF0;
    if (id >= FirstLanguageCommand && id < FirstLanguageCommand + LanguageCapacity * CommandStep)
        SwitchToListed(static_cast<int>((id - FirstLanguageCommand) / CommandStep));
}

} // namespace

void OfferLanguagesInSystemMenus() { SetWindowEventHandlers({AddSubmenu, Refresh, Choose}); }

} // namespace vr
