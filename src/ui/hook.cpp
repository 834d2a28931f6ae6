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
static DWORD hookThread = 0;        // VrInit's thread

// WholeProgram: the hooks of the threads started after VrInit, each removed as its thread ends.
struct ThreadHook {
    DWORD thread;
    HHOOK hook;
};
constexpr int ThreadHookCapacity = 256;
static ThreadHook threadHooks[ThreadHookCapacity] = {};
static SRWLOCK threadHookLock = SRWLOCK_INIT;

static WindowEventHandlers handlers = {};
// The hook of posted messages on VrInit's thread, when a system command handler is set: a
// choice in a system menu arrives as a posted WM_SYSCOMMAND, which the other hook never sees.
static HHOOK messageHookHandle = nullptr;

void SetWindowEventHandlers(const WindowEventHandlers& given) { handlers = given; }

static bool IsTopLevel(HWND window) { return !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD); }

static void TopLevelCreated(HWND window)
{
    if (handlers.topLevelCreated && IsTopLevel(window))
        handlers.topLevelCreated(window);
}

static void MenuOpening(const CWPSTRUCT& record)
{
    if (HIWORD(record.lParam) && handlers.systemMenuOpening && record.wParam)
        handlers.systemMenuOpening(reinterpret_cast<HMENU>(record.wParam));
}

static LRESULT CALLBACK MessageHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message && message->message == WM_SYSCOMMAND &&
        handlers.systemCommand)
        handlers.systemCommand(message->wParam);
    return CallNextHookEx(messageHookHandle, code, wParam, lParam);
}

// A top-level window of the whole program: its menu bar is translated before it is first drawn
// (no drop-down of it has opened yet), and slots bound since the last walk are redirected.
static void ProgramWindowCreated(HWND window)
{
    if (!(state.InitOptions & WholeProgram) || !IsTopLevel(window))
        return;
    RedirectEveryImportSlot();
    if (HMENU menu = GetMenu(window))
        SetupMenu(menu);
}

static void TranslateMenuIfAny(WPARAM menu)
{
    if (menu)
        SetupMenu(reinterpret_cast<HMENU>(menu));
}

static void HandleSentMessage(const CWPSTRUCT& record)
{
    switch (record.message) {
    case WM_CREATE:
        ProgramWindowCreated(record.hwnd);
        TopLevelCreated(record.hwnd);
        break;
    case WM_INITDIALOG:
        SetupDialog(record.hwnd);
        break;
    case WM_INITMENUPOPUP:
        MenuOpening(record);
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
    hookThread = GetCurrentThreadId();
    if (hookHandle && handlers.systemCommand)
        messageHookHandle = SetWindowsHookExW(WH_GETMESSAGE, MessageHookProc, nullptr, GetCurrentThreadId());
    return hookHandle;
}

HHOOK TranslationHook() { return hookHandle; }

bool HasTranslationHook()
{
    if (hookHandle && GetCurrentThreadId() == hookThread)
        return true;
    AcquireSRWLockShared(&threadHookLock);
    bool hooked = false;
    for (const ThreadHook& slot : threadHooks)
        hooked |= slot.hook && slot.thread == GetCurrentThreadId();
    ReleaseSRWLockShared(&threadHookLock);
    return hooked;
}

void HookCurrentThread()
{
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, TranslationHookProc, nullptr, GetCurrentThreadId());
    if (!hook)
        return;
    AcquireSRWLockExclusive(&threadHookLock);
    for (ThreadHook& slot : threadHooks)
        if (!slot.hook) {
            slot = {GetCurrentThreadId(), hook};
            hook = nullptr;
            break;
        }
    ReleaseSRWLockExclusive(&threadHookLock);
    if (hook)  // no room: a hook that unload could not remove must not stay
        UnhookWindowsHookEx(hook);
}

void UnhookCurrentThread()
{
    AcquireSRWLockExclusive(&threadHookLock);
    for (ThreadHook& slot : threadHooks)
        if (slot.hook && slot.thread == GetCurrentThreadId()) {
            UnhookWindowsHookEx(slot.hook);
            slot = {};
        }
    ReleaseSRWLockExclusive(&threadHookLock);
}

void RemoveTranslationHook()
{
    if (hookHandle)
        UnhookWindowsHookEx(hookHandle);
    if (messageHookHandle)
        UnhookWindowsHookEx(messageHookHandle);
    AcquireSRWLockExclusive(&threadHookLock);
    for (ThreadHook& slot : threadHooks)
        if (slot.hook) {
            UnhookWindowsHookEx(slot.hook);
            slot = {};
        }
    ReleaseSRWLockExclusive(&threadHookLock);
}

} // namespace vr
