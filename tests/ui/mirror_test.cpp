// Languages that read right to left: with MirrorRightToLeft the windows created while one is
// current are laid out from the right, and with FollowLanguageSwitch a switch mirrors the open
// windows, or gives them back their first layout, exactly. Positions are read as the screen
// shows them: a control at the left edge of its window goes to the right edge.
#include <doctest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "support/host_support.h"
#include "ui_support.h"
#include "vrRTLu.h"

#ifdef DELAYED_USER32
// delayed_user32.dll, a DLL of the program whose USER32 is bound at its first call.
extern "C" __declspec(dllimport) int __stdcall DelayedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption,
                                                                 UINT type);
#endif

using namespace uitest;

namespace {

constexpr unsigned Arabic = 0x0401, Hebrew = 0x040D, MirroredPseudo = 0x09FF;

std::unique_ptr<vrtest::ScratchFile> messageFile;  // a switch reads it again

void StartOnce(unsigned options)
{
    if (messageFile)
        return;
    std::vector<vr::MessageRecord> records;
    for (unsigned language : {German, Arabic, Hebrew, MirroredPseudo})
        records.push_back({static_cast<vr::LanguageId>(language), u"Title", u"Title translated"});
    messageFile = std::make_unique<vrtest::ScratchFile>(vrtest::TempDirectory() + vrtest::Unique(L"mirror.vr"),
                                                        vrtest::MessageFileBytes(records));
    REQUIRE(VrInit(messageFile->path.c_str(), nullptr, German, nullptr,
                   options | IgnoreStoredLanguage | NoStringRedirect, nullptr, nullptr) != 0);
}

// A top-level window with a button 10 pixels from the left edge of its client area.
struct Window {
    HWND frame = CreateWindowExW(0, L"STATIC", L"Title", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"Title", WS_CHILD | WS_VISIBLE, 10, 5, 50, 20, frame, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ~Window() { DestroyWindow(frame); }
};

struct Layout {
    LONG frameStyle, buttonStyle;
    RECT frame, client, button;  // on the screen
};

Layout LayoutOf(const Window& window)
{
    Layout layout{GetWindowLongW(window.frame, GWL_EXSTYLE), GetWindowLongW(window.button, GWL_EXSTYLE), {}, {}, {}};
    GetWindowRect(window.frame, &layout.frame);
    GetClientRect(window.frame, &layout.client);
    MapWindowPoints(window.frame, HWND_DESKTOP, reinterpret_cast<POINT*>(&layout.client), 2);
    GetWindowRect(window.button, &layout.button);
    return layout;
}

bool Mirrored(const Layout& layout) { return (layout.frameStyle & WS_EX_LAYOUTRTL) != 0; }

// The button's distance from the left and from the right edge of the client area.
LONG FromLeft(const Layout& layout) { return layout.button.left - layout.client.left; }
LONG FromRight(const Layout& layout) { return layout.client.right - layout.button.right; }

bool Same(const RECT& one, const RECT& other) { return EqualRect(&one, &other) != 0; }

DWORD ProcessLayout()
{
    DWORD layout = ~DWORD(0);
    GetProcessDefaultLayout(&layout);
    return layout;
}

// Message boxes: read at WM_INITDIALOG's return and closed at once. Wine's box hands its dialog
// procedure the MSGBOXPARAMSW it shows (the flags after the library's, which Wine 8 does not
// show otherwise); it is trusted only with its size and the text the box shows.
struct BoxSeen {
    bool found = false;
    DWORD flags = 0;
    LONG boxExStyle = 0;
    std::wstring text;
};
BoxSeen boxSeen;
HHOOK boxHook;

BOOL CALLBACK ReadBoxText(HWND child, LPARAM)
{
    wchar_t name[32];
    GetClassNameW(child, name, 32);
    if (_wcsicmp(name, L"Static") == 0 && GetWindowTextLengthW(child) > 0)
        boxSeen.text = TextOf(child);
    return TRUE;
}

void ReadBoxParameters(const CWPRETSTRUCT& record)
{
    const auto* params = reinterpret_cast<const MSGBOXPARAMSW*>(record.lParam);
    boxSeen.found = params && params->cbSize == sizeof *params && params->lpszText &&
                    boxSeen.text == params->lpszText;
    boxSeen.flags = boxSeen.found ? params->dwStyle : 0;
}

LRESULT CALLBACK BoxHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* record = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code >= 0 && record->message == WM_INITDIALOG) {
        boxSeen.boxExStyle = GetWindowLongW(record->hwnd, GWL_EXSTYLE);
        EnumChildWindows(record->hwnd, ReadBoxText, 0);
        ReadBoxParameters(*record);
        PostMessageW(record->hwnd, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

BoxSeen ReadBox(const std::function<void()>& show)
{
    boxSeen = {};
    boxHook = SetWindowsHookExW(WH_CALLWNDPROCRET, BoxHookProc, nullptr, GetCurrentThreadId());
    show();
    UnhookWindowsHookEx(boxHook);
    return boxSeen;
}

struct BoxCall {
    const char* name;
    std::function<void()> show;
};
const BoxCall BoxCalls[] = {
    {"MessageBoxW", [] { MessageBoxW(nullptr, L"Title", L"Caption", MB_OK | MB_ICONINFORMATION); }},
    {"MessageBoxExW", [] { MessageBoxExW(nullptr, L"Title", L"Caption", MB_OK | MB_ICONINFORMATION, 0); }},
    {"MessageBoxA", [] { MessageBoxA(nullptr, "Title", "Caption", MB_OK | MB_ICONINFORMATION); }},
    {"MessageBoxExA", [] { MessageBoxExA(nullptr, "Title", "Caption", MB_OK | MB_ICONINFORMATION, 0); }},
    {"MessageBoxIndirectW", [] {
         MSGBOXPARAMSW params = {};
         params.cbSize = sizeof params;
         params.lpszText = L"Title";
         params.lpszCaption = L"Caption";
         params.dwStyle = MB_OK | MB_ICONINFORMATION;
         MessageBoxIndirectW(&params);
     }},
    {"MessageBoxIndirectA", [] {
         MSGBOXPARAMSA params = {};
         params.cbSize = sizeof params;
         params.lpszText = "Title";
         params.lpszCaption = "Caption";
         params.dwStyle = MB_OK | MB_ICONINFORMATION;
         MessageBoxIndirectA(&params);
     }},
#ifdef DELAYED_USER32
    // Only the redirection of its slot before it is bound gives this box the flags: the box's
    // dialog gets its texts from Wine whichever way it was called.
    {"MessageBoxW of a DLL that delay-loads USER32",
     [] { DelayedMessageBox(nullptr, L"Title", L"Caption", MB_OK | MB_ICONINFORMATION); }},
#endif
};

// Every form of the box, in the current language: read from the right or not, its text as given
// (TranslateCodeTexts is off).
void CheckBoxes(bool rightToLeft)
{
    const DWORD expected = MB_OK | MB_ICONINFORMATION | (rightToLeft ? MB_RTLREADING | MB_RIGHT : 0);
    for (const BoxCall& call : BoxCalls) {
        const std::string name = call.name;
        CAPTURE(name);
        const BoxSeen seen = ReadBox(call.show);
        REQUIRE(seen.found);
        CHECK(seen.flags == expected);
        CHECK(((seen.boxExStyle & WS_EX_LAYOUTRTL) != 0) == rightToLeft);
        CHECK(seen.text == L"Title");
    }
}

// Menus: a menu bar with a drop-down holding a submenu, read item by item through GetMenuItemInfoW.
struct MenuItemSeen {
    UINT type;
    std::wstring text;
    bool operator==(const MenuItemSeen& other) const { return type == other.type && text == other.text; }
};

HMENU MenuBar()
{
    HMENU bar = CreateMenu();
    HMENU file = Popup({{101, L"Open"}, {0, nullptr}, {102, L"Close"}});
    AppendPopup(file, Popup({{103, L"Recent"}}), L"More");
    AppendPopup(bar, file, L"File");
    AppendMenuW(bar, MF_STRING, 104, L"Help");
    return bar;
}

void ReadMenu(HMENU menu, std::vector<MenuItemSeen>& items)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        wchar_t text[64] = {};
        MENUITEMINFOW item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        item.dwTypeData = text;
        item.cch = 64;
        REQUIRE(GetMenuItemInfoW(menu, position, TRUE, &item));
        items.push_back({item.fType, text});
        if (item.hSubMenu)
            ReadMenu(item.hSubMenu, items);
    }
}

std::vector<MenuItemSeen> MenuItems(HMENU menu)
{
    std::vector<MenuItemSeen> items;
    ReadMenu(menu, items);
    return items;
}

// Where the menu bar shows its texts on the screen, in the middle of the bar: the first and the
// last dark pixel, from the client area's left edge (GetMenuItemRect of Wine 8 gives a mirrored
// window's items as if it were not, and PrintWindow draws no menu bar).
struct Ink {
    LONG first = -1, last = -1, width = 0;
};

// The row is read only while no visible window above ours covers any of it (tests share the display).
bool RowIsUncovered(HWND window, LONG left, LONG right, LONG y)
{
    const RECT row = {left, y, right, y + 1};
    for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        RECT rect, common;
        if (IsWindowVisible(above) && GetWindowRect(above, &rect) && IntersectRect(&common, &rect, &row))
            return false;
    }
    return true;
}

