// The MenuSet: a record per menu that SetupMenu translated, in an open-addressing hash set keyed
// by the menu's handle value.
//
// Why the handle value is not enough, and what is kept with it: a handle value names a menu only
// while the menu lives. Once it is destroyed the value is free and comes round again (under Wine
// after about 65,536 creations that reuse its place in the handle table), and a sweep with IsMenu
// keeps a record whose value names a live menu again, a new one. Nothing the host can see tells
// two menus apart either: the host can make a new menu look like an old one in every respect.
// What the library can rely on is what it did itself: it translated items, and it sets an
// item's text only when the translation differs from it. So a record keeps, for the first items
// whose text the setup changed (up to MenuMarkCapacity), the position and the key of the text
// the library left there. A menu counts as the one recorded while one of these items still shows
// that text. A new menu under the same value comes from the host's sources and shows the source
// texts there, never their translations, so it is translated. The host renaming items of a menu
// set up before does not make it new while one marked item still shows the library's text; only
// when every one of them shows something else is the menu taken for a new one and translated
// again, which looks its translated texts up as source texts once more - as the walk of a
// submenu already does, and normally without changing them. Taking a new menu for an old one
// would leave it untranslated; taking an old one for new costs a walk; the marks err on the side
// of the walk.
// A menu whose setup changed none of its own items has no text of the library's. Its record
// keeps a key of all it showed: each item's text and the value of the submenu it opens. A new
// menu under the same value is taken for it only when it shows the same texts and its submenus
// have the same handle values as the old one's, and in the language the record was made in a
// walk of such a menu would change nothing either. After a language switch, the first claim
// sweeps the records of menus that are gone first, so that a record made in the former language
// for a destroyed menu is not taken for a new one created since.
//
// Invariants:
// - `places` is empty or a power of two in size, at most three quarters full; a free place has
//   menu 0; a menu value is in at most one place, found by linear probing from its hash.
// - records go only when the set is rebuilt: when it would grow past three quarters full and
//   after a language switch. A rebuild keeps the records of live menus (IsMenu) and sizes the
//   set for four times their number, so memory follows the menus alive, not those ever seen.
// - a record with settingUp is a claim under way: every other thread leaves its menu alone.
// - lookups take the lock shared; claims, records and rebuilds exclusive. Menus are read only
//   outside the lock, from a copy of the record.
#include "ui/menu_set.h"

#include <new>
#include <vector>

#include "runtime/lookup.h"
#include "runtime/state.h"
#include "ui/ui.h"

