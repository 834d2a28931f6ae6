// FollowLanguageSwitch: open dialogs, a main window's title and menu bar, drop-downs and the
// windows of a second GUI thread show the new language after every switch, by the texts they
// really hold. The message file has German and French; French lacks some texts.
#include <doctest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/heap.h"
#include "support/host_support.h"
#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;
using namespace std::string_literals;

namespace {

constexpr unsigned French = 0x040C;

struct Record {
    std::wstring source, german, french;  // french: empty for no French record
};
const Record Records[] = {
    {L"Settings", L"Einstellungen", L"Param\u00e8tres"},
    {L"Title", L"Titel", L"Titre"},
    {L"Only in German", L"Nur auf Deutsch", L""},
    {L"Panel label", L"Tafeltext", L"\u00c9tiquette"},
    {L"Panel button", L"Tafelknopf", L"Bouton"},
    {L"Panel raw", L"Tafel roh", L"Panneau brut"},
    {L"Copyright (C) 2026 Example", L"Urheberrecht", L"Droits"},
    {L"Main window", L"Hauptfenster", L"Fen\u00eatre principale"},
    {L"&File", L"&Datei", L"&Fichier"},
    {L"&Open", L"\u00d6&ffnen", L"&Ouvrir"},
    {L"&Recent", L"&Zuletzt", L"&R\u00e9cents"},
    {L"&Deep", L"&Tief", L"&Profond"},
    {L"&Save", L"&Speichern", L"&Enregistrer"},
    {L"&Language", L"&Sprache", L"&Langue"},
    {L"Context", L"Kontext", L"Contexte"},
    {L"Second thread", L"Zweiter Faden", L"Second fil"},
    {L"Host text", L"Gastgebertext", L"Texte de l'h\u00f4te"},
};

std::vector<vr::MessageRecord> MessageRecords()
{
    std::vector<vr::MessageRecord> records;
    for (const Record& record : Records) {
        records.push_back({German, vrtest::AsText(record.source), vrtest::AsText(record.german)});
        if (!record.french.empty())
            records.push_back({French, vrtest::AsText(record.source), vrtest::AsText(record.french)});
    }
    return records;
}

// A switch reads the message file again, so it stays for the whole run.
std::unique_ptr<vrtest::ScratchFile> messageFile;

// VrInit acts once: the first test case of a process starts the library with its options.
void StartOnce(unsigned options)
{
    if (messageFile)
        return;
    RegisterPanelClass();
    messageFile = std::make_unique<vrtest::ScratchFile>(vrtest::TempDirectory() + vrtest::Unique(L"follow.vr"),
                                                        vrtest::MessageFileBytes(MessageRecords()));
    REQUIRE(VrInit(messageFile->path.c_str(), nullptr, German, nullptr,
                   options | IgnoreStoredLanguage | NoStringRedirect, nullptr, nullptr) != 0);
}

void Start() { StartOnce(FollowLanguageSwitch); }

const std::vector<ControlTemplate> Controls = {
    {L"", 0x0082, L"Title", 11, SS_LEFT},
    {L"", 0x0082, L"Only in German", 12, SS_LEFT},
    {L"", 0x0082, L"`Title", 13, SS_LEFT},
    {L"", 0x0082, L"Copyright (C) 2026 Example", 14, SS_LEFT},
    {L"", 0x0082, L"Nothing to translate", 15, SS_LEFT},
    {L"", 0x0082, L"", 16, SS_LEFT},
    {PanelClass, 0, L"", 17, 0},
};

// &File > &Recent > &Deep > Title: a submenu two levels below the drop-down.
struct MainWindow {
    HWND window;
    HMENU bar, file, recent, deep;
    MainWindow()
    {
        deep = Popup({{31, L"Title"}});
        recent = Popup({});
        AppendPopup(recent, deep, L"&Deep");
        file = Popup({{21, L"&Open"}, {0, nullptr}, {22, L"&Save"}});
        AppendPopup(file, recent, L"&Recent");
        CheckMenuItem(file, 21, MF_BYCOMMAND | MF_CHECKED);
        EnableMenuItem(file, 22, MF_BYCOMMAND | MF_GRAYED);
        bar = CreateMenu();
        AppendPopup(bar, file, L"&File");
        AppendMenuW(bar, MF_STRING, 41, L"&Language");
        window = CreateWindowExW(0, L"STATIC", L"Main window", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, bar,
                                 GetModuleHandleW(nullptr), nullptr);
    }
    ~MainWindow() { DestroyWindow(window); }
};

struct Shown {
    const char* what;
    std::wstring text;
};

// Every text a host would see: the dialog and its descendants, the main window, its menus.
std::vector<Shown> Everything(HWND dialog, const MainWindow& main, HMENU context)
{
    std::vector<Shown> shown = {{"dialog", TextOf(dialog)}};
    for (HWND child : Descendants(dialog))
        shown.push_back({"control", TextOf(child)});
    shown.push_back({"main window", TextOf(main.window)});
    for (HMENU menu : {main.bar, main.file, main.recent, main.deep, context})
        for (int position = 0; position < GetMenuItemCount(menu); ++position)
            shown.push_back({"menu item", MenuText(menu, position)});
    return shown;
}

void CheckSame(const std::vector<Shown>& got, const std::vector<Shown>& expected)
{
    REQUIRE(got.size() == expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        CAPTURE(got[i].what);
        CAPTURE(i);
        CHECK(got[i].text == expected[i].text);
    }
}

struct Expectation {
    std::wstring got, german, french;
};

void CheckTexts(const std::vector<Expectation>& texts, std::wstring Expectation::*language)
{
    for (size_t row = 0; row < texts.size(); ++row) {
        CAPTURE(row);
        CHECK(texts[row].got == texts[row].*language);
    }
}

} // namespace

