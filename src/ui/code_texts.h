// Texts a program sets from its code (the option TranslateCodeTexts): window texts, the items of
// common controls and message boxes, shown translated under the rules of every other window text.
#pragma once

#include <windows.h>
#include <commctrl.h>  // LPSTR_TEXTCALLBACKW

#include <string>

namespace vr {

// No record carries a source text this long, so a longer text is never looked up.
constexpr int CodeTextCapacity = 4096;

bool IsTranslatingCodeTexts();

// What a control shows for a text the program gives it: true with `shown` set when that differs
// from the text given; false (nothing allocated) when the text is shown as given. Null pointers,
// resource identifiers and LPSTR_TEXTCALLBACK are the program's own.
bool CodeTextShown(const wchar_t* source, std::wstring& shown);
bool IsTextPointer(const void* text);
// A text as the program gave it, wide, or ANSI read into `buffer` in the thread's code page;
// null when it is no text or too long for any record.
const wchar_t* WideSource(const void* text, bool narrow, wchar_t (&buffer)[CodeTextCapacity]);

// The library's own window texts go through this, so that they are not taken for the program's.
void SetLibraryWindowText(HWND window, const wchar_t* text);
bool IsLibrarySetting(HWND window);
// While it lives, what the calling thread sends to `window`, one of its own, comes from the library.
struct LibrarySetting {
    explicit LibrarySetting(HWND window);
    ~LibrarySetting();
    LibrarySetting(const LibrarySetting&) = delete;
    LibrarySetting& operator=(const LibrarySetting&) = delete;
    HWND outer;
};

// A control of the common file dialog that lists names of files or folders (a child window of
// comdlg32's with its identifier): its texts are never translated, its items being the user's
// data (it is subclassed only where the subclass stands in for the translation hook, as Watched).
bool HoldsFileNames(HINSTANCE instance, UINT_PTR id, DWORD style);

// At VrInit: a hook for every thread of the process (first, so that the translation hook can
// leave the threads to the subclass), then the windows that exist subclassed.
void HookCodeTextThreads();
void StartTranslatingCodeTexts();
// The WH_CBT hook that subclasses the thread's windows; null when it has none.
HHOOK CodeTextHookOfThread(DWORD thread);
// A thread that starts or ends after VrInit.
void HookCodeTextThread();
void UnhookCodeTextThread();

// The window procedure's part for one message: true when it was handled (`result` set).
// Watched: a window whose texts are left alone (Unsubclassed, a control's part, a message box the
// library shows) but whose messages the subclass hands to the translation (ui.h, SeeSentMessage).
enum class ControlKind { Plain, Dialog, ListBox, ComboBox, ComboBoxEx, ListView, Header, Tab, TreeView,
                         StatusBar, ToolBar, ToolTip, Unsubclassed, Watched };
struct MessageCall {
    ControlKind kind;
    WNDPROC former;
    WNDPROC formerWide;  // the same, called with wide texts
    bool narrow;         // the window procedure was ANSI
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
LRESULT PassOn(const MessageCall& call);
LRESULT PassOnWide(const MessageCall& call, UINT message, WPARAM wParam, LPARAM lParam);
bool TranslateControlMessage(const MessageCall& call, LRESULT& result);
// After the program answered a TTN_GETDISPINFO notification.
void TranslateTipAnswer(const MessageCall& call);

// MessageBox* of the program's own modules, through their import slots; how many slots lead to the library.
int RedirectMessageBoxes();
bool IsInMessageBox();

} // namespace vr
