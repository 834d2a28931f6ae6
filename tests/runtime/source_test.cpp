// Where the message file comes from and the language stored for it, seen from real host
// processes: source_host.exe carries VERBARIUM resource 1 (a message file with 0409 and 0407)
// and resource 2 (no bytes); it has no resource 3.
#include <doctest.h>

#include <set>

#include "runtime/source/host_driver.h"

using namespace vrtest;

namespace {

const wchar_t EmbeddedValueName[] = L"source_host.res";

std::set<std::string> TempNames(const std::string& line)
{
    std::set<std::string> names;
    std::string list = line.substr(line.find(' ') + 1);
    for (size_t start = 0, comma; start < list.size(); start = comma + 1) {
        comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        names.insert(list.substr(start, comma - start));
    }
    return names;
}

std::set<std::string> Added(const std::set<std::string>& before, const std::set<std::string>& after)
{
    std::set<std::string> added;
    for (const std::string& name : after)
        if (!before.count(name))
            added.insert(name);
    return added;
}

} // namespace

TEST_CASE("an embedded message file is read from the resource: no temporary file is written")
{
    IsolatedRegistry registry(L"embedded");
    ScratchDirectory temp;
    HostRun run = RunHost({registry.IsolateCommand(), L"temps", InitCommand(L"#1", 0x0407, L"-", NoHookNoRedirect),
                           L"cur", L"str|abc", L"set|0409|1", L"str|abc", L"set|0407|1", L"temps", L"unload", L"temps"},
                          temp.AsTempDirectory());
    CHECK(run.exitCode == 0);
    REQUIRE(run.lines.size() == 11);
    CHECK(run.lines[0] == "isolated");
    CHECK(run.lines[3] == "0407");
    CHECK(run.lines[4] == "uvw eingebettet");
    CHECK(run.lines[6] == "xyz embedded");  // read from the resource at the switch
    CHECK(TempNames(run.lines[1]).empty());
    CHECK(Added(TempNames(run.lines[1]), TempNames(run.lines[8])).empty());
    CHECK(Added(TempNames(run.lines[1]), TempNames(run.lines[10])).empty());

    std::optional<RegistryValue> stored = GetValue(registry.StoredLanguageKey(), EmbeddedValueName);
    REQUIRE(stored.has_value());
    CHECK(stored->type == REG_DWORD);
    CHECK(stored->bytes == DwordBytes(0x0407));
}

TEST_CASE("an embedded message file that cannot be had leaves no file behind")
{
    const wchar_t* resources[] = {L"#2", L"#3"};  // no bytes; no such resource
    for (const wchar_t* resource : resources) {
        CAPTURE(Utf8(resource));
        IsolatedRegistry registry(L"noresource");
        ScratchDirectory temp;
        REQUIRE_FALSE(Exists(L"source_host.vr"));
        HostRun run = RunHost({registry.IsolateCommand(), L"temps", InitCommand(resource, 0x0407, L"-", NoHookNoRedirect),
                               L"count", L"cur", L"temps", L"unload", L"temps"},
                              temp.AsTempDirectory());
        CHECK(run.exitCode == 0);
        REQUIRE(run.lines.size() == 8);
        CHECK(run.lines[3] == "0");
        CHECK(run.lines[4] == "0000");
        CHECK(Added(TempNames(run.lines[1]), TempNames(run.lines[5])).empty());
        CHECK(Added(TempNames(run.lines[1]), TempNames(run.lines[7])).empty());
        CHECK_FALSE(KeyExists(registry.StoredLanguageKey()));  // a read creates nothing
    }
}

TEST_CASE("a resource of no bytes falls back to the default message file, filed under its relative name")
{
    IsolatedRegistry registry(L"default");
    ScratchDirectory scratch;
    std::wstring defaultFile = L"source_host.vr";  // in the current directory, where the host runs
    REQUIRE_FALSE(Exists(defaultFile));
    std::wstring written = scratch.Write(L"default.vr", {{0x0407, u"abc", u"aus der Standarddatei"}});
    REQUIRE(CopyFileW(written.c_str(), defaultFile.c_str(), TRUE));
    const std::vector<std::wstring> commands{registry.IsolateCommand(), InitCommand(L"#2", 0, L"-", NoHookNoRedirect),
                                             L"cur", L"str|abc"};
    HostRun run = RunHost(commands);
    DeleteFileW(defaultFile.c_str());
    CHECK(run.exitCode == 0);
    CheckLines(commands, run.lines, "isolated\n1\n0407\naus der Standarddatei\n");
    std::optional<RegistryValue> stored = GetValue(registry.StoredLanguageKey(), defaultFile);
    REQUIRE(stored.has_value());
    CHECK(stored->bytes == DwordBytes(0x0407));
}