TEST_CASE("open windows, menu bars and drop-downs follow every switch; A, B and A again shows the first A")
{
    Start();
    HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", Controls));
    REQUIRE(dialog);
    MainWindow main;
    VrSetupDlg(main.window);
    HMENU context = Popup({{51, L"Context"}, {52, L"Only in German"}});
    SendMessageW(main.window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(context), 0);  // opened: the hook translates it
    const std::vector<Shown> firstGerman = Everything(dialog, main, context);

    auto texts = [&] {
        HWND panel = GetDlgItem(dialog, 17);
        return std::vector<Expectation>{
            {TextOf(dialog), L"Einstellungen", L"Param\u00e8tres"},
            {ItemText(dialog, 11), L"Titel", L"Titre"},
            {ItemText(dialog, 12), L"Nur auf Deutsch", L"Only in German"},
            {ItemText(dialog, 13), L"Title", L"Title"},
            {ItemText(dialog, 14), L"Copyright (C) 2026 Example", L"Copyright (C) 2026 Example"},
            {ItemText(dialog, 15), L"Nothing to translate", L"Nothing to translate"},
            {ItemText(dialog, 16), L"", L""},
            {ItemText(panel, 301), L"Tafeltext", L"\u00c9tiquette"},
            {ItemText(panel, 302), L"Tafelknopf", L"Bouton"},
            {ItemText(panel, 303), L"Panel raw", L"Panel raw"},
            {TextOf(main.window), L"Hauptfenster", L"Fen\u00eatre principale"},
            {MenuText(main.bar, 0), L"&Datei", L"&Fichier"},
            {MenuText(main.bar, 1), L"&Sprache/&Language", L"&Langue/&Language"},
            {MenuText(main.file, 0), L"\u00d6&ffnen", L"&Ouvrir"},
            {MenuText(main.file, 2), L"&Speichern", L"&Enregistrer"},
            {MenuText(main.file, 3), L"&Zuletzt", L"&R\u00e9cents"},
            {MenuText(main.recent, 0), L"&Tief", L"&Profond"},
            {MenuText(main.deep, 0), L"Titel", L"Titre"},
            {MenuText(context, 0), L"Kontext", L"Contexte"},
            {MenuText(context, 1), L"Nur auf Deutsch", L"Only in German"},
        };
    };
    CheckTexts(texts(), &Expectation::german);

    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    CheckTexts(texts(), &Expectation::french);
    // Only the texts changed: states, identifiers and submenus are as the host made them.
    CHECK((GetMenuState(main.file, 21, MF_BYCOMMAND) & MF_CHECKED) != 0);
    CHECK((GetMenuState(main.file, 22, MF_BYCOMMAND) & MF_GRAYED) != 0);
    CHECK(GetMenuItemID(main.bar, 1) == 41);
    CHECK(GetSubMenu(main.bar, 0) == main.file);
    CHECK(GetSubMenu(main.file, 3) == main.recent);
    CHECK(GetSubMenu(main.recent, 0) == main.deep);
    CHECK(GetMenu(main.window) == main.bar);

    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    CheckSame(Everything(dialog, main, context), firstGerman);

    SUBCASE("translating a followed window again changes nothing")
    {
        VrSetupDlg(dialog);
        VrSetupMenuForce(main.bar);
        CheckSame(Everything(dialog, main, context), firstGerman);
    }
    DestroyWindow(dialog);
    DestroyMenu(context);
}

