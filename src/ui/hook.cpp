// The translation hook: dialogs and drop-down menus of the hooked thread are translated as they
// open, before their window procedures see them. With FollowLanguageSwitch it also lets the
// remembered texts know of windows whose text the host sets and of windows destroyed.
#include "runtime/state.h"
#include "ui/follow.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

static HHOOK hookHandle = nullptr;  // installed by VrInit on its thread, removed at unload

static void TranslateMenuIfAny(WPARAM menu)
{
    if (menu)
        SetupMenu(reinterpret_cast<HMENU>(menu));
}

static void HandleSentMessage(const CWPSTRUCT& record)
{
    switch (record.message) {
    case WM_INITDIALOG:
        SetupDialog(record.hwnd);
        break;
    case WM_INITMENUPOPUP:
        TranslateMenuIfAny(record.wParam);
        break;
    case WM_MDISETMENU:  // the new frame menu, then the new window menu
        TranslateMenuIfAny(record.wParam);
        TranslateMenuIfAny(static_cast<WPARAM>(record.lParam));
        break;
    }
}

// The record is only read, and every message goes on to the next hook as it came.
LRESULT CALLBACK TranslationHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && lParam) {
        HandleSentMessage(*reinterpret_cast<const CWPSTRUCT*>(lParam));
        FollowSentMessage(*reinterpret_cast<const CWPSTRUCT*>(lParam));
    }
    return CallNextHookEx(hookHandle, code, wParam, lParam);
}

HHOOK InstallTranslationHook()
{
    hookHandle = SetWindowsHookExW(WH_CALLWNDPROC, TranslationHookProc, nullptr, GetCurrentThreadId());
    return hookHandle;
}

HHOOK TranslationHook() { return hookHandle; }

void RemoveTranslationHook()
{
    if (hookHandle)
        UnhookWindowsHookEx(hookHandle);
}

} // namespace vr
