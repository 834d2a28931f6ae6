// Following a language switch. With FollowLanguageSwitch, every window text and menu item that
// the library translates is remembered in `followed` with the source text it read; after a
// switch each of them is translated again from that source, under the rules of a first
// translation, so that switching from A to B and back shows exactly the texts of the first A.
//
// Invariants:
// - an entry's shownKey is the key of the text the library last set, or left, in its window or
//   item. A window or item that shows anything else was changed by the host (or the user) and
//   is forgotten rather than overwritten; so is a window whose text the host sets through
//   WM_SETTEXT while no setting of the library's own is under way (settingNow).
// - a window's text is set after a switch only on the window's own thread: another thread gets
//   a one-shot hook and a notification, and shows its texts when it next handles a sent
//   message, so that a thread that does not answer holds up no switch.
// - nothing reused is trusted: a window is read or set only while GetWindowThreadProcessId says
//   it belongs to the thread remembered with it (a handle value comes round, and may then name
//   another thread's window); a thread waiting with its one-shot hook is known by its identifier
//   and its creation time, since identifiers come round too (under Wine after about 460 thread
//   creations). Entries of windows that are gone or changed hands, and of waiting threads that
//   have ended, go at each switch; the hook of an ended thread ended with it, and its handle
//   value may name another hook by now, so it is never unhooked.
// - memory follows what is on screen: a window goes at WM_NCDESTROY on a hooked thread, any
//   window or menu that is gone at a switch or at a sweep (IsWindow, IsMenu), which runs
//   whenever a map has doubled since the last one.
// - the lock is never held across a call that may send a message.
#include "ui/follow.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/lookup.h"
#include "runtime/state.h"
#include "ui/code_texts.h"
#include "ui/follow_items.h"
#include "ui/mirror.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

namespace {

constexpr size_t SweepFloor = 64;

// Every window text and menu item the library translated, by its source text and the key of the
// text the library last showed there.
struct RememberedText {
    std::wstring source;
    uint64_t shownKey = 0;
};
struct RememberedWindow {
    RememberedText text;
    DWORD thread = 0;         // the window's own thread, which sets its texts after a switch
    bool settingNow = false;  // the library's own WM_SETTEXT is under way
};
struct RememberedItem {
    RememberedText text;     // an empty source: no item is remembered at this position
    uintptr_t identity = 0;  // the submenu the item opens, else its identifier
};
// A thread, told apart from a later one under the same identifier by its creation time.
struct ThreadIdentity {
    DWORD id = 0;
    uint64_t created = 0;  // 0: the thread has ended, or cannot be asked
};
struct WaitingThread {
    ThreadIdentity thread;
    HHOOK hook;
};
struct FollowedTexts {
    SRWLOCK lock = SRWLOCK_INIT;  // any thread translates, switches and forgets
    std::unordered_map<uintptr_t, RememberedWindow> windows;           // key: the HWND
    std::unordered_map<uintptr_t, std::vector<RememberedItem>> menus;  // key: the HMENU; items by position
    size_t windowSweepAt = SweepFloor;
    size_t menuSweepAt = SweepFloor;
    std::vector<WaitingThread> waitingThreads;  // one-shot hooks that have not run yet
};

FollowedTexts followed;

struct FollowLock {
    FollowLock() { AcquireSRWLockExclusive(&followed.lock); }
    ~FollowLock() { ReleaseSRWLockExclusive(&followed.lock); }
    FollowLock(const FollowLock&) = delete;
    FollowLock& operator=(const FollowLock&) = delete;
};

uintptr_t KeyOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }
uint64_t ShownKey(const wchar_t* text) { return TextKey(text ? text : L""); }

// Sources were read into buffers of the same capacity, so they always fit.
void CopySource(wchar_t* buffer, const std::wstring& source) { std::wmemcpy(buffer, source.c_str(), source.size() + 1); }

UINT FollowMessage()
{
    static const UINT message = RegisterWindowMessageW(L"vrRTLu: show the texts in the new language");
    return message;
}

// Entries of windows or menus that are gone, once the map has doubled since the last sweep.
template <class Map, class IsAlive> void Sweep(Map& map, size_t& sweepAt, IsAlive isAlive)
{
    if (map.size() < sweepAt)
        return;
    for (auto entry = map.begin(); entry != map.end();)
        entry = isAlive(entry->first) ? std::next(entry) : map.erase(entry);
    sweepAt = std::max(SweepFloor, 2 * map.size());
}

// Windows.

// False for a window that is gone and for one whose handle value now names another thread's window.
bool BelongsTo(HWND window, DWORD thread)
{
    DWORD process = 0;
    return GetWindowThreadProcessId(window, &process) == thread && process == GetCurrentProcessId();
}

