// What the library tells a developer through OutputDebugStringW, seen as a debugger sees it:
// source_host.exe runs under the debug API and every debug string it writes is gathered. Each
// start writes one line per condition, each beginning "vrRTLu: ", never the pass phrase.
#include <doctest.h>

#include <cctype>
#include <string>
#include <vector>

#include "runtime/source/host_driver.h"

using namespace vrtest;

namespace {

constexpr unsigned German = 0x0407, French = 0x040C;
const std::string Prefix = "vrRTLu: ";

// Addresses and thread numbers differ from run to run: each run of hexadecimal digits behind
// "0x", and the number behind "thread ", reads as "?".
std::string Normalised(const std::string& line)
{
    std::string out;
    for (size_t i = 0; i < line.size();) {
        const bool address = line.compare(i, 2, "0x") == 0;
        const bool thread = line.compare(i, 7, "thread ") == 0;
        if (!address && !thread) {
            out += line[i++];
            continue;
        }
        const size_t skip = address ? 2 : 7;
        out += line.substr(i, skip) + "?";
        for (i += skip; i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i])); ++i) {
        }
    }
    return out;
}

// The library's lines, each checked to be one line, its end taken off.
std::vector<std::string> LibraryLines(const HostRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& text : run.debugStrings) {
        if (text.compare(0, Prefix.size(), Prefix) != 0)
            continue;
        CAPTURE(text);
        CHECK(text.back() == '\n');
        CHECK(text.find('\n') == text.size() - 1);
        lines.push_back(Normalised(text.substr(0, text.size() - 1)));
    }
    return lines;
}

void CheckLibraryLines(const HostRun& run, const std::vector<std::string>& expected)
{
    CHECK(run.exitCode == 0);
    std::vector<std::string> lines = LibraryLines(run);
    CHECK(lines.size() == expected.size());
    for (size_t i = 0; i < lines.size() || i < expected.size(); ++i) {
        CAPTURE(i);
        CHECK((i < lines.size() ? lines[i] : "(none)") == (i < expected.size() ? expected[i] : "(none)"));
    }
}

std::string Name(unsigned language) { return LocaleText(language, LOCALE_SENGLANGUAGE); }
std::string Size(const std::wstring& path) { return std::to_string(ReadBytes(path).size()); }

const std::string NoRedirect = Prefix + "string resources: not redirected (NoStringRedirect)";
const std::string NoHookLine = Prefix + "translation hook: not installed (NoHook)";

struct Started {
    IsolatedRegistry registry{L"diagnostics"};
    ScratchDirectory directory;
    // Runs the host under a debugger with one start and nothing else.
    HostRun Run(const std::wstring& init) { return RunHostUnderDebugger({registry.IsolateCommand(), init}); }
};

} // namespace

TEST_CASE("a plain file: what was found, the languages, the start language, no redirection, no hook")
{
    Started started;
    const std::wstring file = started.directory.Write(
        L"plain.vr", {{German, u"abc", u"ABC"}, {German, u"def", u"DEF"}, {French, u"abc", u"abc fr"}});
    HostRun run = started.Run(InitCommand(file, German, L"-", NoHookNoRedirect));
    CheckLibraryLines(run, {Prefix + "message file " + Utf8(file) + ": found, " + Size(file) +
                                " bytes read, plain UTF-8 text, 3 records in 2 languages: 0407 040C",
                            Prefix + "start language: 0407 asked for (by the host); 0407 (" + Name(German) +
                                ") chosen, 2 texts",
                            NoRedirect, NoHookLine});
}