TEST_CASE("a window or item whose text the host changed after translation keeps the host's text")
{
    Start();
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", {{L"", 0x0082, L"Title", 11, SS_LEFT},
                                                                {L"", 0x0082, L"Host text", 12, SS_LEFT},
                                                                {L"", 0x0081, L"Title", 13, ES_LEFT}}));
    REQUIRE(dialog);
    HMENU menu = Popup({{1, L"Title"}, {2, L"Context"}});
    VrSetupMenuForce(menu);
    REQUIRE(ItemText(dialog, 12) == L"Gastgebertext");

    SetDlgItemTextW(dialog, 11, L"Set by the host");
    SetDlgItemTextW(dialog, 12, L"Gastgebertext");  // the very text the library showed, now the host's
    SendDlgItemMessageW(dialog, 13, EM_SETSEL, 0, -1);
    SendDlgItemMessageW(dialog, 13, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"Typed"));
    ModifyMenuW(menu, 1, MF_BYPOSITION | MF_STRING, 2, L"Host item");

    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    CHECK(TextOf(dialog) == L"Param\u00e8tres"s);
    CHECK(ItemText(dialog, 11) == L"Set by the host"s);
    CHECK(ItemText(dialog, 12) == L"Gastgebertext"s);
    CHECK(ItemText(dialog, 13) == L"Typed"s);
    CHECK(MenuText(menu, 0) == L"Titre"s);
    CHECK(MenuText(menu, 1) == L"Host item"s);

    // Translated again by the host's call, a window is followed again from the text it then has.
    VrSetupDlg(dialog);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    CHECK(ItemText(dialog, 11) == L"Set by the host"s);
    CHECK(ItemText(dialog, 12) == L"Gastgebertext"s);
    DestroyWindow(dialog);
    DestroyMenu(menu);
}

namespace {

// A second GUI thread with a window of its own, translated there; it pumps its messages until
// told to stop, and stops answering while `resume` is reset; told to stop then, it ends without
// handling another message. Given the thread identifiers it wants, a thread that gets none of
// them declines: it ends at once, with no window.
struct SecondThread {
    HWND window = nullptr;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE resume = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    volatile bool done = false;
    DWORD id = 0;
    const std::vector<DWORD> wanted;
    bool declined = false;
    std::thread thread;

    explicit SecondThread(std::vector<DWORD> wanted = {}) : wanted(std::move(wanted))
    {
        thread = std::thread([this] { Run(); });
        WaitForSingleObject(ready, INFINITE);
    }
    ~SecondThread()
    {
        done = true;
        SetEvent(resume);
        if (window)
            PostMessageW(window, WM_NULL, 0, 0);
        thread.join();
        CloseHandle(ready);
        CloseHandle(resume);
    }
    void Run()
    {
        id = GetCurrentThreadId();
        declined = !wanted.empty() && std::find(wanted.begin(), wanted.end(), id) == wanted.end();
        if (declined) {
            SetEvent(ready);
            return;
        }
        window = CreatePlainWindow(L"Second thread");
        VrSetupDlg(window);
        SetEvent(ready);
        while (!done) {
            WaitForSingleObject(resume, INFINITE);  // hung while reset
            if (done)
                break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            PumpMessages();
        }
        DestroyWindow(window);
    }
    // Read without a message to the thread, which may not answer.
    std::wstring Text() const
    {
        wchar_t text[200] = {};
        InternalGetWindowText(window, text, 200);
        return text;
    }
    bool Shows(const std::wstring& expected) const
    {
        for (int wait = 0; wait < 100 && Text() != expected; ++wait)
            Sleep(20);
        return Text() == expected;
    }
};

} // namespace

TEST_CASE("a second thread's window follows when the thread handles its messages; a hung one holds up nothing")
{
    Start();
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    HWND own = CreatePlainWindow(L"Title");
    VrSetupDlg(own);
    SecondThread second;
    CHECK(second.Text() == L"Zweiter Faden"s);

    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    CHECK(TextOf(own) == L"Titre"s);
    CHECK(second.Shows(L"Second fil"));

    ResetEvent(second.resume);
    Sleep(100);  // the second thread is now waiting and handles nothing
    DWORD before = GetTickCount();
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    DWORD took = GetTickCount() - before;
    CHECK(took < 1000);
    CHECK(TextOf(own) == L"Titel"s);
    CHECK(second.Text() == L"Second fil"s);
    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    SetEvent(second.resume);
    CHECK(second.Shows(L"Zweiter Faden"));  // once it answers again, in the language current then
    DestroyWindow(own);
}

