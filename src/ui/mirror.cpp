// Mirroring. With MirrorRightToLeft, while the current language reads right to left, the
// process's default layout is right to left (SetProcessDefaultLayout): every top-level window
// created from then on is laid out from the right (WS_EX_LAYOUTRTL, which its children inherit),
// caption, menu bar and controls included. With FollowLanguageSwitch, a switch that changes the
// direction mirrors the open top-level windows of the calling thread, or gives them their first
// layout back: each window's layout style is turned over, and each child keeps its distance from
// the side its parent's layout starts from, so that a control at the left edge goes to the right
// edge and mirroring twice gives the first layout exactly.
//
// Invariants:
// - `mirrored` is the direction the library last laid the process out for; nothing is touched
//   unless the direction changes, so a host that sets its own layout keeps it while the
//   language's direction stays.
// - only windows of the calling thread are changed: changing another thread's window would wait
//   for that thread.
#include "ui/mirror.h"

#include <windows.h>

#include <vector>

#include "runtime/state.h"
#include "ui/follow.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

namespace {

bool mirrored = false;

bool IsMirroring() { return (state.InitOptions & MirrorRightToLeft) != 0; }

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

// A top-level window: its frame and menu bar are drawn anew in the new layout.
BOOL CALLBACK MirrorTopLevel(HWND window, LPARAM)
{
    try {
        MirrorWindow(window);
    } catch (...) {
        return FALSE;  // no memory: the rest stays as it is
    }
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    DrawMenuBar(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

} // namespace

void LayOutForReading(bool rightToLeft)
{
    if (!IsMirroring() || rightToLeft == mirrored)
        return;
    mirrored = rightToLeft;
    SetProcessDefaultLayout(rightToLeft ? LAYOUT_RTL : 0);
    if (IsFollowing())
        EnumThreadWindows(GetCurrentThreadId(), MirrorTopLevel, 0);
}

} // namespace vr