TEST_CASE("nothing to translate: a missing file, one that cannot be opened, an empty file, an empty path")
{
    Started started;
    const std::wstring missing = started.directory.PathOf(L"missing.vr");
    const std::wstring locked = started.directory.Write(L"locked.vr", {{German, u"abc", u"ABC"}});
    HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(lock != INVALID_HANDLE_VALUE);
    const std::wstring empty = started.directory.PathOf(L"empty.vr");
    REQUIRE(WriteBytes(empty, ""));
    struct Case { std::wstring file; std::string line; };
    const Case cases[] = {
        {empty, "message file " + Utf8(empty) + ": found, but it is empty: nothing is translated"},
        {missing, "message file " + Utf8(missing) + ": not found: nothing is translated"},
        {locked, "message file " + Utf8(locked) + ": found, but it cannot be opened: nothing is translated"},
        {L"", "no message file (the path is empty): nothing is translated"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        HostRun run = started.Run(InitCommand(c.file, German, L"-", NoHookNoRedirect));
        CheckLibraryLines(run, {Prefix + c.line,
                                Prefix + "start language: 0407 asked for (by the host); the message file lists no "
                                         "language: none chosen",
                                NoRedirect, NoHookLine});
    }
    CloseHandle(lock);
}

TEST_CASE("an enciphered file: the pass phrase's source is told, the phrase itself never")
{
    Started started;
    const std::wstring file = started.directory.PathOf(L"secret.vr");
    REQUIRE(WriteBytes(file, EncipheredMessageFile({{German, u"abc", u"ABC"}}, u"Geheimnis", vr::TextEncoding::Utf16LE)));
    const std::string found = Prefix + "message file " + Utf8(file) + ": found, " + Size(file) + " bytes read, ";
    const std::string noLanguage =
        Prefix + "start language: 0407 asked for (by the host); the message file lists no language: none chosen";
    struct Case { std::wstring phrase; std::vector<std::string> lines; };
    const Case cases[] = {
        {L"Geheimnis", {found + "enciphered, deciphered with the host's pass phrase into UTF-16LE text, 1 record in "
                                "1 language: 0407",
                        Prefix + "start language: 0407 asked for (by the host); 0407 (" + Name(German) +
                            ") chosen, 1 text"}},
        {L"Falsch", {found + "enciphered, deciphered with the host's pass phrase, no records: wrong pass phrase, or "
                             "not a message file",
                     noLanguage}},
        {L"-", {found + "enciphered, deciphered with the library's default pass phrase, no records: wrong pass "
                        "phrase, or not a message file",
                noLanguage}},
    };
    for (const Case& c : cases) {
        const std::string phrase = Utf8(c.phrase);
        CAPTURE(phrase);
        HostRun run = started.Run(InitCommand(file, German, L"-", NoHookNoRedirect, c.phrase, L"-"));
        std::vector<std::string> expected = c.lines;
        expected.insert(expected.end(), {NoRedirect, NoHookLine});
        CheckLibraryLines(run, expected);
        for (const std::string& text : run.debugStrings) {
            CHECK(text.find("Geheimnis") == std::string::npos);
            CHECK(text.find("Falsch") == std::string::npos);
        }
    }
}

TEST_CASE("lines that look like records but are none: how many, and the line of the first")
{
    Started started;
    const std::wstring file = started.directory.PathOf(L"spoiled.vr");
    const std::string good = "#define U0407_003352441C2 \"ABC\"\r\n";  // the key of "abc"
    REQUIRE(WriteBytes(file, "// a comment\r\n" + good + "\r\n#define U0407_003352441C2 \"ABC\" \r\n"
                                 "#define U0407_3352441C2 \"short key\"\r\n"));
    HostRun run = started.Run(InitCommand(file, German, L"-", NoHookNoRedirect));
    CheckLibraryLines(run, {Prefix + "message file " + Utf8(file) + ": found, " + Size(file) +
                                " bytes read, plain UTF-8 text, 1 record in 1 language: 0407; 2 lines that look like "
                                "records passed over, the first at line 4",
                            Prefix + "start language: 0407 asked for (by the host); 0407 (" + Name(German) +
                                ") chosen, 1 text",
                            NoRedirect, NoHookLine});
}

TEST_CASE("a plain file behind a long comment, and one that begins with a byte-order mark")
{
    Started started;
    const std::string record = "#define U0407_003352441C2 \"ABC\"\r\n";  // the key of "abc"
    struct Case { std::wstring name; std::string bytes; };
    const Case cases[] = {
        {L"long_comment.vr", "/*" + std::string(2000, '-') + "*/\r\n" + record},
        {L"byte_order_mark.vr", "\xEF\xBB\xBF" + record},
    };
    for (const Case& c : cases) {
        const std::wstring file = started.directory.PathOf(c.name);
        REQUIRE(WriteBytes(file, c.bytes));
        HostRun run = started.Run(InitCommand(file, German, L"-", NoHookNoRedirect));
        CheckLibraryLines(run, {Prefix + "message file " + Utf8(file) + ": found, " + Size(file) +
                                    " bytes read, plain UTF-8 text, 1 record in 1 language: 0407",
                                Prefix + "start language: 0407 asked for (by the host); 0407 (" + Name(German) +
                                    ") chosen, 1 text",
                                NoRedirect, NoHookLine});
    }
}

TEST_CASE("a start language the file lacks: what was asked for, from where, and what was chosen")
{
    Started started;
    const std::wstring file = started.directory.Write(L"two.vr", {{German, u"abc", u"ABC"}, {French, u"abc", u"abc fr"}});
    const std::string loaded = Prefix + "message file " + Utf8(file) + ": found, " + Size(file) +
                               " bytes read, plain UTF-8 text, 2 records in 2 languages: 0407 040C";
    HostRun run = started.Run(InitCommand(file, 0x0411, L"0407,040C", NoHookNoRedirect | IgnoreStoredLanguage));
    CheckLibraryLines(run, {loaded,
                            Prefix + "start language: 0411 asked for (by the host), which the message file lacks; "
                                     "0407 (" + Name(German) + ") chosen, 1 text",
                            NoRedirect, NoHookLine});
    started.Run(InitCommand(file, French, L"-", NoHookNoRedirect));  // stores French for the file
    const std::vector<std::string> lines = LibraryLines(started.Run(InitCommand(file, 0, L"-", NoHookNoRedirect)));
    REQUIRE(lines.size() == 4);
    CHECK(lines[1] == Prefix + "start language: 040C asked for (stored for this message file); 040C (" +
                          Name(French) + ") chosen, 1 text");
}

TEST_CASE("the redirection of string resources: the slot found or named, or why there is none")
{
    Started started;
    const std::wstring file = started.directory.Write(L"strings.vr", {{German, u"abc", u"ABC"}});
    struct Case { std::wstring redirection; std::string line; };
    const Case cases[] = {
        {L"scan", "string resources: the code scan from 0x? found the slot 0x? of LoadStringW; it now leads to the "
                  "translating loader"},
        {L"scannone", "string resources: no call to LoadStringW found in the code scan of the 4000 bytes from 0x?"},
        {L"slot", "string resources: the slot 0x? named by the host now leads to the translating loader, which calls "
                  "the loader it held, 0x?"},
        {L"badslot", "string resources: the slot 0x? named by the host is left alone: it cannot be read"},
        {L"misslot", std::string("string resources: the slot 0x? named by the host is left alone: it is not aligned "
                                 "on ") + (sizeof(void*) == 8 ? "8" : "4") + " bytes"},
        {L"-", "string resources: not redirected: no code address and no slot address given"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        HostRun run = started.Run(InitCommand(file, German, L"-", NoHook, L"-", c.redirection));
        const std::vector<std::string> lines = LibraryLines(run);
        REQUIRE(lines.size() == 4);
        CHECK(lines[2] == Prefix + c.line);
    }
}

TEST_CASE("the hook's installation")
{
    Started started;
    const std::wstring file = started.directory.Write(L"hook.vr", {{German, u"abc", u"ABC"}});
    HostRun run = started.Run(InitCommand(file, German, L"-", NoStringRedirect));
    const std::vector<std::string> lines = LibraryLines(run);
    REQUIRE(lines.size() == 4);
    CHECK(lines[3] == Prefix + "translation hook: installed for thread ?");
}

TEST_CASE("an embedded message file, and the default one when there is none")
{
    Started started;
    const std::string defaultFile = Prefix + "message file: none named, so the executable's name with .vr is looked "
                                             "for in the current directory, then beside the executable";
    const std::string defaultMissing =
        Prefix + "message file " + Utf8(ExeDirectory()) + "source_host.vr: not found: nothing is translated";
    HostRun embedded = started.Run(InitCommand(L"#1", German, L"-", NoHookNoRedirect));
    std::vector<std::string> lines = LibraryLines(embedded);
    REQUIRE(lines.size() == 5);
    CHECK(lines[0].rfind(Prefix + "message file: VERBARIUM resource 1, ", 0) == 0);
    CHECK(lines[1].find(": found, ") != std::string::npos);
    HostRun missing = started.Run(InitCommand(L"#3", German, L"-", NoHookNoRedirect));
    lines = LibraryLines(missing);
    REQUIRE(lines.size() == 6);
    CHECK(lines[0] == Prefix + "message file: no VERBARIUM resource 3 in the executable; the default file is tried");
    CHECK(lines[1] == defaultFile);
    CHECK(lines[2] == defaultMissing);
}

TEST_CASE("a switch that fails says why in one line and changes nothing")
{
    Started started;
    const std::wstring file = started.directory.Write(L"switch.vr", {{German, u"abc", u"ABC"}, {French, u"abc", u"abc fr"}});
    const std::wstring german = started.directory.Write(L"german.vr", {{German, u"abc", u"ABC"}});
    const std::wstring garbage = started.directory.PathOf(L"garbage.vr");
    REQUIRE(WriteBytes(garbage, std::string(300, '\x9C')));
    const std::string failed = Prefix + "switch to 040C failed: the message file holds no record of it; the texts "
                                        "stay those of 0407";
    for (const std::wstring& replacement : {german, garbage}) {
        CAPTURE(Utf8(replacement));
        HostRun run = RunHostUnderDebugger({started.registry.IsolateCommand(),
                                            InitCommand(file, German, L"-", NoHookNoRedirect),
                                            L"copy|" + replacement + L"|" + file, L"set|040C|1", L"cur", L"str|abc"});
        REQUIRE(run.lines.size() == 6);
        CHECK(run.lines[3] == "0");
        CHECK(run.lines[4] == "0407");
        CHECK(run.lines[5] == "ABC");
        std::vector<std::string> lines = LibraryLines(run);
        REQUIRE(lines.size() == 5);
        CHECK(lines[4] == failed);
    }
}

// A device or a pipe could make a read wait for ever: it is refused before anything is read.
TEST_CASE("a message-file path that names a device or a pipe is refused before it is read")
{
    Started started;
    const std::wstring pipeName = L"\\\\.\\pipe\\" + Unique(L"vrpipe");
    HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096,
                                   0, nullptr);
    REQUIRE(pipe != INVALID_HANDLE_VALUE);
    for (const std::wstring& device : {std::wstring(L"COM1.vr"), std::wstring(L"NUL"), pipeName}) {
        CAPTURE(Utf8(device));
        HostRun run = started.Run(InitCommand(device, German, L"-", NoHookNoRedirect));
        std::vector<std::string> lines = LibraryLines(run);
        CHECK(run.exitCode == 0);
        REQUIRE(lines.size() == 4);
        CHECK(lines[0] == Prefix + "message file " + Utf8(device) +
                              ": a device or a pipe, not a file: refused before it is read: nothing is translated");
    }
    CloseHandle(pipe);
}
