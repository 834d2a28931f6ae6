// MarkProcessedTexts: every window text the library sets ends in "$$"; menus never do. This
// program also holds the long translation of "&Language", which the menu rule cuts.
#include <doctest.h>
#include <windows.h>

#include <string>

#include "ui_resources.h"
#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

const std::wstring Long1200 = std::wstring(600, L'a') + std::wstring(600, L'b');
const std::wstring Exactly997(997, L'c');
const std::wstring LanguageAnswer = std::wstring(117, L's') + L"TAIL";

const std::vector<Translation> Translations = {
    {L"Settings", L"Einstellungen"},
    {L"Title", L"Titel"},
    {L"Options", L"Optionen"},
    {L"Empty translation", L""},
    {L"Line with (C) inside", L"Zeile"},
    {L"Long one", Long1200},
    {L"Just fits", Exactly997},
    {L"&File", L"&Datei"},
    {L"&Language", LanguageAnswer},
};

struct Library {
    Library() { StartLibrary(Translations, MarkProcessedTexts); }
};
const Library library;

const std::vector<ControlTemplate> Controls = {
    {L"", 0x0082, L"Title", 11, SS_LEFT},
    {L"", 0x0082, L"Nothing to translate", 12, SS_LEFT},
    {L"", 0x0082, L"Empty translation", 13, SS_LEFT},
    {L"", 0x0082, L"`Options", 14, SS_LEFT},
    {L"", 0x0082, L"Line with (C) inside", 15, SS_LEFT},
    {L"", 0x0082, L"Long one", 16, SS_LEFT},
    {L"", 0x0082, L"Just fits", 17, SS_LEFT},
    {L"", 0x0082, L"", 18, SS_LEFT},
};

} // namespace

TEST_CASE("texts that pass the rule end in $$; marked, copyright and empty ones do not")
{
    HWND dialog = CreateDialogFrom(DialogTemplate(L"Settings", Controls));
    REQUIRE(dialog);
    CHECK(TextOf(dialog) == L"Einstellungen$$");
    const std::pair<int, std::wstring> expected[] = {
        {11, L"Titel$$"},
        {12, L"Nothing to translate$$"},
        {13, L"Empty translation"},
        {14, L"Options"},
        {15, L"Line with (C) inside"},
        {16, Long1200.substr(0, 997) + L"$$"},
        {17, Exactly997 + L"$$"},
        {18, L""},
    };
    for (const auto& item : expected) {
        CAPTURE(item.first);
        CHECK(ItemText(dialog, item.first) == item.second);
    }

    SUBCASE("each run appends the mark again")
    {
        VrSetupDlg(dialog);
        CHECK(ItemText(dialog, 12) == L"Nothing to translate$$$$");
        CHECK(ItemText(dialog, 11) == L"Titel$$$$");
        CHECK(ItemText(dialog, 14) == L"Optionen$$");
        CHECK(ItemText(dialog, 13) == L"Empty translation");
    }
    DestroyWindow(dialog);
}

TEST_CASE("menu items get no mark; a long translation of &Language is cut to 117 characters")
{
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"&File");
    AppendMenuW(menu, MF_STRING, 2, L"&Language");
    CHECK(VrSetupMenuForce(menu) == 1);
    CHECK(MenuText(menu, 0) == L"&Datei");
    CHECK(MenuText(menu, 1) == std::wstring(117, L's') + L"/&Language");
    CHECK(MenuText(menu, 1).size() == 127);
    DestroyMenu(menu);
}
