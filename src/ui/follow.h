// Following a language switch (the option FollowLanguageSwitch): window texts and menu items
// the library translated are remembered by their source texts and shown again, in the new
// language, after every switch.
#pragma once

#include <windows.h>

namespace vr {

bool IsFollowing();

// Translates a window text or a menu item that now shows `text`, and remembers it: one that still
// shows what the library set is translated from its remembered source, any other from `text`.
void FollowWindowText(HWND window, const wchar_t* text);
int FollowMenuItem(HMENU menu, int position, const wchar_t* text);
// A window whose text the program set from its code (TranslateCodeTexts): `source` as it gave
// it, `shown` as the window shows it; a null source (no text) forgets the window.
void FollowCodeText(HWND window, const wchar_t* source, const wchar_t* shown);

// What a hook of the library does with every sent message: a window whose text the host sets,
// or that is destroyed, is forgotten; a thread asked to follow a switch shows its windows' texts.
void FollowSentMessage(const CWPSTRUCT& record);

// After a language switch: every remembered menu item now, the windows of the calling thread
// now, the windows of every other thread when that thread next handles a sent message.
void RetranslateRemembered();

// At unload: a thread asked to follow a switch that has not yet done so holds a hook into the library.
void RemoveWaitingHooks();

} // namespace vr
