// Mirroring. With MirrorRightToLeft, while the current language reads right to left, the
// process's default layout is right to left (SetProcessDefaultLayout): every top-level window
// created from then on is laid out from the right (WS_EX_LAYOUTRTL, which its children inherit),
// caption, menu bar (Wine lays out the bar of such a window from the right and opens its
// drop-downs there) and controls included, and message boxes read from the right
// (message_boxes.cpp). Menu items are not given MFT_RIGHTORDER: Wine 8 draws no item of a
// menu that has it, and a mirrored window's menus run right to left without it.
// With FollowLanguageSwitch, a switch that changes the direction lays out anew the open
// top-level windows of every thread of the process, each on its own thread: a window whose
// layout is not the new direction's is turned over, and each child keeps its distance from the
// side its parent's layout starts from, so that a control at the left edge goes to the right
// edge and mirroring twice gives the first layout exactly.
//
// Invariants:
// - `mirrored` is the direction the library last laid the process out for; nothing is touched
//   unless the direction changes, so a host that sets its own layout keeps it while the
//   language's direction stays.
// - a window is changed only on its own thread: changing another thread's window would wait
//   for that thread. The switching thread lists the threads (pendingThreads); each lays out its
//   own windows when it next handles a sent message, for the direction current then.
#include "ui/mirror.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "runtime/state.h"
#include "ui/follow.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

namespace {

std::atomic<bool> mirrored{false};

struct MirrorState {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<DWORD> pendingThreads;
};
MirrorState mirror;

struct MirrorLock {
    MirrorLock() { AcquireSRWLockExclusive(&mirror.lock); }
    ~MirrorLock() { ReleaseSRWLockExclusive(&mirror.lock); }
    MirrorLock(const MirrorLock&) = delete;
    MirrorLock& operator=(const MirrorLock&) = delete;
};

bool IsMirroring() { return (state.InitOptions & MirrorRightToLeft) != 0; }

// Windows.

struct ChildPlace {
    HWND child;
    POINT at;  // its top left corner in the parent's client area
};

// The direct children, where they stand in the parent's client area now.
std::vector<ChildPlace> ChildPlaces(HWND parent)
{
    std::vector<ChildPlace> places;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
        places.push_back({child, {rect.left, rect.top}});
    }
    return places;
}

void TurnLayoutOver(HWND window)
{
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) ^ WS_EX_LAYOUTRTL);
}

void MirrorWindow(HWND window)
{
    const std::vector<ChildPlace> places = ChildPlaces(window);
    TurnLayoutOver(window);
    for (const ChildPlace& place : places) {
        SetWindowPos(place.child, nullptr, place.at.x, place.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        MirrorWindow(place.child);
    }
}

bool IsLaidOutFromRight(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

// A top-level window of the calling thread: its frame and menu bar are drawn anew in the new layout.
BOOL CALLBACK LayOutTopLevel(HWND window, LPARAM)
{
    if (IsLaidOutFromRight(window) == mirrored)
        return TRUE;
    try {
        MirrorWindow(window);
    } catch (...) {
        return FALSE;  // no memory: the rest stays as it is
    }
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    DrawMenuBar(window);
    // Erased too: a group box paints no background, and its caption would stay where it was.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

// Top-level windows of the process, by thread.
struct ThreadList {
    std::vector<std::pair<DWORD, HWND>> threads;
    bool whole = true;  // false: memory ran out on the way
};

void AddWindow(ThreadList& found, HWND window, DWORD thread)
{
    auto known = std::find_if(found.threads.begin(), found.threads.end(),
                              [&](const std::pair<DWORD, HWND>& entry) { return entry.first == thread; });
    if (known == found.threads.end())
        found.threads.push_back({thread, window});
}

// Nothing is thrown through the system's frames.
BOOL CALLBACK AddTopLevel(HWND window, LPARAM list)
{
    auto& found = *reinterpret_cast<ThreadList*>(list);
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId())
        return TRUE;
    try {
        AddWindow(found, window, thread);
    } catch (...) {
        found.whole = false;
        return FALSE;
    }
    return TRUE;
}

ThreadList TopLevelWindows()
{
    ThreadList found;
    EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&found));
    return found;
}

// On a switch of direction with following: every thread's windows, soon.
void LayOutOpenWindows()
{
    const ThreadList found = TopLevelWindows();
    if (!found.whole)
        return;  // no memory: the windows keep their layout
    MirrorLock lock;
    mirror.pendingThreads.clear();
    try {
        for (const auto& [thread, window] : found.threads)
            mirror.pendingThreads.push_back(thread);
    } catch (...) {
        mirror.pendingThreads.clear();  // no memory: the windows keep their layout
    }
}

// True once per change of direction on a thread that has windows to lay out.
bool TakePendingThread()
{
    MirrorLock lock;
    auto& pending = mirror.pendingThreads;
    auto known = std::find(pending.begin(), pending.end(), GetCurrentThreadId());
    if (known == pending.end())
        return false;
    pending.erase(known);
    return true;
}

} // namespace

void LayOutForReading(bool rightToLeft)
{
    if (!IsMirroring() || rightToLeft == mirrored)
        return;
    mirrored = rightToLeft;
    SetProcessDefaultLayout(rightToLeft ? LAYOUT_RTL : 0);
    if (IsFollowing())
        LayOutOpenWindows();
}

bool IsLaidOutRightToLeft() { return mirrored; }

std::vector<std::pair<DWORD, HWND>> ThreadsToLayOut()
{
    {
        MirrorLock lock;
        if (mirror.pendingThreads.empty())
            return {};
    }
    ThreadList found = TopLevelWindows();
    MirrorLock lock;
    auto& threads = found.threads;
    threads.erase(std::remove_if(threads.begin(), threads.end(),
                                 [](const std::pair<DWORD, HWND>& entry) {
                                     const auto& pending = mirror.pendingThreads;
                                     return std::find(pending.begin(), pending.end(), entry.first) == pending.end();
                                 }),
                  threads.end());
    return threads;
}

void LayOutThreadWindows()
{
    if (TakePendingThread())
        EnumThreadWindows(GetCurrentThreadId(), LayOutTopLevel, 0);
}

} // namespace vr
