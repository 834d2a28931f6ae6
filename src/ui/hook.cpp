// The translation hook: dialogs and drop-down menus of the hooked thread are translated as they
// open, before their window procedures see them; with WholeProgram also the menu bars of
// top-level windows, as each window is created and whenever its menu is set. With
// FollowLanguageSwitch it also lets the remembered texts know of windows whose text the host
// sets and of windows destroyed.
//
// Where every window of a thread is subclassed already (TranslateCodeTexts: code_text_hooks.cpp
// gives each window the library's procedure before its own sees a message), the thread gets no
// WH_CALLWNDPROC hook: under Wine such a hook costs a round trip to the server for every message
// sent on the thread. The library's window procedure hands each message to SeeSentMessage before
// the window's former procedure, as the hook would have. A thread whose windows cannot be
// subclassed (no WH_CBT hook could be installed for it) gets the WH_CALLWNDPROC hook as before.
//
// Invariant: a thread is translated by at most one of the two, so that no message is seen twice;
// a slot in use has its thread set, and a null hook when the subclass stands in for it.
#include <atomic>

#include "runtime/state.h"
#include "ui/code_texts.h"
#include "ui/follow.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

static HHOOK hookHandle = nullptr;  // installed by VrInit on its thread, removed at unload
// VrInit's thread, once it is translated by the hook or its stand-in; windows of other threads
// may ask meanwhile.
static std::atomic<DWORD> hookThread{0};
static std::atomic<bool> hookThreadSubclassed{false};  // the subclass stands in for the hook there

// WholeProgram: the hooks of the threads started after VrInit, each removed as its thread ends;
// with a system command handler, each thread's hook of posted messages beside its translation hook.
struct ThreadHook {
    DWORD thread;
    HHOOK hook;  // null: the thread's windows are subclassed instead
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

void SeeSentMessage(const CWPSTRUCT& record)
{
    HandleSentMessage(record);
    FollowSentMessage(record);
}

// The record is only read, and every message goes on to the next hook as it came.
LRESULT CALLBACK TranslationHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && lParam)
        SeeSentMessage(*reinterpret_cast<const CWPSTRUCT*>(lParam));
    return CallNextHookEx(hookHandle, code, wParam, lParam);
}

// The subclass stands in for the hook where the calling thread's windows are subclassed.
static bool CanSubclassInstead() { return IsTranslatingCodeTexts() && CodeTextHookOfThread(GetCurrentThreadId()); }

HHOOK InstallTranslationHook()
{
    hookThread = GetCurrentThreadId();
    hookThreadSubclassed = CanSubclassInstead();
    if (!hookThreadSubclassed)
        hookHandle = SetWindowsHookExW(WH_CALLWNDPROC, TranslationHookProc, nullptr, GetCurrentThreadId());
    if (hookHandle || hookThreadSubclassed)
        messageHookHandle = InstallMessageHook();
    else
        hookThread = 0;
    return TranslationHook();
}

HHOOK TranslationHook() { return hookThreadSubclassed ? CodeTextHookOfThread(hookThread) : hookHandle; }

bool IsSubclassStandingIn() { return hookThreadSubclassed; }

// Both kinds of translation, or only the subclass's, on the given thread.
static bool IsTranslated(DWORD thread, bool subclassOnly)
{
    if (thread == hookThread && thread != 0)
        return hookThreadSubclassed || !subclassOnly;
    AcquireSRWLockShared(&threadHookLock);
    bool translated = false;
    for (const ThreadHook& slot : threadHooks)
        translated |= slot.thread == thread && (!slot.hook || !subclassOnly);
    ReleaseSRWLockShared(&threadHookLock);
    return translated;
}

bool HasTranslationHook() { return IsTranslated(GetCurrentThreadId(), false); }

bool IsHookedBySubclass(DWORD thread) { return thread != 0 && IsTranslated(thread, true); }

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
        if (!slot.thread) {
            slot = hooks;
            kept = true;
            break;
        }
    ReleaseSRWLockExclusive(&threadHookLock);
    return kept;
}

void HookCurrentThread()
{
    ThreadHook hooks = {GetCurrentThreadId(), nullptr, nullptr};
    if (!CanSubclassInstead()) {
        hooks.hook = SetWindowsHookExW(WH_CALLWNDPROC, TranslationHookProc, nullptr, GetCurrentThreadId());
        if (!hooks.hook)
            return;
    }
    hooks.messageHook = InstallMessageHook();
    if (!Keep(hooks))  // no room: hooks that unload could not remove must not stay
        Unhook(hooks);
}

void UnhookCurrentThread()
{
    AcquireSRWLockExclusive(&threadHookLock);
    for (ThreadHook& slot : threadHooks)
        if (slot.thread == GetCurrentThreadId()) {
            Unhook(slot);
            slot = {};
        }
    ReleaseSRWLockExclusive(&threadHookLock);
}

void RemoveTranslationHook()
{
    hookThreadSubclassed = false;
    hookThread = 0;
    if (hookHandle)
        UnhookWindowsHookEx(hookHandle);
    if (messageHookHandle)
        UnhookWindowsHookEx(messageHookHandle);
    AcquireSRWLockExclusive(&threadHookLock);
    for (ThreadHook& slot : threadHooks)
        if (slot.thread) {
            Unhook(slot);
            slot = {};
        }
    ReleaseSRWLockExclusive(&threadHookLock);
}

} // namespace vr
