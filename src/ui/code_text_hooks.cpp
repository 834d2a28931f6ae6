// Where texts set from code are caught: every thread of the process gets a WH_CBT hook, and each
// window the hook sees created gets the library's window procedure (subclassing) before its own
// sees any message, so that a text can be changed before the control keeps it. Windows that
// exist at VrInit are subclassed then.
//
// Invariants:
// - a subclassed window is in `subclassed` with the procedure it had, from before its procedure
//   is replaced until its WM_NCDESTROY; an ANSI window gets the ANSI procedure, so that it stays
//   an ANSI window for the program (IsWindowUnicode, WM_NOTIFYFORMAT).
// - edit controls and the file dialog's lists of file names hold the user's data and their texts
//   are never translated; nor are those of the parts a control makes of its own (a list view's
//   header, a toolbar's tooltip), which get texts already shown, nor those of a message box the
//   library itself shows translated. Such windows are subclassed only on a thread where the
//   subclass stands in for the translation hook (hook.cpp), as Watched: their messages go to
//   the hook's dispatch and on, nothing else.
// - where the subclass stands in for the hook, every message reaches SeeSentMessage before the
//   window's former procedure, as it reached the hook before any window procedure.
// - the library stays loaded once it subclassed a window (the library pins itself at VrInit):
//   a window of another thread could not be given its former procedure back safely.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/diagnostics.h"
#include "ui/code_texts.h"
#include "ui/follow.h"
#include "ui/follow_items.h"
#include "ui/ui.h"

