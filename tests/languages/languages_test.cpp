// The language list, language names and selection, seen from real host processes. Every
// scenario has a registry of its own, so no stored language carries over between scenarios.
#include <doctest.h>

#include <algorithm>
#include <set>

#include "runtime/source/host_driver.h"

using namespace vrtest;

namespace {


// A message file with one record of "abc" per language.
std::wstring WriteLanguages(const ScratchDirectory& scratch, const std::wstring& name,
                            const std::vector<unsigned>& languages)
{
    std::vector<vr::MessageRecord> records;
    for (unsigned language : languages)
        records.push_back({static_cast<vr::LanguageId>(language), u"abc", AsText(Wide("abc in " + Hex4(language)))});
    return scratch.Write(name, records);
}

// Runs the commands after isolating the registry and initialising with the file; the lines
// returned are those of the commands alone.
std::vector<std::string> RunAfterInit(const wchar_t* tag, const std::wstring& file, unsigned start,
                                      const std::wstring& filter, const std::vector<std::wstring>& commands)
{
    IsolatedRegistry registry(tag);
    std::vector<std::wstring> all{registry.IsolateCommand(), InitCommand(file, start, filter, NoHookNoRedirect)};
    all.insert(all.end(), commands.begin(), commands.end());
    HostRun run = RunHost(all);
    CHECK(run.exitCode == 0);
    REQUIRE(run.lines.size() == all.size());
    CHECK(run.lines[0] == "isolated");
    return std::vector<std::string>(run.lines.begin() + 2, run.lines.end());
}

// Runs the commands as RunAfterInit does and checks each one's line against `expected`.
void CheckAfterInit(const wchar_t* tag, const std::wstring& file, unsigned start, const std::wstring& filter,
                    const std::vector<std::wstring>& commands, const std::string& expected)
{
    CheckLines(commands, RunAfterInit(tag, file, start, filter, commands), expected);
}

std::vector<unsigned> ParseList(const std::string& line)
{
    std::vector<unsigned> languages;
    for (size_t start = 0; start < line.size(); start += 5)
        languages.push_back(std::stoul(line.substr(start, 4), nullptr, 16));
    return languages;
}

std::wstring CommaList(const std::vector<unsigned>& languages)
{
    std::wstring list;
    for (unsigned language : languages)
        list += (list.empty() ? L"" : L",") + Wide(Hex4(language));
    return list;
}

std::string EnglishName(unsigned language) { return LocaleText(language, LOCALE_SENGLANGUAGE); }

} // namespace

TEST_CASE("a filter lists the file's languages in its own order; the others stay selectable")
{
    ScratchDirectory scratch;
    std::wstring file = WriteLanguages(scratch, L"filtered.vr", {0x0409, 0x040C, 0x0407});
    CheckAfterInit(
        L"filter", file, 0x0407, L"0407,0409",
        {L"count", L"list", L"cur", L"avail|040C", L"avail|0416", L"avail|0", L"avail|1040C", L"set|040C|1",
         L"cur", L"lang|-1", L"str|abc", L"list"},
        "2\n0407,0409\n0407\n1\n0\n0\n1\n1\n040C\n040C\nabc in 040C\n0407,0409\n");
}

TEST_CASE("without a filter English variants come first, then the others by English name")
{
    ScratchDirectory scratch;
    std::wstring example = WriteLanguages(scratch, L"example.vr", {0x0809, 0x040C, 0x0407});
    CheckAfterInit(L"english", example, 0x0407, L"-", {L"list"}, "0809,040C,0407\n");

    std::vector<unsigned> languages{0x0407, 0x040C, 0x0809, 0x0419, 0x0411, 0x0409, 0x0416, 0x0410, 0x0C09};
    std::wstring file = WriteLanguages(scratch, L"many.vr", languages);
    std::vector<std::string> lines = RunAfterInit(L"english", file, 0x0407, L"-", {L"count", L"list"});
    CHECK(lines[0] == std::to_string(languages.size()));
    std::vector<unsigned> list = ParseList(lines[1]);
    CHECK(std::set<unsigned>(list.begin(), list.end()) == std::set<unsigned>(languages.begin(), languages.end()));
    REQUIRE(list.size() == languages.size());
    for (size_t i = 0; i < 3; ++i) {
        CAPTURE(Hex4(list[i]));
        CHECK((list[i] & 0xFF) == 0x09);
    }
    for (size_t i = 4; i < list.size(); ++i) {
        INFO(Hex4(list[i - 1]) << " " << EnglishName(list[i - 1]) << " before " << Hex4(list[i]) << " "
                               << EnglishName(list[i]));
        CHECK(EnglishName(list[i - 1]) <= EnglishName(list[i]));
    }
}

