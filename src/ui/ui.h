// Translating the host's user interface: window texts, menus, the hook, string resources.
#pragma once

#include <windows.h>

#include "ui/text_rules.h"

namespace vr {

// The marks of window texts and string resources (ui/text_rules.h), read from a wide text.
inline TextMark MarkOf(const wchar_t* text) { return MarkOf(reinterpret_cast<const char16_t*>(text)); }

constexpr int WindowTextCapacity = 10000;
constexpr int ItemTextCapacity = 500;

void TranslateWindowText(HWND window);
// A window's text, its menu bar and every descendant's text; 0 for a null window.
int SetupDialog(HWND window);

// Translates every item of a menu and its submenus; 1 when an item got another text.
int SetupMenuForce(HMENU menu);
// The same for a menu not seen before; a menu set up once is left alone.
int SetupMenu(HMENU menu);
// The menu bar of a top-level window, drawn again when it changed.
int UpdateWindowMenu(HWND window);
// What a window whose source text is `source` shows in the current language, composed in
// `marked` when MarkProcessedTexts asks; null when the window keeps the text it has.
const wchar_t* WindowRuleText(const wchar_t* source, wchar_t (&marked)[MarkedTextCapacity]);
// The same, copied out (malloc'd; null when the window keeps its text): once the lookup ends
// another thread may replace the catalogue, and setting a window's text may wait for a thread.
wchar_t* CopiedWindowRuleText(const wchar_t* source);

// The same for a menu item, composed in `compose` for "&Language"; null when the item keeps its text.
const wchar_t* ItemRuleText(const wchar_t* source, wchar_t (&compose)[LanguageItemCapacity]);
// True for an item with a text; separators and bitmap items have none.
bool ReadItemText(HMENU menu, int position, wchar_t (&text)[ItemTextCapacity]);
void SetItemText(HMENU menu, int position, const wchar_t* text);

// What a layer above the user interface wants to know of windows (the system menu's Language
// submenu, switch/system_menu.cpp); each may be null. Set before the hook is installed.
struct WindowEventHandlers {
    void (*topLevelCreated)(HWND window);
    void (*systemMenuOpening)(HMENU systemMenu);
    void (*systemCommand)(WPARAM command);  // posted WM_SYSCOMMAND, seen by the message hook
};
void SetWindowEventHandlers(const WindowEventHandlers& handlers);

LRESULT CALLBACK TranslationHookProc(int code, WPARAM wParam, LPARAM lParam);
// What the translation hook does with a message sent to a window, before its procedure sees it;
// the library's subclass calls it where it stands in for the hook.
void SeeSentMessage(const CWPSTRUCT& record);
// The hook on the calling thread, or, where its windows are subclassed (TranslateCodeTexts), the
// subclass in its stead; null when neither could be had (GetLastError says why).
HHOOK InstallTranslationHook();
// The hook's handle, or that of the WH_CBT hook whose subclass stands in for it; null for none.
HHOOK TranslationHook();
bool IsSubclassStandingIn();  // on VrInit's thread
bool HasTranslationHook();  // the calling thread's dialogs are set up by a translation hook or its stand-in
bool IsHookedBySubclass(DWORD thread);  // the thread's subclassed windows hand their messages to SeeSentMessage
void RemoveTranslationHook();  // with the hooks of the other threads
// WholeProgram: a hook on each thread as it starts, removed as it ends.
void HookCurrentThread();
void UnhookCurrentThread();

// String-resource redirection: each slot redirected leads to a loader of its own, which calls
// what that slot held; at most RedirectedSlotCapacity slots in all: one found by the code scan,
// one named by the host, and with WholeProgram every slot of every module that holds LoadStringW.
constexpr int RedirectedSlotCapacity = 1024;
void RedirectStringLoader(const void* codeAddress, void* slotAddress);
void RedirectByCodeScan(const void* codeAddress);
void RedirectSlot(void* slotAddress);
void RestoreStringLoader();
// Redirects a slot that holds USER32's LoadStringW; false when it holds anything else.
bool RedirectImportSlot(void* slot);
// Redirects a delay-load slot of LoadStringW that still holds its module's binding code.
bool RedirectUnboundImportSlot(void* slot, void* bindingCode);
// WholeProgram: every LoadStringW slot of every module (program_modules.cpp); the count redirected now.
int RedirectEveryImportSlot();
void RedirectWholeProgram();  // the same, with its diagnostic line
// The slots of each DLL loaded from now on, as it is loaded; undone at unload.
void WatchDllLoads();
void StopWatchingDllLoads();
// The executable and the modules not loaded from the Windows folder.
bool IsProgramModule(HINSTANCE instance);
// The modules of the process now, at most ModuleCapacity; their count. The loader's list is asked
// directly: a toolhelp snapshot costs tens of milliseconds under Wine.
constexpr DWORD ModuleCapacity = 1024;
DWORD ListProcessModules(HMODULE (&modules)[ModuleCapacity]);

} // namespace vr