// Threads are asked to follow a switch and end before they handle another message. Threads are
// then made until one gets the identifier of one of them (Wine gives one again after about 460;
// several, since another program of the Wine prefix may take one): that thread's window follows
// the next switch.
TEST_CASE("threads asked to follow that ended first: a later thread under one's identifier follows")
{
    Start();
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    std::vector<DWORD> endedIds;
    {
        std::vector<std::unique_ptr<SecondThread>> asked;
        for (int i = 0; i < 16; ++i) {
            asked.push_back(std::make_unique<SecondThread>());
            endedIds.push_back(asked.back()->id);
            ResetEvent(asked.back()->resume);
        }
        Sleep(100);  // now waiting, and they handle nothing
        REQUIRE(VrSetCurrentLang(French, 1) == 1);
        CHECK(asked.back()->Text() == L"Zweiter Faden"s);
    }
    std::unique_ptr<SecondThread> later;
    int made = 0;
    for (; made < 20000 && !later; ++made) {
        auto candidate = std::make_unique<SecondThread>(endedIds);
        if (!candidate->declined)
            later = std::move(candidate);
    }
    INFO("threads made until the identifier of an ended one came again: " << made);
    REQUIRE(later);
    CHECK(later->Text() == L"Second fil"s);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    CHECK(later->Shows(L"Zweiter Faden"));
}

namespace {

INT_PTR CALLBACK InitOnly(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Dialogs inside a parent window, where Wine creates them much faster than top-level ones.
HWND OpenChildDialog(HWND parent)
{
    static const std::vector<WORD> dialog =
        DialogTemplate(L"Settings", {{L"", 0x0082, L"Only in German", 11, SS_LEFT}}, DS_SETFONT | DS_CONTROL | WS_CHILD);
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(dialog.data()),
                                      parent, InitOnly, 0);
}

// A dialog opened and closed on this thread, a window made and destroyed on another thread,
// which has no hook of the library, and a drop-down menu translated and destroyed.
void OpenAndClose(HWND parent, int times)
{
    std::thread other([times] {
        HWND otherParent = CreatePlainWindow(L"");
        for (int i = 0; i < times; ++i) {
            HWND window = CreateWindowExW(0, L"STATIC", L"Second thread", WS_CHILD, 0, 0, 100, 20, otherParent,
                                          nullptr, GetModuleHandleW(nullptr), nullptr);
            VrSetupDlg(window);
            DestroyWindow(window);
        }
        DestroyWindow(otherParent);
    });
    for (int i = 0; i < times; ++i) {
        DestroyWindow(OpenChildDialog(parent));
        HMENU menu = Popup({{1, L"Context"}, {2, L"&Open"}, {3, L"&Save"}});
        VrSetupMenuForce(menu);
        DestroyMenu(menu);
    }
    other.join();
}

} // namespace

TEST_CASE("thousands of dialogs, windows and menus opened and closed leave memory as it was")
{
    Start();
    HWND parent = CreatePlainWindow(L"");
    OpenAndClose(parent, 200);
    const size_t before = vrtest::HeapInUse();
    OpenAndClose(parent, 2000);
    const size_t after = vrtest::HeapInUse();
    INFO("heap in use after 200 rounds: " << before << " bytes, after 2200: " << after);
    REQUIRE(before > 0);
    // Remembering without forgetting would keep 2000 * 6 more texts, of 40 bytes at the least.
    CHECK(after < before + 64 * 1024);
    DestroyWindow(parent);
}

TEST_CASE("child: with MarkProcessedTexts a switch marks each text once" * doctest::skip())
{
    StartOnce(FollowLanguageSwitch | MarkProcessedTexts);
    HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", Controls));
    REQUIRE(dialog);
    VrSetupDlg(dialog);
    CHECK(TextOf(dialog) == L"Einstellungen$$"s);
    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    CHECK(TextOf(dialog) == L"Param\u00e8tres$$"s);
    CHECK(ItemText(dialog, 12) == L"Only in German$$"s);
    CHECK(ItemText(dialog, 13) == L"Title"s);
    CHECK(ItemText(dialog, 15) == L"Nothing to translate$$"s);
    REQUIRE(VrSetCurrentLang(German, 1) == 1);
    CHECK(TextOf(dialog) == L"Einstellungen$$"s);
    CHECK(ItemText(dialog, 12) == L"Nur auf Deutsch$$"s);
    DestroyWindow(dialog);
}

TEST_CASE("child: without the option a switch leaves open windows and menus as they are" * doctest::skip())
{
    StartOnce(0);
    HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", Controls));
    REQUIRE(dialog);
    HMENU menu = Popup({{1, L"Title"}});
    VrSetupMenuForce(menu);
    REQUIRE(VrSetCurrentLang(French, 1) == 1);
    CHECK(TextOf(dialog) == L"Einstellungen"s);
    CHECK(ItemText(dialog, 11) == L"Titel"s);
    CHECK(MenuText(menu, 0) == L"Titel"s);
    DestroyWindow(dialog);
    DestroyMenu(menu);
}

TEST_CASE("MarkProcessedTexts with the option, and no option at all")
{
    vrtest::CheckScenario("child: with MarkProcessedTexts a switch marks each text once");
    vrtest::CheckScenario("child: without the option a switch leaves open windows and menus as they are");
}