TEST_CASE("filters at their limits")
{
    ScratchDirectory scratch;
    std::wstring file = WriteLanguages(scratch, L"limits.vr", {0x0409, 0x0407});
    std::vector<unsigned> hundred;
    for (unsigned i = 0; i < 100; ++i)
        hundred.push_back(0x1000 + i);
    hundred[0] = 0x0409;
    hundred[99] = 0x0407;
    std::vector<unsigned> longer(hundred);
    longer[99] = 0x1099;
    for (unsigned i = 100; i < 120; ++i)
        longer.push_back(i == 110 ? 0x0407 : 0x1000 + i);

    struct Case {
        const char* what;
        std::wstring filter;
        std::string expected;
    } cases[] = {
        {"first entry 0: active, lists nothing", L"0", "0\n\n"},
        {"100 entries, the 100th holds position 100", CommaList(hundred), "2\n0409,0407\n"},
        {"120 entries, only the first 100 count", CommaList(longer), "1\n0409\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CheckAfterInit(L"limits", file, 0x0409, c.filter, {L"count", L"list"}, c.expected);
    }
}

TEST_CASE("an empty list: languages of the file are still selectable by identifier, nothing falls back")
{
    ScratchDirectory scratch;
    std::wstring file = WriteLanguages(scratch, L"empty-list.vr", {0x0409, 0x0407});
    CheckAfterInit(
        L"emptylist", file, 0x0407, L"0",
        {L"cur", L"set|0411|0", L"cur", L"sel|0", L"sel|-1", L"set|0409|1", L"cur", L"str|abc"},
        "0407\n0\n0407\n0\n0\n1\n0409\nabc in 0409\n");
}

TEST_CASE("more than 100 languages without a filter: 100 are listed, all are available")
{
    ScratchDirectory scratch;
    std::vector<unsigned> languages;
    for (unsigned i = 1; i <= 110; ++i)
        languages.push_back(0x0400 + i);
    std::wstring file = WriteLanguages(scratch, L"many.vr", languages);
    const std::vector<std::wstring> commands{L"count", L"list", L"lang|100", L"lang|1000", L"avail|0401", L"avail|046E"};
    std::vector<std::string> lines = RunAfterInit(L"hundred", file, 0x0407, L"-", commands);
    REQUIRE(lines.size() == 6);
    CHECK(lines[0] == "100");
    std::vector<unsigned> list = ParseList(lines[1]);
    CHECK(list.size() == 100);
    CHECK(std::set<unsigned>(list.begin(), list.end()).size() == 100);
    for (unsigned language : list)
        CHECK(std::find(languages.begin(), languages.end(), language) != languages.end());
    CheckLines({commands.begin() + 2, commands.end()}, {lines.begin() + 2, lines.end()}, "0000\n0000\n1\n1\n");
}

TEST_CASE("strict selection refuses a language the file lacks; otherwise the first listed one is taken")
{
    ScratchDirectory scratch;
    std::wstring file = WriteLanguages(scratch, L"select.vr", {0x0409, 0x0407});
    CheckAfterInit(
        L"select", file, 0x0411, L"-",
        {L"cur", L"set|0407|0", L"set|0411|1", L"cur", L"set|0411|0", L"cur", L"sel|1", L"cur", L"sel|2", L"cur",
         L"sel|-1", L"cur", L"lang|2", L"lang|-5", L"set|10407|1", L"cur"},
        "0409\n1\n0\n0407\n1\n0409\n1\n0407\n0\n0407\n1\n0407\n0000\n0407\n1\n0407\n");
}

TEST_CASE("before VrInit nothing can be selected and no language has a name")
{
    const std::vector<std::wstring> commands{L"set|0409|0", L"sel|0",   L"sel|-1",  L"cur",
                                             L"count",      L"lang|-1", L"name|-1", L"abbr|-1",
                                             L"namenull|0|-1", L"abbrnull|0|-1"};
    HostRun run = RunHost(commands);
    CHECK(run.exitCode == 0);
    CheckLines(commands, run.lines, "0\n0\n0\n0000\n0\n0000\n"
                                    "other Unknown language, buffer Unknown language\nbuffer ???\n"
                                    "same Unknown language\nsame ???\n");
}

TEST_CASE("language names are the platform's English and abbreviated names")
{
    ScratchDirectory scratch;
    const unsigned noLocale = 0x04FF;  // no locale data for this one
    std::wstring file = WriteLanguages(scratch, L"names.vr", {0x0409, 0x0407, 0x040C, noLocale});
    const std::vector<std::wstring> commands{
        L"name|0", L"name|1", L"name|2", L"name|3", L"name|4", L"name|-1", L"abbr|0", L"abbr|2", L"abbr|3", L"abbr|4",
        L"namenull|0|1", L"abbrnull|0|1", L"namenull|3|4"};
    REQUIRE(EnglishName(noLocale).empty());
    std::string expected = "buffer " + EnglishName(0x0407) + "\nbuffer " + EnglishName(0x0409) + "\nbuffer " +
                           EnglishName(0x040C) + "\nother Unknown language, buffer Unknown language" +
                           "\nother Unknown language, buffer Unknown language\nbuffer " +
                           EnglishName(0x040C) + "\nbuffer " + LocaleText(0x0407, LOCALE_SABBREVLANGNAME) +
                           "\nbuffer " + LocaleText(0x040C, LOCALE_SABBREVLANGNAME) + "\nbuffer ???\nbuffer ???\n" +
                           "same " + EnglishName(0x0409) + "\nsame " + LocaleText(0x0409, LOCALE_SABBREVLANGNAME) +
                           "\nsame Unknown language\n";
    CheckAfterInit(L"names", file, 0x040C, L"0407,0409,040C,04FF", commands, expected);
    CHECK_FALSE(EnglishName(0x0407).empty());
}

TEST_CASE("the three pseudo-locales have the library's names where the platform has none, and sort by them")
{
    ScratchDirectory scratch;
    std::wstring file = WriteLanguages(scratch, L"pseudo.vr", {0x09FF, 0x0501, 0x0407, 0x05FE});
    struct Case {
        unsigned language;
        std::string name;
    };
    const Case cases[] = {{0x0501, "Pseudo (accented)"}, {0x09FF, "Pseudo (mirrored)"}, {0x05FE, "Pseudo (East Asian)"}};
    std::vector<std::wstring> commands;
    std::string expected;
    for (const Case& c : cases) {
        commands.push_back(L"set|" + Wide(Hex4(c.language)) + L"|1");
        commands.push_back(L"name|-1");
        std::string name = EnglishName(c.language).empty() ? c.name : EnglishName(c.language);
        expected += "1\nbuffer " + name + "\n";
    }
    commands.push_back(L"list");
    // Under Wine 8, which names none of them: German, then the three by name ('E' before 'a').
    expected += EnglishName(0x0501).empty() ? "0407,05FE,0501,09FF\n" : "";
    if (!EnglishName(0x0501).empty())
        commands.pop_back();
    CheckAfterInit(L"pseudo", file, 0x0407, L"-", commands, expected);
}

// A language's texts, once read, are kept until the unload: switching back to it reads nothing,
// and its list is the one read with it. A language not read yet is read from the file as it is
// now, even when the list of the last read lacks it.
TEST_CASE("a switch reads the message file for a language not read before, and only then")
{
    ScratchDirectory scratch;
    std::wstring file = scratch.Write(L"reload.vr", {{0x0409, u"abc", u"first"}, {0x0407, u"abc", u"erste"}});
    std::wstring changed = scratch.Write(L"changed.vr", {{0x0409, u"abc", u"second"}, {0x0407, u"abc", u"zweite"},
                                                         {0x040C, u"abc", u"deuxieme"}});
    CheckAfterInit(
        L"reload", file, 0x0409, L"-",
        {L"str|abc", L"count", L"copy|" + changed + L"|" + file, L"str|abc", L"set|0409|1", L"str|abc", L"count",
         L"set|040C|1", L"str|abc", L"sel|2", L"str|abc"},
        "first\n2\ncopied\nfirst\n1\nfirst\n2\n1\ndeuxieme\n1\nzweite\n");
}

TEST_CASE("a switch sets the C run-time locale to the language's ANSI code page")
{
    ScratchDirectory scratch;
    const unsigned withoutCodePage = 0x0439;  // Hindi: Unicode only
    std::wstring file = WriteLanguages(scratch, L"locale.vr", {0x0407, 0x0419, withoutCodePage});
    std::string german = LocaleText(0x0407, LOCALE_IDEFAULTANSICODEPAGE);
    std::string russian = LocaleText(0x0419, LOCALE_IDEFAULTANSICODEPAGE);
    REQUIRE(german != russian);
    std::vector<std::string> lines = RunAfterInit(
        L"locale", file, 0x0407, L"-",
        {L"locale", L"set|0419|1", L"locale", L"set|0439|1", L"cur", L"locale", L"str|abc"});
    REQUIRE(lines.size() == 7);
    auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    INFO("locales: " << lines[0] << ", " << lines[2] << ", " << lines[5]);
    CHECK(endsWith(lines[0], "." + german));
    CHECK(endsWith(lines[2], "." + russian));
    CHECK(lines[4] == "0439");
    if (std::atoi(LocaleText(withoutCodePage, LOCALE_IDEFAULTANSICODEPAGE).c_str()) == 0)
        CHECK(lines[5] == lines[2]);
    else
        MESSAGE("the platform gives 0439 an ANSI code page here; the unchanged-locale case is not seen");
    CHECK(lines[6] == "abc in 0439");
}

// Without a filter the list holds 100 of a file's 130 languages; the current one, the stored one
// and the user's default are always among them.
TEST_CASE("with more languages than the list holds, the current, stored and default languages are listed")
{
    ScratchDirectory scratch;
    const unsigned user = GetUserDefaultLCID() & 0xFFFF;
    std::vector<unsigned> languages{user};
    for (unsigned i = 1; languages.size() < 130; ++i)
        if (0x0400 + i != user)
            languages.push_back(0x0400 + i);
    std::wstring file = WriteLanguages(scratch, L"many.vr", languages);
    std::vector<unsigned> listed = ParseList(RunAfterInit(L"many", file, user, L"-", {L"list"})[0]);
    REQUIRE(listed.size() == 100);
    std::vector<unsigned> unlisted;
    for (unsigned language : languages)
        if (std::find(listed.begin(), listed.end(), language) == listed.end())
            unlisted.push_back(language);
    REQUIRE(unlisted.size() == 30);
    const unsigned started = unlisted[0], stored = unlisted[1], switched = unlisted[2];
    IsolatedRegistry registry(L"many");
    SetValue(registry.StoredLanguageKey(), file, REG_DWORD, DwordBytes(stored));
    const std::vector<std::wstring> commands{registry.IsolateCommand(), InitCommand(file, started, L"-", NoHookNoRedirect),
                                             L"list", L"set|" + Wide(Hex4(switched)) + L"|1", L"list"};
    HostRun run = RunHost(commands);
    REQUIRE(run.lines.size() == commands.size());
    CHECK(run.lines[3] == "1");
    struct Case { size_t line; unsigned language; } cases[] = {
        {2, started}, {2, stored}, {2, user}, {4, switched}, {4, user}, {4, started}};  // started: stored by now
    for (const Case& c : cases) {
        CAPTURE(c.line);
        CAPTURE(Hex4(c.language));
        std::vector<unsigned> list = ParseList(run.lines[c.line]);
        CHECK(list.size() == 100);
        CHECK(std::find(list.begin(), list.end(), c.language) != list.end());
    }
}