Ink ReadInk(HDC screen, const RECT& client, LONG y)
{
    Ink ink;
    ink.width = client.right - client.left;
    for (LONG x = client.left; x < client.right; ++x) {
        const COLORREF colour = GetPixel(screen, x, y);
        if (colour != CLR_INVALID && GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 200) {
            if (ink.first < 0)
                ink.first = x - client.left;
            ink.last = x - client.left;
        }
    }
    return ink;
}

Ink BarInk(HWND window)
{
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DrawMenuBar(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    const LONG y = client.top - GetSystemMetrics(SM_CYMENU) / 2;
    Ink ink;
    for (int tries = 0; tries < 100 && !RowIsUncovered(window, client.left, client.right, y); ++tries) {
        Sleep(50);
        PumpMessages();
    }
    HDC screen = GetDC(nullptr);
    if (RowIsUncovered(window, client.left, client.right, y))
        ink = ReadInk(screen, client, y);
    ReleaseDC(nullptr, screen);
    ShowWindow(window, SW_HIDE);
    return ink;
}

// The bar's texts stand at the side the layout starts from.
bool InkFromSide(const Ink& ink, bool rightToLeft)
{
    if (ink.first < 0)
        return false;
    return rightToLeft ? ink.first > ink.width / 2 : ink.last < ink.width / 2;
}

// A window with a button and a menu bar on a thread of its own, which answers messages until told to end.
struct WindowOnThread {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD threadId = 0;
    HWND frame = nullptr, button = nullptr;
    std::thread thread{[this] { Run(); }};

    void Run()
    {
        Window window;
        frame = window.frame;
        button = window.button;
        threadId = GetCurrentThreadId();
        SetEvent(ready);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
    }
    WindowOnThread() { WaitForSingleObject(ready, INFINITE); }
    ~WindowOnThread()
    {
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
        thread.join();
        CloseHandle(ready);
    }
};

// The other thread lays its windows out when it next handles a sent message: waited for, bounded.
bool WaitForLayout(HWND window, bool rightToLeft)
{
    for (int tries = 0; tries < 500; ++tries) {
        if (((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) == rightToLeft)
            return true;
        Sleep(10);
    }
    return false;
}

} // namespace

TEST_CASE("message boxes read from the right while the language reads right to left, and not after a switch back")
{
    StartOnce(MirrorRightToLeft | FollowLanguageSwitch);
    struct Case {
        unsigned language;
        bool rightToLeft;
    };
    for (const Case& c : {Case{German, false}, Case{Arabic, true}, Case{MirroredPseudo, true}, Case{German, false}}) {
        CAPTURE(c.language);
        REQUIRE(VrSetCurrentLang(c.language, 1) == 1);
        CheckBoxes(c.rightToLeft);
    }
}

// Wine lays out the menu bar of a mirrored window from the right and opens its drop-downs there;
// MFT_RIGHTORDER would make it draw no item at all, so the items keep their types.
// Wine lays out the menu bar of a mirrored window from the right and opens its drop-downs there;
// MFT_RIGHTORDER would make it draw no item at all, so the items keep their types.
TEST_CASE("menus run right to left with their window: the bar's texts at the right, the items' types as they were")
{
    StartOnce(MirrorRightToLeft | FollowLanguageSwitch);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    Window open;
    SetMenu(open.frame, MenuBar());
    const std::vector<MenuItemSeen> firstItems = MenuItems(GetMenu(open.frame));
    const Ink firstInk = BarInk(open.frame);
    REQUIRE(InkFromSide(firstInk, false));

    for (unsigned language : {Arabic, Hebrew, German, MirroredPseudo, German}) {
        CAPTURE(language);
        const bool rightToLeft = language != German;
        REQUIRE(VrSetCurrentLang(language, 1) == 1);
        const Ink ink = BarInk(open.frame);
        CAPTURE(ink.first);
        CAPTURE(ink.last);
        CHECK(InkFromSide(ink, rightToLeft));
        CHECK(MenuItems(GetMenu(open.frame)) == firstItems);
        HWND created = CreateWindowExW(0, L"STATIC", L"Title", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr,
                                       MenuBar(), GetModuleHandleW(nullptr), nullptr);
        const Ink createdInk = BarInk(created);
        CAPTURE(createdInk.first);
        CHECK(InkFromSide(createdInk, rightToLeft));
        CHECK(MenuItems(GetMenu(created)) == firstItems);
        DestroyWindow(created);
    }
    const Ink lastInk = BarInk(open.frame);
    CHECK(lastInk.first == firstInk.first);
    CHECK(lastInk.last == firstInk.last);
}

TEST_CASE("the windows of another thread are mirrored at a switch and given their first layout back")
{
    StartOnce(MirrorRightToLeft | FollowLanguageSwitch);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    WindowOnThread other;
    RECT first;
    GetWindowRect(other.button, &first);
    struct Case {
        unsigned language;
        bool rightToLeft;
    };
    for (const Case& c : {Case{Arabic, true}, Case{Hebrew, true}, Case{German, false}, Case{MirroredPseudo, true},
                          Case{German, false}}) {
        CAPTURE(c.language);
        REQUIRE(VrSetCurrentLang(c.language, 1) == 1);
        CHECK(WaitForLayout(other.frame, c.rightToLeft));
        CHECK(WaitForLayout(other.button, c.rightToLeft));
        RECT client, button;
        GetClientRect(other.frame, &client);
        MapWindowPoints(other.frame, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
        GetWindowRect(other.button, &button);
        CHECK((c.rightToLeft ? client.right - button.right : button.left - client.left) == 10);
    }
    RECT last;
    GetWindowRect(other.button, &last);
    CHECK(EqualRect(&first, &last));
}

TEST_CASE("right-to-left languages: new windows and open ones laid out from the right, and back exactly")
{
    StartOnce(MirrorRightToLeft | FollowLanguageSwitch);
    REQUIRE(VrGetCurrentLang() == German);
    CHECK(ProcessLayout() == 0);
    Window open;
    const Layout first = LayoutOf(open);
    REQUIRE(!Mirrored(first));
    REQUIRE(FromLeft(first) == 10);

    struct Case {
        unsigned language;
        bool rightToLeft;
    };
    const Case cases[] = {{Arabic, true}, {Hebrew, true}, {German, false}, {MirroredPseudo, true}, {German, false}};
    for (const Case& c : cases) {
        CAPTURE(c.language);
        REQUIRE(VrSetCurrentLang(c.language, 1) == 1);
        CHECK(ProcessLayout() == (c.rightToLeft ? LAYOUT_RTL : 0u));
        const Layout now = LayoutOf(open);
        CHECK(Mirrored(now) == c.rightToLeft);
        CHECK(((now.buttonStyle & WS_EX_LAYOUTRTL) != 0) == c.rightToLeft);
        CHECK((c.rightToLeft ? FromRight(now) : FromLeft(now)) == 10);
        CHECK(Same(now.frame, first.frame));
        Window created;
        const Layout fresh = LayoutOf(created);
        CHECK(Mirrored(fresh) == c.rightToLeft);
        CHECK((c.rightToLeft ? FromRight(fresh) : FromLeft(fresh)) == 10);
    }
    const Layout last = LayoutOf(open);
    CHECK(last.frameStyle == first.frameStyle);
    CHECK(last.buttonStyle == first.buttonStyle);
    CHECK(Same(last.button, first.button));
    CHECK(Same(last.client, first.client));
}

TEST_CASE("child: without MirrorRightToLeft nothing is mirrored" * doctest::skip())
{
    StartOnce(FollowLanguageSwitch);
    Window open;
    REQUIRE(VrSetCurrentLang(Arabic, 1) == 1);
    CHECK(ProcessLayout() == 0);
    CHECK(!Mirrored(LayoutOf(open)));
    CHECK(FromLeft(LayoutOf(open)) == 10);
    Window created;
    CHECK(!Mirrored(LayoutOf(created)));
    CheckBoxes(false);
}

TEST_CASE("child: without FollowLanguageSwitch new windows are mirrored and open ones stay" * doctest::skip())
{
    StartOnce(MirrorRightToLeft);
    Window open;
    REQUIRE(VrSetCurrentLang(Arabic, 1) == 1);
    CHECK(ProcessLayout() == LAYOUT_RTL);
    CHECK(!Mirrored(LayoutOf(open)));
    Window created;
    CHECK(Mirrored(LayoutOf(created)));
    CHECK(FromRight(LayoutOf(created)) == 10);
    CheckBoxes(true);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    CheckBoxes(false);
}

TEST_CASE("the options one at a time, each in a process of its own")
{
    vrtest::CheckScenario("child: without MirrorRightToLeft nothing is mirrored");
    vrtest::CheckScenario("child: without FollowLanguageSwitch new windows are mirrored and open ones stay");
}