void SweepWindows()
{
    Sweep(followed.windows, followed.windowSweepAt,
          [](uintptr_t key) { return IsWindow(reinterpret_cast<HWND>(key)); });
}

// Without memory the window is translated all the same, only not followed; so is a window of
// another process, whose threads a switch does not reach.
void RememberWindow(HWND window, const wchar_t* source, const wchar_t* shown)
{
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId())
        return;
    try {
        RememberedWindow entry{{source, ShownKey(shown)}, thread, false};
        FollowLock lock;
        SweepWindows();
        followed.windows[KeyOf(window)] = std::move(entry);
    } catch (...) {
    }
}

void ForgetWindow(HWND window)
{
    FollowLock lock;
    followed.windows.erase(KeyOf(window));
}

// The remembered source of a window that still shows what the library set; a window that shows
// something else is forgotten.
bool UnchangedWindowSource(HWND window, const wchar_t* shown, wchar_t (&source)[WindowTextCapacity])
{
    FollowLock lock;
    auto found = followed.windows.find(KeyOf(window));
    if (found == followed.windows.end())
        return false;
    if (found->second.text.shownKey != ShownKey(shown)) {
        followed.windows.erase(found);
        return false;
    }
    CopySource(source, found->second.text.source);
    return true;
}

void MarkSetting(HWND window, const wchar_t* text, bool settingNow)
{
    FollowLock lock;
    auto found = followed.windows.find(KeyOf(window));
    if (found == followed.windows.end())
        return;
    found->second.text.shownKey = ShownKey(text);
    found->second.settingNow = settingNow;
}

void SetFollowedWindowText(HWND window, const wchar_t* text)
{
    MarkSetting(window, text, true);
    SetLibraryWindowText(window, text);
    MarkSetting(window, text, false);
}

// A window whose text the rule leaves alone shows its source; nothing is set that is there already.
void ShowWindowFromSource(HWND window, const wchar_t* source, const wchar_t* current)
{
    wchar_t* copied = CopiedWindowRuleText(source);
    const wchar_t* shown = copied ? copied : source;
    if (std::wcscmp(shown, current) != 0)
        SetFollowedWindowText(window, shown);
    std::free(copied);
}

// The library's own WM_SETTEXT carries the text it announced; the host's makes the window forgotten.
void ForgetHostText(HWND window, const wchar_t* text)
{
    FollowLock lock;
    auto found = followed.windows.find(KeyOf(window));
    if (found == followed.windows.end())
        return;
    if (!found->second.settingNow || found->second.text.shownKey != ShownKey(text))
        followed.windows.erase(found);
}

// On the window's own thread, which it must still belong to.
void RetranslateWindow(HWND window)
{
    wchar_t current[WindowTextCapacity] = {};
    wchar_t source[WindowTextCapacity];
    if (!BelongsTo(window, GetCurrentThreadId())) {
        ForgetWindow(window);
        return;
    }
    GetWindowTextW(window, current, WindowTextCapacity);
    if (UnchangedWindowSource(window, current, source))
        ShowWindowFromSource(window, source, current);
}

// Menus.

void SweepMenus()
{
    Sweep(followed.menus, followed.menuSweepAt,
          [](uintptr_t key) { return IsMenu(reinterpret_cast<HMENU>(key)); });
}

bool IsRememberedMenu(HMENU menu)
{
    FollowLock lock;
    return followed.menus.count(KeyOf(menu)) != 0;
}

void ForgetMenu(HMENU menu)
{
    FollowLock lock;
    followed.menus.erase(KeyOf(menu));
}

// What tells an item from the one the host may have put at its position since.
uintptr_t ItemIdentity(HMENU menu, int position)
{
    HMENU submenu = GetSubMenu(menu, position);
    return submenu ? KeyOf(submenu) : static_cast<uintptr_t>(GetMenuItemID(menu, position));
}

RememberedItem* FindItem(HMENU menu, int position)
{
    auto found = followed.menus.find(KeyOf(menu));
    if (found == followed.menus.end() || static_cast<size_t>(position) >= found->second.size())
        return nullptr;
    RememberedItem* item = &found->second[position];
    return item->text.source.empty() ? nullptr : item;
}

void RememberItem(HMENU menu, int position, const wchar_t* source)
{
    try {
        RememberedItem item{{source, ShownKey(source)}, ItemIdentity(menu, position)};
        FollowLock lock;
        SweepMenus();
        std::vector<RememberedItem>& items = followed.menus[KeyOf(menu)];
        if (items.size() <= static_cast<size_t>(position))
            items.resize(position + 1);
        items[position] = std::move(item);
    } catch (...) {
    }
}

