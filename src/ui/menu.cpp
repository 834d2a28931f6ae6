// Menu translation: item texts of menu bars, drop-downs and their submenus. The MenuSet holds
// every handle SetupMenu (VrSetupMenu) was given, so that each menu is translated the first time it is seen.
#include <cwchar>

#include "runtime/lookup.h"
#include "runtime/record.h"
#include "runtime/state.h"
#include "ui/follow.h"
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
// FollowLanguageSwitch the item's text is remembered.
static int TranslateMenuItem(HMENU menu, int position)
{
    wchar_t text[ItemTextCapacity];
    if (!ReadItemText(menu, position, text))
        return 0;
    if (MarkOf(text) == TextMark::None)
        RecordMenuItem(menu, position, text);
    int changed = IsFollowing() ? FollowMenuItem(menu, position, text) : ReplaceItemText(menu, position, text);
    if (HMENU submenu = GetSubMenu(menu, position))
        changed |= SetupMenuForce(submenu);
    return changed;
}

// Every handle SetupMenu was given; the lock because any thread may set up menus.
using MenuSet = ChainedMap<uintptr_t, uint8_t>;  // key: the value of an HMENU
static SRWLOCK menuSetLock = SRWLOCK_INIT;
static MenuSet menuSet;

static uintptr_t MenuKey(void* menu) { return reinterpret_cast<uintptr_t>(menu); }

// True the first time a handle is seen. Threads that set up menus at once each see a handle
// first or not at all.
static bool RememberMenu(void* menu)
{
    AcquireSRWLockExclusive(&menuSetLock);
    bool first = !menuSet.Find(MenuKey(menu));
    if (first)
        if (MenuSet::Node* node = menuSet.FindOrAdd(MenuKey(menu)))
            node->value = 1;
    ReleaseSRWLockExclusive(&menuSetLock);
    return first;
}

int SetupMenuForce(HMENU menu)
{
    if (!menu)
        return 0;
    int count = GetMenuItemCount(menu);
    int changed = 0;
    for (int position = 0; position < count; ++position)
        changed |= TranslateMenuItem(menu, position);
    return changed;
}

// The handle is remembered before its menu is read, whatever the translation then gives.
int SetupMenu(HMENU menu)
{
    if (!menu || !RememberMenu(menu))
        return 0;
    return SetupMenuForce(menu);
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
