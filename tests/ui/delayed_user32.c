/* A DLL of the program whose USER32 is delay-loaded, as some linkers build it: its slot of
 * MessageBoxW is bound at its first call, not when the DLL is loaded. */
#include <windows.h>

__declspec(dllexport) int __stdcall DelayedMessageBox(HWND owner, const wchar_t *text, const wchar_t *caption, UINT type)
{
    return MessageBoxW(owner, text, caption, type);
}
