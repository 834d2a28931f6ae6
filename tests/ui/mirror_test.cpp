// Languages that read right to left: with MirrorRightToLeft the windows created while one is
// current are laid out from the right, and with FollowLanguageSwitch a switch mirrors the open
// windows, or gives them back their first layout, exactly. Positions are read as the screen
// shows them: a control at the left edge of its window goes to the right edge.
#include <doctest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "support/host_support.h"
#include "ui_support.h"
#include "vrRTLu.h"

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

} // namespace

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
}

TEST_CASE("the options one at a time, each in a process of its own")
{
    vrtest::CheckScenario("child: without MirrorRightToLeft nothing is mirrored");
    vrtest::CheckScenario("child: without FollowLanguageSwitch new windows are mirrored and open ones stay");
}
