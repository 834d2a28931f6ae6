// The translation hook: dialogs and drop-down menus of the hooked thread are translated as they
// open, before their window procedures see them; with WholeProgram also the menu bars of
// top-level windows, as each window is created and whenever its menu is set. With
// FollowLanguageSwitch it also lets the remembered texts know of windows whose text the host
// sets and of windows destroyed.
#include "runtime/state.h"
#include "ui/follow.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

static HHOOK hookHandle = nullptr;  // installed by VrInit on its thread, removed at unload
static DWORD hookThread = 0;        // VrInit's thread

// WholeProgram: the hooks of the threads started after VrInit, each removed as its thread ends;
// with a system command handler, each thread's hook of posted messages beside its translation hook.
struct ThreadHook {
    DWORD thread;
    HHOOK hook;
    HHOOK messageHook;
};
constexpr int ThreadHookCapacity = 256;
static ThreadHook threadHooks[ThreadHookCapacity] = {};
static SRWLOCK threadHookLock = SRWLOCK_INIT;

static WindowEventHandlers handlers = {};
// The hook of posted messages on VrInit's thread, when a system command handler is set: a
// choice in a system menu arrives as a posted WM_SYSCOMMAND, which the other hook never sees.
// Every other hooked thread has one too (ThreadHook), since its windows have the submenu.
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
    return CallNextHookEx(nullptr, code, wParam, lParam);  // the handle is ignored
}

static HHOOK InstallMessageHook()
{
    if (!handlers.systemCommand)
        return nullptr;
    return SetWindowsHookExW(WH_GETMESSAGE, MessageHookProc, nullptr, GetCurrentThreadId());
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

// A top-level window of the whole program that got or changed its menu bar after it was created:
// SetMenu has the frame drawn anew, which WM_WINDOWPOSCHANGED tells with SWP_FRAMECHANGED. A bar
// translated before is left alone (the MenuSet), so that DrawMenuBar's own change of the frame
// ends there.
static void ProgramFrameChanged(HWND window, LPARAM position)
{
    const auto* change = reinterpret_cast<const WINDOWPOS*>(position);
    if ((state.InitOptions & WholeProgram) && change && (change->flags & SWP_FRAMECHANGED) && IsTopLevel(window))
        UpdateWindowMenu(window);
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
    case WM_WINDOWPOSCHANGED:
        ProgramFrameChanged(record.hwnd, record.lParam);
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
    if (hookHandle)
        messageHookHandle = InstallMessageHook();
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

static void Unhook(const ThreadHook& hooks)
{
    if (hooks.hook)
        UnhookWindowsHookEx(hooks.hook);
    if (hooks.messageHook)
        UnhookWindowsHookEx(hooks.messageHook);
}

// False when every slot is taken.
static bool Keep(const ThreadHook& hooks)
{
    AcquireSRWLockExclusive(&threadHookLock);
    bool kept = false;
    for (ThreadHook& slot : threadHooks)
        if (!slot.hook) {
            slot = hooks;
            kept = true;
            break;
        }
    ReleaseSRWLockExclusive(&threadHookLock);
    return kept;
}

void HookCurrentThread()
{
    ThreadHook hooks = {GetCurrentThreadId(),
                        SetWindowsHookExW(WH_CALLWNDPROC, TranslationHookProc, nullptr, GetCurrentThreadId()), nullptr};
    if (!hooks.hook)
        return;
    hooks.messageHook = InstallMessageHook();
    if (!Keep(hooks))  // no room: hooks that unload could not remove must not stay
        Unhook(hooks);
}

void UnhookCurrentThread()
{
    AcquireSRWLockExclusive(&threadHookLock);
    for (ThreadHook& slot : threadHooks)
        if (slot.hook && slot.thread == GetCurrentThreadId()) {
            Unhook(slot);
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
            Unhook(slot);
            slot = {};
        }
    ReleaseSRWLockExclusive(&threadHookLock);
}

} // namespace vr
