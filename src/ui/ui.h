// Translating the host's user interface: window texts, menus, the hook, string resources.
#pragma once

#include <windows.h>

namespace vr {

// The two marks of window texts and string resources: a text that begins with the grave accent
// is shown without it and untranslated; a copyright text ("(c) ", "(C) ") is left as it is.
enum class TextMark { None, NotTranslated, Copyright };
TextMark MarkOf(const wchar_t* text);

void TranslateWindowText(HWND window);
LRESULT CALLBACK TranslationHookProc(int code, WPARAM wParam, LPARAM lParam);

void RedirectStringLoader(const void* codeAddress, void* slotAddress);
void RedirectByCodeScan(const void* codeAddress);
void RedirectSlot(void* slotAddress);
void RestoreStringLoader();
int WINAPI TranslatingLoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength);

} // namespace vr
