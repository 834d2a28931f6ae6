// Menu translation: item texts of menu bars, drop-downs and their submenus. The MenuSet
// (ui/menu_set.cpp) records the menus SetupMenu (VrSetupMenu) translated, so that each menu is
// translated the first time it is seen.
#include <cwchar>

#include "runtime/lookup.h"
#include "runtime/record.h"
#include "runtime/state.h"
#include "ui/follow.h"
#include "ui/menu_set.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

bool ReadItemText(HMENU menu, int position, wchar_t (&text)[ItemTextCapacity])
{
    return GetMenuStringW(menu, position, text, ItemTextCapacity, MF_BYPOSITION) != 0 && text[0] != 0;
}

// Only the text is set: a check mark, a grayed or default state, the identifier, the submenu,
// bitmaps and item data stay as the host made them, which replacing the whole item would reset.
void SetItemText(HMENU menu, int position, const wchar_t* text)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(text);
    SetMenuItemInfoW(menu, position, TRUE, &info);
}

// An item keeps its text when the translation is empty or the same.
const wchar_t* ItemRuleText(const wchar_t* source, wchar_t (&compose)[LanguageItemCapacity])
{
    auto lookup = [](const char16_t* text) { return AsText(TranslateText(AsWide(text))); };
    const char16_t* answer = ItemRuleAnswer(AsText(source), lookup);
    if (!answer || !IsLanguageItem(AsText(source)))
        return AsWide(answer);
    ComposeLanguageItem(reinterpret_cast<char16_t*>(compose), LanguageItemCapacity, answer);
    return compose;
}

// 1 when the item got another text, whatever the menu call then gives.
static int ReplaceItemText(HMENU menu, int position, const wchar_t* text)
{
    CatalogueLookup hold(state.catalogues);  // the answer is set while its catalogue stays
    wchar_t compose[LanguageItemCapacity];
    const wchar_t* newText = ItemRuleText(text, compose);
    if (!newText)
        return 0;
    SetItemText(menu, position, newText);
    return 1;
}

// An item without a text is passed over whole: its submenu is left for the hook to meet. With
// FollowLanguageSwitch the item's text is remembered. An item whose own text changed goes into
// `changed`, when given.
static int TranslateMenuItem(HMENU menu, int position, ChangedItems* changed)
{
    wchar_t text[ItemTextCapacity];
    if (!ReadItemText(menu, position, text))
        return 0;
    if (MarkOf(text) == TextMark::None)
        RecordMenuItem(menu, position, text);
    int result = IsFollowing() ? FollowMenuItem(menu, position, text) : ReplaceItemText(menu, position, text);
    if (result && changed)
        changed->Add(position);
    if (HMENU submenu = GetSubMenu(menu, position))
        result |= SetupMenuForce(submenu);
    return result;
}

static int TranslateMenu(HMENU menu, ChangedItems* changed)
{
    if (!menu)
        return 0;
    int count = GetMenuItemCount(menu);
    int result = 0;
    for (int position = 0; position < count; ++position)
        result |= TranslateMenuItem(menu, position, changed);
    return result;
}

int SetupMenuForce(HMENU menu) { return TranslateMenu(menu, nullptr); }

// The menu is recorded before it is read, whatever the translation then gives.
int SetupMenu(HMENU menu)
{
    const uint32_t ticket = menu ? ClaimMenu(menu) : 0;
    if (!ticket)
        return 0;
    ChangedItems changed;
    const int result = TranslateMenu(menu, &changed);
    RecordMenu(menu, ticket, changed);
    return result;
}

// A child window has no menu bar: GetMenu would hand back its control identifier instead.
int UpdateWindowMenu(HWND window)
{
    if ((GetWindowLongW(window, GWL_STYLE) & (WS_CHILD | WS_POPUP)) == WS_CHILD)
        return 0;
    HMENU menu = GetMenu(window);
    if (!menu || !SetupMenu(menu))
        return 0;
    return DrawMenuBar(window);
}

} // namespace vr
