// Translating the host's user interface: window texts, menus, the hook, string resources.
#pragma once

#include <windows.h>

namespace vr {

void TranslateWindowText(HWND window);
LRESULT CALLBACK TranslationHookProc(int code, WPARAM wParam, LPARAM lParam);

void RedirectStringLoader(const void* codeAddress, void* slotAddress);
void RedirectByCodeScan(const void* codeAddress);
void RedirectSlot(void* slotAddress);
void RestoreStringLoader();
int WINAPI TranslatingLoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength);

} // namespace vr