TEST_CASE("the stored language is read byte for byte from any value of up to 4 bytes")
{
    ScratchDirectory scratch;
    std::wstring file = scratch.Write(L"stored.vr", {{0x0409, u"abc", u"xyz"}, {0x0407, u"abc", u"uvw"},
                                                     {0x040C, u"abc", u"rst"}});
    unsigned user = GetUserDefaultLCID() & 0xFFFF;
    bool userInFile = user == 0x0409 || user == 0x0407 || user == 0x040C;
    std::string noneStored = Hex4(userInFile ? user : 0x0409);  // else the first listed: English
    struct Case {
        DWORD type;
        std::vector<BYTE> bytes;
        unsigned options;
        std::string expected;
    } cases[] = {
        {REG_BINARY, {0x09, 0x04}, NoHookNoRedirect, "0409"},
        {REG_BINARY, {0x0C, 0x04}, NoHookNoRedirect, "040C"},
        {REG_SZ, {0x0C, 0x04}, NoHookNoRedirect, "040C"},
        {REG_DWORD, DwordBytes(0x0407), NoHookNoRedirect, "0407"},
        {REG_BINARY, {0x07, 0x04, 0x00}, NoHookNoRedirect, "0407"},
        {REG_DWORD, DwordBytes(0x0001040C), NoHookNoRedirect, "040C"},     // only the low 16 bits count
        {REG_QWORD, {0x07, 0x04, 0, 0, 0, 0, 0, 0}, NoHookNoRedirect, noneStored},  // too long: default
        {REG_DWORD, DwordBytes(0xFFFF), NoHookNoRedirect, noneStored},     // the mark for none
        {REG_BINARY, {}, NoHookNoRedirect, noneStored},                    // empty: none stored
        {REG_DWORD, DwordBytes(0), NoHookNoRedirect, noneStored},          // 0: none stored
        {REG_DWORD, DwordBytes(0x040C), NoHookNoRedirect | IgnoreStoredLanguage, noneStored},
    };
    for (const Case& c : cases) {
        CAPTURE(c.type);
        CAPTURE(c.bytes.size());
        CAPTURE(c.options);
        IsolatedRegistry registry(L"read");
        SetValue(registry.StoredLanguageKey(), file, c.type, c.bytes);
        const std::vector<std::wstring> commands{registry.IsolateCommand(), InitCommand(file, 0, L"-", c.options), L"cur"};
        HostRun run = RunHost(commands);
        CHECK(run.exitCode == 0);
        CheckLines(commands, run.lines, "isolated\n1\n" + c.expected + "\n");
    }
}

// VRRTLU_LANGUAGE: a way out of a stored language that does not serve. It comes before the stored
// language and the user's default; the host's own start language still comes first.
TEST_CASE("VRRTLU_LANGUAGE names the start language by identifier or PO language name; 0 starts untranslated")
{
    ScratchDirectory scratch;
    std::wstring file = scratch.Write(L"variable.vr", {{0x0409, u"abc", u"xyz"}, {0x0407, u"abc", u"uvw"},
                                                       {0x040C, u"abc", u"rst"}, {0x0C07, u"abc", u"opq"},
                                                       {0x0416, u"abc", u"lmn"}, {0x241A, u"abc", u"ijk"}});
    struct Case {
        std::wstring value;
        unsigned start;
        std::string expected;  // the current language and the text of "abc"
    } cases[] = {
        {L"040C", 0, "040C\nrst"},      {L"0x0407", 0, "0407\nuvw"},  {L"fr", 0, "040C\nrst"},
        {L"de_AT", 0, "0C07\nopq"},     {L"pt_BR", 0, "0416\nlmn"},   {L"sr@latin", 0, "241A\nijk"},
        {L"0", 0, "0000\nabc"},         {L"zz_QQ", 0, "0416\nlmn"},   {L"040C", 0x0407, "0407\nuvw"},
    };
    for (const Case& c : cases) {
        CAPTURE(Utf8(c.value));
        IsolatedRegistry registry(L"variable");
        SetValue(registry.StoredLanguageKey(), file, REG_DWORD, DwordBytes(0x0416));  // stored: pt_BR
        const std::vector<std::wstring> commands{registry.IsolateCommand(),
                                                 InitCommand(file, c.start, L"-", NoHookNoRedirect), L"cur", L"str|abc"};
        HostRun run = RunHost(commands, {L"VRRTLU_LANGUAGE=" + c.value});
        CHECK(run.exitCode == 0);
        CheckLines(commands, run.lines, "isolated\n1\n" + c.expected + "\n");
    }
}

TEST_CASE("every selection stores the language under the message file's path exactly as passed")
{
    IsolatedRegistry registry(L"write");
    ScratchDirectory scratch;
    scratch.Write(L"Write.vr", {{0x0409, u"abc", u"xyz"}, {0x0407, u"abc", u"uvw"}});
    // Another form of the same path: it is not normalised.
    std::wstring passed = scratch.path + L".\\Write.vr";
    std::vector<std::wstring> commands{registry.IsolateCommand(), InitCommand(passed, 0x0407, L"-", NoHookNoRedirect),
                                       L"set|0409|1", L"cur"};
    HostRun run = RunHost(commands);
    CheckLines(commands, run.lines, "isolated\n1\n1\n0409\n");
    std::optional<RegistryValue> stored = GetValue(registry.StoredLanguageKey(), passed);
    REQUIRE(stored.has_value());
    CHECK(stored->type == REG_DWORD);
    CHECK(stored->bytes == DwordBytes(0x0409));
    CHECK_FALSE(GetValue(registry.StoredLanguageKey(), scratch.path + L"Write.vr").has_value());

    // The next start finds it.
    commands = {registry.IsolateCommand(), InitCommand(passed, 0, L"-", NoHookNoRedirect), L"cur"};
    run = RunHost(commands);
    CheckLines(commands, run.lines, "isolated\n1\n0409\n");
}

TEST_CASE("the stored language lives under HKEY_CURRENT_USER\\Software\\VERBARIUM")
{
    ScratchDirectory scratch;
    std::wstring file = scratch.Write(L"real.vr", {{0x0407, u"abc", u"uvw"}});
    const std::vector<std::wstring> commands{InitCommand(file, 0x0407, L"-", NoHookNoRedirect), L"cur"};
    HostRun run = RunHost(commands);
    CheckLines(commands, run.lines, "1\n0407\n");
    std::optional<RegistryValue> stored = GetValue(L"Software\\VERBARIUM", file);
    DeleteValue(L"Software\\VERBARIUM", file);
    REQUIRE(stored.has_value());
    CHECK(stored->type == REG_DWORD);
    CHECK(stored->bytes == DwordBytes(0x0407));
}
