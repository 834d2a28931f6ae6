// Laying windows out from the right while the current language reads right to left (the option
// MirrorRightToLeft).
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

namespace vr {

// After a switch to a language that reads right to left, or not: the layout windows created from
// then on take and, with FollowLanguageSwitch, the threads whose open top-level windows are to be
// laid out anew (LayOutThreadWindows). Nothing without MirrorRightToLeft.
void LayOutForReading(bool rightToLeft);

// True while the library lays the program out from the right: message boxes read from the right.
bool IsLaidOutRightToLeft();

// The threads whose top-level windows wait to be laid out for the current direction, each with
// one of its windows, which can be sent a notification.
std::vector<std::pair<DWORD, HWND>> ThreadsToLayOut();
// On such a thread: each of its top-level windows, and its menu bar, laid out for the current
// direction, mirrored or given its first layout back. Once per change of direction.
void LayOutThreadWindows();

} // namespace vr
