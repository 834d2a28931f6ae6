// The translation hook in the thread's hook chain. A hook of the test's own sits behind the
// library's (installed before VrInit) and one in front of it (installed after), so that what the
// library hands on can be seen. Only one of the two NoHook bits is set: the hook is installed.
#include <doctest.h>
#include <windows.h>

#include <string>

#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

const std::vector<Translation> Translations = {
    {L"Settings", L"Einstellungen"},
    {L"Title", L"Titel"},
    {L"&Save", L"&Speichern"},
};

constexpr UINT ForwardNegativeCode = WM_APP + 1;
constexpr LRESULT TailAnswer = 0x5A5A;

struct SeenByTail {
    int code = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    int calls = 0;
};

HHOOK tailHook, headHook;
SeenByTail seen;
CWPSTRUCT forgedRecord;
LRESULT headResult;

// Behind the library: a negative code is recorded and answered with a value of its own.
LRESULT CALLBACK TailHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0)
        return CallNextHookEx(tailHook, code, wParam, lParam);
    seen = {code, wParam, lParam, seen.calls + 1};
    return TailAnswer;
}

// In front of the library: on ForwardNegativeCode it calls the rest of the chain with a negative
// code and a record that would make the library translate the window named in the message.
LRESULT CALLBACK HeadHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* record = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && record->message == ForwardNegativeCode) {
        forgedRecord = {0, 0, static_cast<UINT>(record->wParam ? WM_INITDIALOG : WM_INITMENUPOPUP),
                        reinterpret_cast<HWND>(record->lParam)};
        forgedRecord.wParam = record->wParam ? 0 : static_cast<WPARAM>(record->lParam);
        headResult = CallNextHookEx(headHook, -1, 0x77, reinterpret_cast<LPARAM>(&forgedRecord));
    }
    return CallNextHookEx(headHook, code, wParam, lParam);
}

struct Library {
    int result = 0;
    Library()
    {
        tailHook = SetWindowsHookExW(WH_CALLWNDPROC, TailHook, nullptr, GetCurrentThreadId());
        result = StartLibrary(Translations, 0x0001);
        headHook = SetWindowsHookExW(WH_CALLWNDPROC, HeadHook, nullptr, GetCurrentThreadId());
    }
};
const Library library;

const std::vector<ControlTemplate> Controls = {{L"", 0x0082, L"Title", 11, SS_LEFT}};

} // namespace

TEST_CASE("with one NoHook bit the hook is installed and VrInit answers its handle")
{
    REQUIRE(tailHook);
    REQUIRE(headHook);
    CHECK(library.result != 0);
    HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", Controls));
    REQUIRE(dialog);
    CHECK(TextOf(dialog) == L"Einstellungen");
    CHECK(ItemText(dialog, 11) == L"Titel");
    DestroyWindow(dialog);
}

TEST_CASE("a negative hook code: nothing is translated, the rest of the chain gets the same arguments")
{
    HWND plain = CreatePlainWindow(L"Title");
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"&Save");
    struct Case {
        const char* name;
        WPARAM asDialog;
        LPARAM target;
    };
    const Case cases[] = {{"WM_INITDIALOG", 1, reinterpret_cast<LPARAM>(plain)},
                          {"WM_INITMENUPOPUP", 0, reinterpret_cast<LPARAM>(menu)}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        seen = {};
        headResult = 0;
        SendMessageW(plain, ForwardNegativeCode, c.asDialog, c.target);
        CHECK(seen.calls == 1);
        CHECK(seen.code == -1);
        CHECK(seen.wParam == 0x77);
        CHECK(seen.lParam == reinterpret_cast<LPARAM>(&forgedRecord));
        CHECK(headResult == TailAnswer);
    }
    CHECK(TextOf(plain) == L"Title");
    CHECK(MenuText(menu, 0) == L"&Save");

    // The same records with a real code do reach the library's translation.
    SendMessageW(plain, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    CHECK(MenuText(menu, 0) == L"&Speichern");
    SendMessageW(plain, WM_INITDIALOG, 0, 0);
    CHECK(TextOf(plain) == L"Titel");
    DestroyWindow(plain);
    DestroyMenu(menu);
}

TEST_CASE("messages the hook does not act on pass through to the window procedure unchanged")
{
    HWND plain = CreatePlainWindow(L"Title");
    SendMessageW(plain, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Settings"));
    CHECK(TextOf(plain) == L"Settings");
    DestroyWindow(plain);
}
