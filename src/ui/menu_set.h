// The MenuSet: the record of the menus SetupMenu (VrSetupMenu, the hook) has translated, so that
// each menu is translated the first time it is seen and left alone afterwards.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vr {

// The positions of the first items of a menu whose text a setup changed (its own items, not its
// submenus'): what the record remembers the menu by.
constexpr int MenuMarkCapacity = 4;
struct ChangedItems {
    int count = 0;
    int positions[MenuMarkCapacity] = {};
    void Add(int position)
    {
        if (count < MenuMarkCapacity)
            positions[count++] = position;
    }
};

// A ticket for setting a menu up, 0 when the menu is to be left alone: it is the one recorded,
// or another thread is setting it up. A menu without a record, or one that is not the menu its
// record was made for, gets a ticket, and from then on counts as recorded, before it is read.
uint32_t ClaimMenu(HMENU menu);
// After the setup of the ticket: what the record remembers the menu by.
void RecordMenu(HMENU menu, uint32_t ticket, const ChangedItems& changed);

} // namespace vr
