// The rule for texts a program sets from its code, and the mark of the library's own window
// texts. A text is shown as the library shows a dialog's texts (WindowRuleText); only a text that
// then differs costs a copy; a text the library produced itself passes as it is. Under
// vrrun --record every text given is recorded, so that texts of a program's data reach translators. The library's own WM_SETTEXT must not be translated a second time:
// on the window's own thread a per-thread mark says so, on another thread a window property,
// which the window procedure only reads while such a setting is under way.
#include "ui/code_texts.h"

#include <atomic>
#include <cwchar>

#include "runtime/answers.h"
#include "runtime/record.h"
#include "runtime/state.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

namespace {

constexpr wchar_t SettingProperty[] = L"vrRTLu: the library sets this text";
thread_local HWND settingOnThisThread = nullptr;
std::atomic<int> settingsFromOtherThreads{0};

bool IsTooLongForRecords(const wchar_t* text) { return std::wcslen(text) >= CodeTextCapacity; }

// A text the library produced, handed back by the program (read from a window and set again, or
// set by a system DLL from a string the library translated), is shown as it is: "$$" stays once
// and a translation is not looked up as a source a second time.
bool IsLibraryText(const wchar_t* text)
{
    const size_t length = std::wcslen(text);
    if ((state.InitOptions & MarkProcessedTexts) && length >= 2 && std::wcscmp(text + length - 2, L"$$") == 0)
        return true;
    return IsLibraryAnswer(text);
}

} // namespace

bool IsTranslatingCodeTexts() { return (state.InitOptions & TranslateCodeTexts) != 0; }

bool IsTextPointer(const void* text) { return text && !IS_INTRESOURCE(text) && text != LPSTR_TEXTCALLBACKW; }

// The lookup is held only while the answer is copied: the control that gets it may wait for
// another thread, which may be switching.
bool CodeTextShown(const wchar_t* source, std::wstring& shown)
{
    if (!IsTextPointer(source) || source[0] == 0 || IsTooLongForRecords(source))
        return false;
    try {
        if (IsRecording() && MarkOf(source) == TextMark::None && !IsLibraryText(source))
            RecordCodeText(source);
        CatalogueLookup hold(state.catalogues);
        wchar_t marked[MarkedTextCapacity];
        const wchar_t* rule = WindowRuleText(source, marked);
        if (!rule || rule == source || IsLibraryText(source))
            return false;
        shown.assign(rule);
        return true;
    } catch (...) {
        return false;  // without memory the text is shown as given
    }
}

const wchar_t* WideSource(const void* text, bool narrow, wchar_t (&buffer)[CodeTextCapacity])
{
    if (!IsTextPointer(text))
        return nullptr;
    if (!narrow)
        return static_cast<const wchar_t*>(text);
    const char* ansi = static_cast<const char*>(text);
    return MultiByteToWideChar(CP_THREAD_ACP, 0, ansi, -1, buffer, CodeTextCapacity) > 0 ? buffer : nullptr;
}

LibrarySetting::LibrarySetting(HWND window) : outer(settingOnThisThread) { settingOnThisThread = window; }
LibrarySetting::~LibrarySetting() { settingOnThisThread = outer; }

void SetLibraryWindowText(HWND window, const wchar_t* text)
{
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        LibrarySetting mark(window);
        SetWindowTextW(window, text);
        return;
    }
    ++settingsFromOtherThreads;
    SetPropW(window, SettingProperty, reinterpret_cast<HANDLE>(1));
    SetWindowTextW(window, text);
    RemovePropW(window, SettingProperty);
    --settingsFromOtherThreads;
}

bool IsLibrarySetting(HWND window)
{
    if (settingOnThisThread == window)
        return true;
    return settingsFromOtherThreads.load() > 0 && GetPropW(window, SettingProperty);
}

} // namespace vr