namespace vr {

namespace {

constexpr size_t SmallestSet = 64;

struct MenuRecord {
    uintptr_t menu = 0;  // 0: a free place
    uint32_t ticket = 0;
    bool settingUp = false;
    int markCount = 0;
    int markPositions[MenuMarkCapacity] = {};
    uint64_t markKeys[MenuMarkCapacity] = {};
    uint64_t contentKey = 0;  // with no marks
};

struct MenuSet {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<MenuRecord> places;
    size_t count = 0;
    uint32_t lastTicket = 0;
    LanguageId sweptLanguage = 0;  // the current language when the set was last rebuilt
};

MenuSet menuSet;

uintptr_t ValueOf(HMENU menu) { return reinterpret_cast<uintptr_t>(menu); }

size_t PlaceOf(uintptr_t menu, size_t size)
{
    return static_cast<size_t>((static_cast<uint64_t>(menu) * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
}

// The place of the menu's record, or of the free place where it would go; size() for an empty set.
size_t Find(const std::vector<MenuRecord>& places, uintptr_t menu)
{
    if (places.empty())
        return 0;
    size_t at = PlaceOf(menu, places.size());
    while (places[at].menu != 0 && places[at].menu != menu)
        at = (at + 1) & (places.size() - 1);
    return at;
}

bool IsRecorded(const std::vector<MenuRecord>& places, size_t at) { return at < places.size() && places[at].menu; }

size_t SizeFor(size_t count)
{
    size_t size = SmallestSet;
    while (size < 4 * count)
        size *= 2;
    return size;
}

// Keeps the records of live menus, in a set sized for `extra` more besides. Throws bad_alloc
// and leaves the set as it was when memory runs out.
void Rebuild(size_t extra)
{
    std::vector<MenuRecord> live;
    for (const MenuRecord& record : menuSet.places)
        if (record.menu && IsMenu(reinterpret_cast<HMENU>(record.menu)))
            live.push_back(record);
    std::vector<MenuRecord> places(SizeFor(live.size() + extra));
    for (const MenuRecord& record : live)
        places[Find(places, record.menu)] = record;
    menuSet.places.swap(places);
    menuSet.count = live.size();
    menuSet.sweptLanguage = PublishedLanguage();
}

// A record for a menu without one; false when there is no memory for it.
bool Insert(const MenuRecord& record)
{
    try {
        if (4 * (menuSet.count + 1) > 3 * menuSet.places.size())
            Rebuild(1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    menuSet.places[Find(menuSet.places, record.menu)] = record;
    ++menuSet.count;
    return true;
}

struct SharedLock {
    SharedLock() { AcquireSRWLockShared(&menuSet.lock); }
    ~SharedLock() { ReleaseSRWLockShared(&menuSet.lock); }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;
};

struct ExclusiveLock {
    ExclusiveLock() { AcquireSRWLockExclusive(&menuSet.lock); }
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&menuSet.lock); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
};

void SweepAfterSwitch()
{
    {
        SharedLock lock;
        if (menuSet.sweptLanguage == PublishedLanguage())
            return;
    }
    ExclusiveLock lock;
    try {
        Rebuild(0);
    } catch (const std::bad_alloc&) {
    }
}

bool FindRecord(HMENU menu, MenuRecord& record)
{
    SharedLock lock;
    const size_t at = Find(menuSet.places, ValueOf(menu));
    if (!IsRecorded(menuSet.places, at))
        return false;
    record = menuSet.places[at];
    return true;
}

uint64_t Mix(uint64_t key, uint64_t value)
{
    key = (key ^ value) * 0x100000001B3ull;
    return key ^ (key >> 29);
}

// Every item's text (0 for none) and submenu, in order.
uint64_t ContentKey(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    uint64_t key = Mix(0xCBF29CE484222325ull, static_cast<uint64_t>(count));
    wchar_t text[ItemTextCapacity];
    for (int position = 0; position < count; ++position) {
        key = Mix(key, ReadItemText(menu, position, text) ? TextKey(text) : 0);
        key = Mix(key, ValueOf(GetSubMenu(menu, position)));
    }
    return key;
}

bool ShowsText(HMENU menu, int position, uint64_t key)
{
    wchar_t text[ItemTextCapacity];
    return ReadItemText(menu, position, text) && TextKey(text) == key;
}

// The file's top comment gives the argument.
bool IsMenuRecorded(HMENU menu, const MenuRecord& record)
{
    if (record.settingUp)
        return true;
    if (record.markCount == 0)
        return ContentKey(menu) == record.contentKey;
    for (int i = 0; i < record.markCount; ++i)
        if (ShowsText(menu, record.markPositions[i], record.markKeys[i]))
            return true;
    return false;
}

uint32_t NextTicket()
{
    if (++menuSet.lastTicket == 0)
        ++menuSet.lastTicket;
    return menuSet.lastTicket;
}

// Claims the menu unless another thread has claimed or recorded it since its record (ticket
// `judged`, 0 for none) was judged. Without memory for a record the menu is translated all the
// same, only not recorded.
uint32_t ClaimUnlessChanged(HMENU menu, uint32_t judged)
{
    ExclusiveLock lock;
    const size_t at = Find(menuSet.places, ValueOf(menu));
    const bool recorded = IsRecorded(menuSet.places, at);
    if (recorded ? menuSet.places[at].ticket != judged : judged != 0)
        return 0;
    MenuRecord claim;
    claim.menu = ValueOf(menu);
    claim.ticket = NextTicket();
    claim.settingUp = true;
    if (recorded)
        menuSet.places[at] = claim;
    else
        Insert(claim);
    return claim.ticket;
}

// What the record will remember the menu by, read from the menu as the setup left it.
MenuRecord RecordOf(HMENU menu, const ChangedItems& changed)
{
    MenuRecord record;
    wchar_t text[ItemTextCapacity];
    for (int i = 0; i < changed.count; ++i) {
        if (!ReadItemText(menu, changed.positions[i], text))
            continue;
        record.markPositions[record.markCount] = changed.positions[i];
        record.markKeys[record.markCount++] = TextKey(text);
    }
    if (record.markCount == 0)
        record.contentKey = ContentKey(menu);
    return record;
}

} // namespace

uint32_t ClaimMenu(HMENU menu)
{
    SweepAfterSwitch();
    MenuRecord seen;
    const bool known = FindRecord(menu, seen);
    if (known && IsMenuRecorded(menu, seen))
        return 0;
    return ClaimUnlessChanged(menu, known ? seen.ticket : 0);
}

void RecordMenu(HMENU menu, uint32_t ticket, const ChangedItems& changed)
{
    MenuRecord record = RecordOf(menu, changed);
    ExclusiveLock lock;
    const size_t at = Find(menuSet.places, ValueOf(menu));
    if (!IsRecorded(menuSet.places, at) || menuSet.places[at].ticket != ticket)
        return;
    record.menu = ValueOf(menu);
    record.ticket = ticket;
    menuSet.places[at] = record;
}

} // namespace vr
