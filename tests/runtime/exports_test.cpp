// Every export called through the import library: first before VrInit, where each answers as
// with an empty catalogue, then once after it. The cases run in the order they are written
// (doctest's default); the last one calls VrInit.
#include <doctest.h>
#include <windows.h>

#include <cwchar>
#include <string>

#include "support/host_support.h"
#include "vrRTLu.h"

namespace {

const wchar_t EmptyReport[] =
    L"VERBAR RUNTIME\r\nInternal version: 410\r\nRuntime type: UNICODE\r\nMsgFile type: ANSI\r\n"
    L"Message count: 0\r\nLang count: 0\r\nCur Lang: 0";

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring MenuText(HMENU menu, UINT position)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return text;
}

// A menu bar with one drop-down menu of two items.
HMENU MenuBar(HMENU* dropDown)
{
    *dropDown = CreatePopupMenu();
    AppendMenuW(*dropDown, MF_STRING, 101, L"&Open");
    AppendMenuW(*dropDown, MF_STRING, 102, L"E&xit");
    const HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(*dropDown), L"&File");
    return bar;
}

HWND FrameWindow(HMENU bar)
{
    return CreateWindowExW(0, L"STATIC", L"Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, bar,
                           GetModuleHandleW(nullptr), nullptr);
}

HWND Child(HWND parent, const wchar_t* text)
{
    return CreateWindowExW(0, L"STATIC", text, WS_CHILD, 0, 0, 100, 20, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

BOOL CALLBACK Continue(HWND, LPARAM)
{
    return TRUE;
}

} // namespace

TEST_CASE("before VrInit every export answers as with an empty catalogue")
{
    const wchar_t* text = L"abc";
    CHECK(VrGetStr(text) == text);
    CHECK(VrGetStringKey(L"abc") == 0x00000003352441C2ull);
    CHECK(VrGetMessageCount() == 0);
    CHECK(VrGetFirstMessage() == 0);
    CHECK(VrGetCurrentLang() == 0);
    CHECK(VrGetLangCount() == 0);
    CHECK(VrGetLang(-1) == 0);
    CHECK(VrIsLangAvailable(0x0409) == 0);
    CHECK(VrIsLangAvailable(0) == 0);
    CHECK(VrSetCurrentLang(0x0409, 0) == 0);
    CHECK(VrSetCurrentLang(0x0409, 1) == 0);
    CHECK(VrOnLangSelCmdRange(0) == 0);
    CHECK(VrOnLangSelCmdRange(-1) == 0);
    CHECK(VrGetCurrentLang() == 0);

    wchar_t report[141];
    int utf8 = 7;
    CHECK(VrDebug(report, &utf8) == 0x410);
    CHECK(utf8 == 0);
    CHECK(Narrow(report) == Narrow(EmptyReport));
    CHECK(std::wcslen(report) == 126);
}

// Language 0 names no language. The platform would answer for it with the user's default
// locale, so the library gives it the fallback texts instead, in its buffers or the caller's.
TEST_CASE("before VrInit the language names are the fallbacks for language 0")
{
    wchar_t buffer[200] = {};
    CHECK(Narrow(VrGetLangName(-1, nullptr)) == "Unknown language");
    CHECK(Narrow(VrGetLangNameAbbr(-1, nullptr)) == "???");
    const wchar_t* abbreviation = VrGetLangNameAbbr(-1, buffer);
    CHECK(abbreviation == buffer); // the abbreviation always comes back in the buffer
    CHECK(Narrow(buffer) == "???");
    CHECK(Narrow(VrGetLangName(-1, buffer)) == "Unknown language");
    CHECK(Narrow(buffer) == "Unknown language");  // a host may show its buffer: it holds the name too
    std::wcscpy(buffer, L"untouched");
    const wchar_t* name = VrGetLangName(0, buffer);  // no index is valid yet
    CHECK(Narrow(name) == "Unknown language");
    CHECK(name != buffer);  // the constant text comes back
    CHECK(Narrow(buffer) == "Unknown language");
}

TEST_CASE("VrDebug with a null second argument writes the report and nothing behind it")
{
    wchar_t report[160];
    std::wmemset(report, 0xCCCC, 160);
    CHECK(VrDebug(report, nullptr) == 0x410);
    CHECK(Narrow(report) == Narrow(EmptyReport));
    CHECK(report[126] == 0);
    int untouched = 0;
    for (int i = 127; i < 160; ++i)
        untouched += report[i] == 0xCCCC;
    CHECK(untouched == 160 - 127);
}

TEST_CASE("before VrInit windows keep their texts but for the grave accent, menus keep theirs")
{
    HMENU dropDown = nullptr;
    const HWND frame = FrameWindow(MenuBar(&dropDown));
    REQUIRE(frame != nullptr);
    const HWND plain = Child(frame, L"Hello");
    const HWND marked = Child(frame, L"`Raw text");
    const HWND copyright = Child(frame, L"(c) 2024 Someone");

    CHECK(VrSetupDlg(frame) == EnumChildWindows(frame, Continue, 0));
    CHECK(Narrow(WindowText(frame)) == "Frame");
    CHECK(Narrow(WindowText(plain)) == "Hello");
    CHECK(Narrow(WindowText(marked)) == "Raw text");
    CHECK(Narrow(WindowText(copyright)) == "(c) 2024 Someone");

    CHECK(VrUpdateWndMenu(frame) == 0);
    CHECK(VrSetupMenu(dropDown) == 0);
    CHECK(VrSetupMenuForce(dropDown) == 0);
    CHECK(VrSetupMenuForce(GetMenu(frame)) == 0);
    CHECK(Narrow(MenuText(GetMenu(frame), 0)) == "&File");
    CHECK(Narrow(MenuText(dropDown, 0)) == "&Open");
    CHECK(Narrow(MenuText(dropDown, 1)) == "E&xit");

    const HWND bare = FrameWindow(nullptr);
    CHECK(VrUpdateWndMenu(bare) == 0);
    CHECK(VrSetupMenu(nullptr) == 0);
    DestroyWindow(bare);
    DestroyWindow(frame);
}

TEST_CASE("after VrInit a menu seen before is passed over and the messages can be enumerated")
{
    HMENU seen = CreatePopupMenu();
    AppendMenuW(seen, MF_STRING, 101, L"&Open");
    CHECK(VrSetupMenu(seen) == 0);
    // "&Open" translated into German.
    const vrtest::ScratchFile file(vrtest::TempDirectory() + vrtest::Unique(L"exports.vr"),
                                   vrtest::MessageFileBytes({{0x0407, u"&Open", u"&\u00D6ffnen"}}));
    REQUIRE(file.written);

    CHECK(VrInit(file.path.c_str(), nullptr, 0x0407, nullptr, NoHook | NoStringRedirect, nullptr, nullptr) != 0);
    CHECK(VrGetCurrentLang() == 0x0407);
    CHECK(VrIsLangAvailable(0x0407) == 1);
    CHECK(VrGetMessageCount() == 1);
    CHECK(std::wstring(VrGetStr(L"&Open")) == L"&\u00D6ffnen");

    wchar_t report[141];
    int utf8 = 7;
    CHECK(VrDebug(report, &utf8) == 0x410);
    CHECK(utf8 == 1);
    CHECK(Narrow(report) ==
          "VERBAR RUNTIME\r\nInternal version: 410\r\nRuntime type: UNICODE\r\nMsgFile type: UTF8\r\n"
          "Message count: 1\r\nLang count: 1\r\nCur Lang: 407");

    MessagePosition position = VrGetFirstMessage();
    CHECK(position == -1);
    unsigned long long key = 0;
    const wchar_t* text = nullptr;
    VrGetNextMessage(&position, &key, &text);
    CHECK(key == VrGetStringKey(L"&Open"));
    REQUIRE(text != nullptr);
    CHECK(std::wstring(text) == L"&\u00D6ffnen");
    CHECK(position == 0);

    CHECK(VrSetupMenu(seen) == 0);
    CHECK(Narrow(MenuText(seen, 0)) == "&Open");
    CHECK(VrSetupMenuForce(seen) == 1);
    CHECK(MenuText(seen, 0) == L"&\u00D6ffnen");

    DestroyMenu(seen);
}
