// What the translation hook sees before any window procedure, seen the same where the library's
// subclass of every window stands in for it (TranslateCodeTexts): windows whose texts the
// library leaves alone (an edit control, a message-only window, one made before VrInit), a
// window the host subclasses again on top of the library's, an ANSI window whose text follows
// switches, a top-level window's menu bar and a thread started later. Each case is run with the
// hook and with the subclass, by the options this build was given.
#include <doctest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

#ifndef STAND_IN_OPTIONS
#error "STAND_IN_OPTIONS: the options this build starts the library with"
#endif
constexpr unsigned Options = STAND_IN_OPTIONS;
constexpr unsigned French = 0x040C;

struct Record {
    std::wstring source, german, french;
};
const Record Records[] = {
    {L"Open", L"\u00d6ffnen", L"Ouvrir"},
    {L"Root", L"Wurzel", L"Racine"},
    {L"General", L"Allgemein", L"G\u00e9n\u00e9ral"},
};

std::wstring In(unsigned language, const std::wstring& source)
{
    for (const Record& record : Records)
        if (record.source == source)
            return language == German ? record.german : record.french;
    return source;
}

std::unique_ptr<vrtest::ScratchFile> messageFile;
HWND earlyMessageWindow;  // made before VrInit

HWND MessageWindow()
{
    return CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void StartOnce()
{
    if (messageFile)
        return;
    earlyMessageWindow = MessageWindow();
    std::vector<vr::MessageRecord> records;
    for (const Record& record : Records) {
        records.push_back({German, vrtest::AsText(record.source), vrtest::AsText(record.german)});
        records.push_back({French, vrtest::AsText(record.source), vrtest::AsText(record.french)});
    }
    messageFile = std::make_unique<vrtest::ScratchFile>(vrtest::TempDirectory() + vrtest::Unique(L"stand_in.vr"),
                                                        vrtest::MessageFileBytes(records));
    REQUIRE(VrInit(messageFile->path.c_str(), nullptr, German, nullptr, Options | IgnoreStoredLanguage | NoStringRedirect,
                   nullptr, nullptr) != 0);
}

// The first item of a fresh drop-down of "Open" once `owner` was told it opens.
std::wstring OpenedBy(HWND owner)
{
    HMENU menu = Popup({{1, L"Open"}});
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    std::wstring shown = MenuText(menu, 0);
    DestroyMenu(menu);
    return shown;
}

WNDPROC formerProcedure;
LRESULT CALLBACK HostSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(formerProcedure, window, message, wParam, lParam);
}

struct Case {
    const char* what;
    std::function<std::wstring()> shown;
    std::wstring expected;
};

std::vector<Case> Cases()
{
    return {
        {"an edit control's context menu", [] {
             HWND edit = CreateWindowExW(0, L"Edit", L"", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
             std::wstring shown = OpenedBy(edit);
             DestroyWindow(edit);
             return shown;
         }, In(German, L"Open")},
        {"a menu of a message-only window made before VrInit", [] { return OpenedBy(earlyMessageWindow); },
         In(German, L"Open")},
        {"a menu of a message-only window made after VrInit", [] {
             HWND window = MessageWindow();
             std::wstring shown = OpenedBy(window);
             DestroyWindow(window);
             return shown;
         }, In(German, L"Open")},
        {"a menu of a window the host subclassed on top of the library", [] {
             HWND window = CreatePlainWindow(L"");
             formerProcedure = reinterpret_cast<WNDPROC>(
                 SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostSubclass)));
             std::wstring shown = OpenedBy(window);
             DestroyWindow(window);
             return shown;
         }, In(German, L"Open")},
        {"a dialog's caption and label", [] {
             HWND dialog = CreateDialogFrom(DialogTemplate(L"General", {{L"", 0x0082, L"Root", 11, SS_LEFT}}));
             std::wstring shown = TextOf(dialog) + L"|" + ItemText(dialog, 11);
             DestroyWindow(dialog);
             return shown;
         }, In(German, L"General") + L"|" + In(German, L"Root")},
        {"a top-level window's menu bar as it is created", [] {
             HMENU bar = CreateMenu();
             AppendPopup(bar, Popup({{1, L"Root"}}), L"Open");
             HWND window = CreateWindowExW(0, L"Static", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, bar,
                                           GetModuleHandleW(nullptr), nullptr);
             std::wstring shown = MenuText(bar, 0);
             DestroyWindow(window);
             return shown;
         }, In(German, L"Open")},
        {"a dialog and a drop-down of a thread started later", [] {
             std::wstring shown;
             std::thread([&] {
                 HWND dialog = CreateDialogFrom(DialogTemplate(L"General", {}));
                 shown = TextOf(dialog) + L"|" + OpenedBy(dialog);
                 DestroyWindow(dialog);
             }).join();
             return shown;
         }, In(German, L"General") + L"|" + In(German, L"Open")},
    };
}

// An ANSI window whose text the library translated; its texts after each switch, joined by "|".
std::wstring AnsiCaptionAcrossSwitches()
{
    WNDCLASSA ansi = {};
    ansi.lpfnWndProc = DefWindowProcA;
    ansi.hInstance = GetModuleHandleW(nullptr);
    ansi.lpszClassName = "VrStandInAnsi";
    RegisterClassA(&ansi);
    HWND window = CreateWindowExA(0, ansi.lpszClassName, "Root", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    CHECK(!IsWindowUnicode(window));
    VrSetupDlg(window);
    std::wstring shown = TextOf(window);
    for (unsigned language : {French, German, French}) {
        VrSetCurrentLang(language, 1);
        PumpMessages();
        shown += L"|" + TextOf(window);
    }
    DestroyWindow(window);
    VrSetCurrentLang(German, 1);
    return shown;
}

} // namespace

TEST_CASE("what the hook sees before any window procedure, the subclass sees too")
{
    StartOnce();
    for (const Case& row : Cases()) {
        const std::string what = row.what;
        CAPTURE(what);
        CHECK(row.shown() == row.expected);
    }
}

TEST_CASE("an ANSI window's text follows every switch, the library's own settings not taken for the host's")
{
    StartOnce();
    const std::wstring expected =
        In(German, L"Root") + L"|" + In(French, L"Root") + L"|" + In(German, L"Root") + L"|" + In(French, L"Root");
    CHECK(AnsiCaptionAcrossSwitches() == expected);
}