// As for windows: the item must still be the one remembered and show what the library set.
bool UnchangedItemSource(HMENU menu, int position, const wchar_t* shown, wchar_t (&source)[ItemTextCapacity])
{
    uintptr_t identity = ItemIdentity(menu, position);
    FollowLock lock;
    RememberedItem* item = FindItem(menu, position);
    if (!item)
        return false;
    if (item->identity != identity || item->text.shownKey != ShownKey(shown)) {
        *item = RememberedItem();
        return false;
    }
    CopySource(source, item->text.source);
    return true;
}

void SetItemShownKey(HMENU menu, int position, const wchar_t* text)
{
    FollowLock lock;
    if (RememberedItem* item = FindItem(menu, position))
        item->text.shownKey = ShownKey(text);
}

int ShowItemFromSource(HMENU menu, int position, const wchar_t* source, const wchar_t* current)
{
    CatalogueLookup hold(state.catalogues);  // the answer is set while its catalogue stays
    wchar_t compose[LanguageItemCapacity];
    const wchar_t* shown = ItemRuleText(source, compose);
    if (!shown)
        shown = source;
    if (std::wcscmp(shown, current) == 0)
        return 0;
    SetItemText(menu, position, shown);
    SetItemShownKey(menu, position, shown);
    return 1;
}

void RetranslateItem(HMENU menu, int position)
{
    wchar_t current[ItemTextCapacity];
    wchar_t source[ItemTextCapacity];
    if (!ReadItemText(menu, position, current))
        current[0] = 0;
    if (UnchangedItemSource(menu, position, current, source))
        ShowItemFromSource(menu, position, source, current);
}

std::vector<std::pair<HMENU, int>> RememberedMenus()
{
    FollowLock lock;
    std::vector<std::pair<HMENU, int>> menus;
    for (const auto& entry : followed.menus)
        menus.emplace_back(reinterpret_cast<HMENU>(entry.first), static_cast<int>(entry.second.size()));
    return menus;
}

// Menus belong to no thread: the switching thread sets every item.
void RetranslateMenus()
{
    for (const auto& [menu, count] : RememberedMenus()) {
        if (!IsMenu(menu)) {
            ForgetMenu(menu);
            continue;
        }
        for (int position = 0; position < count; ++position)
            RetranslateItem(menu, position);
    }
}

// Threads.

struct ThreadWindow {
    DWORD thread;
    HWND window;  // one of its windows, which receives the notification
};

void AddThread(std::vector<ThreadWindow>& threads, DWORD thread, HWND window)
{
    for (const ThreadWindow& known : threads)
        if (known.thread == thread)
            return;
    threads.push_back({thread, window});
}

BOOL CALLBACK AddMenuBarThread(HWND window, LPARAM list)
{
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(window, &process);
    HMENU menu = GetMenu(window);
    if (process == GetCurrentProcessId() && menu && IsRememberedMenu(menu))
        AddThread(*reinterpret_cast<std::vector<ThreadWindow>*>(list), thread, window);
    return TRUE;
}

// Every thread that has a remembered window or a top-level window with a remembered menu bar, or
// windows to lay out for a new direction.
// A remembered window that is gone, or belongs to another thread now, is forgotten.
std::vector<ThreadWindow> ThreadsToFollow()
{
    std::vector<ThreadWindow> threads;
    EnumWindows(AddMenuBarThread, reinterpret_cast<LPARAM>(&threads));
    for (const auto& [thread, control] : ItemControlThreads())
        AddThread(threads, thread, control);
    for (const auto& [thread, window] : ThreadsToLayOut())
        AddThread(threads, thread, window);
    FollowLock lock;
    for (auto entry = followed.windows.begin(); entry != followed.windows.end();) {
        HWND window = reinterpret_cast<HWND>(entry->first);
        if (!BelongsTo(window, entry->second.thread)) {
            entry = followed.windows.erase(entry);
            continue;
        }
        AddThread(threads, entry->second.thread, window);
        ++entry;
    }
    return threads;
}

std::vector<HWND> WindowsOfThread(DWORD thread)
{
    FollowLock lock;
    std::vector<HWND> windows;
    for (const auto& [key, entry] : followed.windows)
        if (entry.thread == thread)
            windows.push_back(reinterpret_cast<HWND>(key));
    return windows;
}

BOOL CALLBACK RedrawFollowedMenuBar(HWND window, LPARAM)
{
    HMENU menu = GetMenu(window);
    if (menu && IsRememberedMenu(menu))
        DrawMenuBar(window);
    return TRUE;
}

void RetranslateThreadWindows()
{
    LayOutThreadWindows();
    for (HWND window : WindowsOfThread(GetCurrentThreadId()))
        RetranslateWindow(window);
    RetranslateThreadItems();
    EnumThreadWindows(GetCurrentThreadId(), RedrawFollowedMenuBar, 0);
}

LRESULT CALLBACK WaitingHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && lParam)
        FollowSentMessage(*reinterpret_cast<const CWPSTRUCT*>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

uint64_t CreationTime(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user))
        return 0;
    return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The thread now under the identifier, if it still runs.