namespace vr {

namespace {

struct Subclassed {
    WNDPROC former = nullptr;
    WNDPROC formerWide = nullptr;  // the same called with wide texts: of an ANSI window, one that converts them
    ControlKind kind = ControlKind::Plain;
    bool narrow = false;
};

struct CodeTextHooks {
    SRWLOCK lock = SRWLOCK_INIT;  // windows of every thread are subclassed, and their messages read
    std::unordered_map<HWND, Subclassed> subclassed;
    std::vector<std::pair<DWORD, HHOOK>> threadHooks;
};

CodeTextHooks hooks;

struct ClassKind {
    const wchar_t* name;
    ControlKind kind;
};
constexpr ClassKind ClassKinds[] = {
    {L"#32770", ControlKind::Dialog},           {L"ListBox", ControlKind::ListBox},
    {L"ComboBox", ControlKind::ComboBox},       {L"ComboBoxEx32", ControlKind::ComboBoxEx},
    {L"SysListView32", ControlKind::ListView},
    {L"SysHeader32", ControlKind::Header},      {L"SysTabControl32", ControlKind::Tab},
    {L"SysTreeView32", ControlKind::TreeView},  {L"msctls_statusbar32", ControlKind::StatusBar},
    {L"ToolbarWindow32", ControlKind::ToolBar}, {L"tooltips_class32", ControlKind::ToolTip},
    {L"Edit", ControlKind::Unsubclassed},       {L"ComboLBox", ControlKind::Unsubclassed},
    {L"RichEdit20W", ControlKind::Unsubclassed}, {L"RichEdit20A", ControlKind::Unsubclassed},
    {L"RICHEDIT50W", ControlKind::Unsubclassed}, {L"RichEdit", ControlKind::Unsubclassed},
};

ControlKind KindOfClass(HWND window)
{
    wchar_t name[64];
    if (!GetClassNameW(window, name, 64))
        return ControlKind::Unsubclassed;
    for (const ClassKind& known : ClassKinds)
        if (_wcsicmp(name, known.name) == 0)
            return known.kind;
    return ControlKind::Plain;
}

bool Find(HWND window, Subclassed& found)
{
    AcquireSRWLockShared(&hooks.lock);
    auto entry = hooks.subclassed.find(window);
    bool known = entry != hooks.subclassed.end();
    if (known)
        found = entry->second;
    ReleaseSRWLockShared(&hooks.lock);
    return known;
}

bool IsSubclassed(HWND window)
{
    Subclassed found;
    return Find(window, found);
}

bool IsSubclassedDialog(HWND window)
{
    Subclassed found;
    return Find(window, found) && found.kind == ControlKind::Dialog;
}

void Forget(HWND window)
{
    AcquireSRWLockExclusive(&hooks.lock);
    hooks.subclassed.erase(window);
    ReleaseSRWLockExclusive(&hooks.lock);
}

// A control's own parts get what it shows already; a dialog the library did not subclass is a
// message box it shows translated, and so are its controls.
bool IsPartOfAnother(HWND parent)
{
    if (!parent || parent == HWND_MESSAGE)
        return parent == HWND_MESSAGE;
    ControlKind kind = KindOfClass(parent);
    if (kind == ControlKind::Dialog)
        return !IsSubclassedDialog(parent);
    return kind != ControlKind::Plain;
}

// A dialog of a thread without the translation hook is set up as the hook sets up its thread's;
// with NoHook (no hook on VrInit's thread) dialogs are left to VrSetupDlg.
void SetUpDialog(const Subclassed& entry, const MessageCall& call)
{
    if (entry.kind == ControlKind::Dialog && call.message == WM_INITDIALOG && TranslationHook() &&
        !HasTranslationHook())
        SetupDialog(call.window);
}

// A window the program creates with a title (CreateWindowEx's name) shows it translated; the
// controls of a dialog get theirs from the dialog's setup instead, and a window text is stored
// by DefWindowProc at WM_NCCREATE, before the program's procedure has its data.
void TranslateCreationText(const MessageCall& call)
{
    const auto* created = reinterpret_cast<const CREATESTRUCTW*>(call.lParam);
    if (call.kind != ControlKind::Plain || !created || KindOfClass(created->hwndParent) == ControlKind::Dialog)
        return;
    wchar_t buffer[CodeTextCapacity];
    const wchar_t* source = WideSource(created->lpszName, call.narrow, buffer);
    std::wstring shown;
    const bool differs = source && CodeTextShown(source, shown);
    if (IsFollowing() && source && source[0])
        FollowCodeText(call.window, source, differs ? shown.c_str() : source);
    if (differs)
        DefWindowProcW(call.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
}

// The message as the translation hook gets it: the texts of an ANSI window's WM_SETTEXT wide.
void SeeAsHook(const MessageCall& call)
{
    wchar_t buffer[CodeTextCapacity];
    LPARAM lParam = call.lParam;
    if (call.narrow && call.message == WM_SETTEXT)
        lParam = reinterpret_cast<LPARAM>(WideSource(reinterpret_cast<const void*>(call.lParam), true, buffer));
    SeeSentMessage({lParam, call.wParam, call.message, call.window});
}

LRESULT HandleMessage(const Subclassed& entry, const MessageCall& call)
{
    LRESULT result = 0;
    if (IsHookedBySubclass(GetCurrentThreadId()))
        SeeAsHook(call);
    if (entry.kind == ControlKind::Watched) {
        result = PassOn(call);
        if (call.message == WM_NCDESTROY)
            Forget(call.window);
        return result;
    }
    if (call.message == WM_NCDESTROY) {
        result = PassOn(call);
        Forget(call.window);
        ForgetItems(call.window);
        return result;
    }
    SetUpDialog(entry, call);
    if (TranslateControlMessage(call, result))
        return result;
    result = PassOn(call);
    if (call.message == WM_NCCREATE && result)
        TranslateCreationText(call);
    if (call.message == WM_NOTIFY && (entry.kind == ControlKind::Plain || entry.kind == ControlKind::Dialog))
        TranslateTipAnswer(call);  // a control that passes its tooltip's question on has its parent answer
    return result;
}

template <bool Narrow> LRESULT CALLBACK CodeTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Subclassed entry;
    if (!Find(window, entry))
        return Narrow ? DefWindowProcA(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
    return HandleMessage(entry, {entry.kind, entry.former, entry.formerWide, Narrow, window, message, wParam, lParam});
}

// The procedure the window had before the library's; the entry of a window that refused the
// library's goes. An entry gone already belonged to a window destroyed meanwhile.
void CompleteEntry(HWND window, WNDPROC former, bool replaced, bool narrow)
{
    AcquireSRWLockExclusive(&hooks.lock);
    auto entry = hooks.subclassed.find(window);
    if (entry != hooks.subclassed.end() && !replaced) {
        hooks.subclassed.erase(entry);
    } else if (entry != hooks.subclassed.end()) {
        entry->second.former = former;
        if (!narrow)
            entry->second.formerWide = former;
    }
    ReleaseSRWLockExclusive(&hooks.lock);
}

// The entry exists before the procedure is replaced: a window of another thread may get a
// message in between. A window being created has no entry of its own yet: one found has the
// handle value of a window that went without WM_NCDESTROY (its thread ended), and is replaced.
void Subclass(HWND window, ControlKind kind, bool created)
{
    if (created)
        ForgetItems(window);
    if (kind == ControlKind::Unsubclassed && IsHookedBySubclass(GetWindowThreadProcessId(window, nullptr)))
        kind = ControlKind::Watched;
    if (kind == ControlKind::Unsubclassed || (!created && IsSubclassed(window)))
        return;
    const bool narrow = !IsWindowUnicode(window);
    auto get = narrow ? GetWindowLongPtrA : GetWindowLongPtrW;
    auto set = narrow ? SetWindowLongPtrA : SetWindowLongPtrW;
    auto procedure = reinterpret_cast<LONG_PTR>(narrow ? &CodeTextProc<true> : &CodeTextProc<false>);
    try {
        const auto current = reinterpret_cast<WNDPROC>(get(window, GWLP_WNDPROC));
        const auto wide = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
        Subclassed entry{current, wide, kind, narrow};
        AcquireSRWLockExclusive(&hooks.lock);
        hooks.subclassed[window] = entry;
        ReleaseSRWLockExclusive(&hooks.lock);
    } catch (...) {
        return;  // without memory the window keeps its texts as given
    }
    SetLastError(0);
    const LONG_PTR former = set(window, GWLP_WNDPROC, procedure);
    CompleteEntry(window, reinterpret_cast<WNDPROC>(former), former != 0 || GetLastError() == 0, narrow);
}

// Windows whose texts are left alone are Watched where the subclass stands in for the hook.
void SubclassIfOwn(HWND window, HWND parent, bool created, bool fileNames)
{
    if (created)
        Forget(window);
    const bool leftAlone =
        fileNames || IsPartOfAnother(parent) || (KindOfClass(window) == ControlKind::Dialog && IsInMessageBox());
    Subclass(window, leftAlone ? ControlKind::Unsubclassed : KindOfClass(window), created);
}

// A window being created has its identifier set only after this hook: it is read from its
// creation data.
LRESULT CALLBACK CodeTextHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && lParam) {
        const CREATESTRUCTW* created = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
        const bool fileNames = created && HoldsFileNames(created->hInstance, reinterpret_cast<UINT_PTR>(created->hMenu),
                                                         static_cast<DWORD>(created->style));
        SubclassIfOwn(reinterpret_cast<HWND>(wParam), created ? created->hwndParent : nullptr, true, fileNames);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool IsHooked(DWORD thread)
{
    AcquireSRWLockShared(&hooks.lock);
    const auto& list = hooks.threadHooks;
    bool known = std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.first == thread; });
    ReleaseSRWLockShared(&hooks.lock);
    return known;
}

// The system is called without the lock: a thread that starts calls this under the loader's
// lock, which another thread holding ours might wait for. A thread that VrInit's walk and its
// own start both hook has two hooks, and its windows are subclassed once all the same.
void HookThread(DWORD thread)
{
    if (IsHooked(thread))
        return;
    HHOOK hook = SetWindowsHookExW(WH_CBT, CodeTextHookProc, nullptr, thread);
    if (!hook)
        return;
    AcquireSRWLockExclusive(&hooks.lock);
    try {
        hooks.threadHooks.emplace_back(thread, hook);
    } catch (...) {
        UnhookWindowsHookEx(hook);
    }
    ReleaseSRWLockExclusive(&hooks.lock);
}

// The threads of the process one by one (NtGetNextThread), where the system has it: a toolhelp
// snapshot reads every thread of every process and costs tens of milliseconds under Wine.
using NextThreadFunction = LONG(NTAPI*)(HANDLE process, HANDLE thread, ACCESS_MASK access, ULONG attributes,
                                        ULONG flags, HANDLE* next);

bool HookEveryThreadOneByOne()
{
    const auto next = reinterpret_cast<NextThreadFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtGetNextThread")));
    HANDLE thread = nullptr, following = nullptr;
    if (!next || next(GetCurrentProcess(), nullptr, THREAD_QUERY_LIMITED_INFORMATION, 0, 0, &following) != 0)
        return false;
    for (thread = following; thread; thread = following) {
        HookThread(GetThreadId(thread));
        if (next(GetCurrentProcess(), thread, THREAD_QUERY_LIMITED_INFORMATION, 0, 0, &following) != 0)
            following = nullptr;
        CloseHandle(thread);
    }
    return true;
}

void HookEveryThread()
{
    if (HookEveryThreadOneByOne())
        return;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            HookThread(entry.th32ThreadID);
    CloseHandle(snapshot);
}

BOOL CALLBACK SubclassDescendant(HWND window, LPARAM)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    const bool fileNames = HoldsFileNames(instance, static_cast<UINT_PTR>(GetDlgCtrlID(window)),
                                          static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)));
    SubclassIfOwn(window, GetAncestor(window, GA_PARENT), false, fileNames);
    return TRUE;
}