ThreadIdentity IdentityOf(DWORD id)
{
    ThreadIdentity identity{id, 0};
    HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!thread)
        return identity;
    DWORD exitCode = 0;
    if (GetExitCodeThread(thread, &exitCode) && exitCode == STILL_ACTIVE)
        identity.created = CreationTime(thread);
    CloseHandle(thread);
    return identity;
}

bool StillRuns(const ThreadIdentity& thread)
{
    return thread.created != 0 && IdentityOf(thread.id).created == thread.created;
}

// Waiting threads that have ended go, their hooks with them (see the top of the file).
void ForgetEndedThreads()
{
    FollowLock lock;
    auto& waiting = followed.waitingThreads;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [](const WaitingThread& entry) { return !StillRuns(entry.thread); }),
                  waiting.end());
}

std::vector<WaitingThread>::iterator FindWaiting(DWORD id)
{
    auto& waiting = followed.waitingThreads;
    return std::find_if(waiting.begin(), waiting.end(), [&](const WaitingThread& entry) { return entry.thread.id == id; });
}

// A thread already waiting keeps its one hook: it shows the language current when it runs. An
// entry under the identifier left by a thread that has ended is replaced.
void InstallWaitingHook(DWORD id)
{
    const ThreadIdentity thread = IdentityOf(id);
    if (!thread.created)
        return;
    FollowLock lock;
    auto known = FindWaiting(id);
    const bool isKnown = known != followed.waitingThreads.end();
    if (isKnown && known->thread.created == thread.created)
        return;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WaitingHookProc, nullptr, id);
    if (!hook)
        return;
    if (isKnown) {
        *known = {thread, hook};
        return;
    }
    try {
        followed.waitingThreads.push_back({thread, hook});
    } catch (...) {
        UnhookWindowsHookEx(hook);
    }
}

// True once per switch on a thread that was asked: its one-shot hook goes.
bool TakeWaitingHook()
{
    const ThreadIdentity self = IdentityOf(GetCurrentThreadId());
    FollowLock lock;
    auto known = FindWaiting(self.id);
    if (known == followed.waitingThreads.end() || known->thread.created != self.created)
        return false;
    UnhookWindowsHookEx(known->hook);
    followed.waitingThreads.erase(known);
    return true;
}

// The notification waits in the thread's queue of sent messages; the sender goes on at once.
void AskThread(const ThreadWindow& thread)
{
    InstallWaitingHook(thread.thread);
    SendNotifyMessageW(thread.window, FollowMessage(), 0, 0);
}

} // namespace

bool IsFollowing() { return (state.InitOptions & FollowLanguageSwitch) != 0; }

void FollowWindowText(HWND window, const wchar_t* text)
{
    wchar_t source[WindowTextCapacity];
    if (UnchangedWindowSource(window, text, source)) {
        ShowWindowFromSource(window, source, text);
        return;
    }
    RememberWindow(window, text, text);
    ShowWindowFromSource(window, text, text);
}

// Sources are read back into buffers of WindowTextCapacity; a longer text has no translation anyway.
void FollowCodeText(HWND window, const wchar_t* source, const wchar_t* shown)
{
    if (source && std::wcslen(source) < CodeTextCapacity)
        RememberWindow(window, source, shown);
    else
        ForgetWindow(window);
}

int FollowMenuItem(HMENU menu, int position, const wchar_t* text)
{
    wchar_t source[ItemTextCapacity];
    if (UnchangedItemSource(menu, position, text, source))
        return ShowItemFromSource(menu, position, source, text);
    RememberItem(menu, position, text);
    return ShowItemFromSource(menu, position, text, text);
}

void FollowSentMessage(const CWPSTRUCT& record)
{
    if (!IsFollowing())
        return;
    if (record.message == WM_SETTEXT)
        ForgetHostText(record.hwnd, reinterpret_cast<const wchar_t*>(record.lParam));
    else if (record.message == WM_NCDESTROY)
        ForgetWindow(record.hwnd);
    else if (record.message == FollowMessage() && TakeWaitingHook())
        RetranslateThreadWindows();
}

void RemoveWaitingHooks()
{
    FollowLock lock;
    for (const WaitingThread& waiting : followed.waitingThreads)
        if (StillRuns(waiting.thread))
            UnhookWindowsHookEx(waiting.hook);
    followed.waitingThreads.clear();
}

void RetranslateRemembered()
{
    if (!IsFollowing())
        return;
    RetranslateMenus();
    ForgetEndedThreads();
    for (const ThreadWindow& thread : ThreadsToFollow()) {
        if (thread.thread == GetCurrentThreadId())
            RetranslateThreadWindows();
        else
            AskThread(thread);
    }
}

} // namespace vr