BOOL CALLBACK SubclassOwnWindow(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        Subclass(window, KindOfClass(window), false);
        EnumChildWindows(window, SubclassDescendant, 0);
    }
    return TRUE;
}

// Message-only windows, which EnumWindows leaves out, are left alone as those created later are.
void SubclassOwnMessageWindows()
{
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId())
            Subclass(window, ControlKind::Unsubclassed, false);
    }
}

} // namespace

LRESULT PassOn(const MessageCall& call)
{
    return call.narrow ? CallWindowProcA(call.former, call.window, call.message, call.wParam, call.lParam)
                       : CallWindowProcW(call.former, call.window, call.message, call.wParam, call.lParam);
}

LRESULT PassOnWide(const MessageCall& call, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(call.formerWide, call.window, message, wParam, lParam);
}

void HookCodeTextThreads()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&CodeTextHookProc), &self);
    HookEveryThread();
}

HHOOK CodeTextHookOfThread(DWORD thread)
{
    AcquireSRWLockShared(&hooks.lock);
    HHOOK hook = nullptr;
    for (const auto& [hooked, handle] : hooks.threadHooks)
        if (hooked == thread)
            hook = handle;
    ReleaseSRWLockShared(&hooks.lock);
    return hook;
}

void StartTranslatingCodeTexts()
{
    EnumWindows(SubclassOwnWindow, 0);
    SubclassOwnMessageWindows();
    const int slots = RedirectMessageBoxes();
    AcquireSRWLockShared(&hooks.lock);
    const size_t threads = hooks.threadHooks.size(), windows = hooks.subclassed.size();
    ReleaseSRWLockShared(&hooks.lock);
    Diagnose(L"texts set from code: %u thread%ls hooked, %u window%ls there already, %d message-box slot%ls of the "
             L"program's modules lead to the library",
             static_cast<unsigned>(threads), PluralEnding(static_cast<int>(threads)), static_cast<unsigned>(windows),
             PluralEnding(static_cast<int>(windows)), slots, PluralEnding(slots));
}

void HookCodeTextThread() { HookThread(GetCurrentThreadId()); }

void UnhookCodeTextThread()
{
    std::vector<HHOOK> ending;
    AcquireSRWLockExclusive(&hooks.lock);
    auto& list = hooks.threadHooks;
    for (auto entry = list.begin(); entry != list.end();) {
        if (entry->first != GetCurrentThreadId()) {
            ++entry;
            continue;
        }
        ending.push_back(entry->second);
        entry = list.erase(entry);
    }
    ReleaseSRWLockExclusive(&hooks.lock);
    for (HHOOK hook : ending)
        UnhookWindowsHookEx(hook);
}

} // namespace vr
