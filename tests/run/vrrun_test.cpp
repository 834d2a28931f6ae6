// vrrun from the outside: it starts run_target.exe, a program that does not import the library,
// and the tests read what the program printed and vrrun's exit status. Each check prints what it
// got and what it expected.
#include <doctest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "catalogue/pseudo.h"
#include "support/host_support.h"

using namespace vrtest;

namespace {

constexpr unsigned German = 0x0407;

std::wstring Vrrun() { return ExeDirectory() + L"vrrun.exe"; }
std::wstring Target() { return ExeDirectory() + L"run_target.exe"; }

ChildRun RunVrrun(const std::wstring& arguments) { return RunChild(Quoted(Vrrun()) + L" " + arguments); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A message file translating the target's first dialog into German.
struct GermanFile {
    ScratchDirectory directory;
    std::wstring path = directory.Write(L"target.vr", {{German, u"Start caption", u"Starttitel"},
                                                        {German, u"Start label", u"Startbeschriftung"}});
    ~GermanFile() { ForgetStoredLanguage(path); }
};

bool RunsByName(const std::wstring& exeName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{sizeof entry};
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        found = _wcsicmp(entry.szExeFile, exeName.c_str()) == 0;
    CloseHandle(snapshot);
    return found;
}

} // namespace

TEST_CASE("the program gets the rest of vrrun's command line as it was written")
{
    // The arguments after the program's name, exactly as typed, and what the program parses.
    struct Case {
        std::wstring written;
        std::vector<std::string> parsed;
    };
    const Case cases[] = {
        {L"plain", {"plain"}},
        {L"\"with blanks\"   two", {"with blanks", "two"}},
        {L"a\\\"b \"c\\\\\" \"\"", {"a\"b", "c\\", ""}},
        {L"\"in \"\"quotes\"\"\" end\\\\", {"in \"quotes\"", "end\\\\"}},
        {L"--verbose -x --", {"--verbose", "-x", "--"}},
    };
    for (const Case& c : cases) {
        const std::wstring tail = L"args " + c.written;
        const ChildRun run = RunVrrun(L"--no-follow -- " + Quoted(Target()) + L" " + tail);
        INFO("output:\n" << run.output);
        CHECK(run.exitCode == 0);
        CHECK(Contains(run.output, "command line: " + Utf8(Quoted(Target()) + L" " + tail) + "\n"));
        std::string expected = "argument: [args]\n";
        for (const std::string& argument : c.parsed)
            expected += "argument: [" + argument + "]\n";
        CHECK(Contains(run.output, expected));
    }
}

TEST_CASE("vrrun ends with the program's exit code, also of a program that ends at once")
{
    for (DWORD code : {0ul, 1ul, 7ul, 255ul, 259ul, 0xC0000005ul}) {
        const ChildRun run = RunVrrun(Quoted(Target()) + L" exit " + std::to_wstring(code));
        INFO("output:\n" << run.output);
        CHECK(run.exitCode == code);
    }
}

TEST_CASE("the library runs before the program's entry point: the first dialog comes up translated")
{
    GermanFile file;
    const ChildRun run = RunVrrun(L"--messages " + Quoted(file.path) + L" --lang 0407 " + Quoted(Target()) + L" dialog");
    INFO("output:\n" << run.output);
    CHECK(run.exitCode == 0);
    CHECK(Contains(run.output, "library at start: yes"));
    CHECK(Contains(run.output, "caption: Starttitel"));
    CHECK(Contains(run.output, "label: Startbeschriftung"));

    const ChildRun direct = RunChild(Quoted(Target()) + L" dialog");
    INFO("started directly:\n" << direct.output);
    CHECK(Contains(direct.output, "library at start: no"));
    CHECK(Contains(direct.output, "caption: Start caption"));
}

TEST_CASE("the whole program: its strings whoever loads them, its menu bar, its later threads")
{
    ScratchDirectory directory;
    const std::wstring file = directory.Write(L"whole.vr", {{German, u"Own string", u"Eigener Text"},
                                                             {German, u"Page title", u"Seitentitel"},
                                                             {German, u"&Own menu", u"&Eigenes Menü"},
                                                             {German, u"Start caption", u"Starttitel"},
                                                             {German, u"Set from code", u"Aus dem Code"},
                                                             {German, u"Error", u"Fehler"}});
    const ChildRun run = RunVrrun(L"--messages " + Quoted(file) + L" --lang 0407 " + Quoted(Target()) + L" whole");
    const ChildRun direct = RunChild(Quoted(Target()) + L" whole");
    ForgetStoredLanguage(file);
    INFO("through vrrun:\n" << run.output << "started directly:\n" << direct.output);
    CHECK(run.exitCode == 0);
    // What each shows: through vrrun, then when started directly.
    const std::pair<std::string, std::string> lines[] = {
        {"own string: Eigener Text\n", "own string: Own string\n"},
        {"pointed string: Eigener Text\n", "pointed string: Own string\n"},
        {"plugin string: Eigener Text\n", "plugin string: Own string\n"},
        {"page title: Seitentitel\n", "page title: Page title\n"},
        {"page title set again: Seitentitel\n", "page title set again: Page title\n"},
        {"code text: Aus dem Code\n", "code text: Set from code\n"},
        {"code text set again: Aus dem Code\n", "code text set again: Set from code\n"},
        {"menu bar: &Eigenes Menü\n", "menu bar: &Own menu\n"},
        {"later thread's dialog: Starttitel\n", "later thread's dialog: Start caption\n"},
    };
    for (const auto& [translated, original] : lines) {
        CHECK(Contains(run.output, translated));
        CHECK(Contains(direct.output, original));
    }
    // user32's own string stays what user32 gives.
    const size_t at = direct.output.find("system string: ");
    REQUIRE(at != std::string::npos);
    CHECK(Contains(run.output, direct.output.substr(at, direct.output.find('\n', at) + 1 - at)));
    CHECK_FALSE(Contains(run.output, "Fehler"));
}

TEST_CASE("a Language submenu in the system menu: the file's languages, the current checked; a choice switches")
{
    constexpr unsigned French = 0x040C;
    ScratchDirectory directory;
    const std::wstring file = directory.Write(
        L"languages.vr", {{German, u"Language", u"Sprache"},     {German, u"German", u"Deutsch"},
                          {German, u"French", u"Französisch"},   {German, u"Start caption", u"Starttitel"},
                          {French, u"Language", u"Langue"},      {French, u"German", u"Allemand"},
                          {French, u"French", u"Français"},      {French, u"Start caption", u"Titre de départ"}});
    // The window on the program's main thread, and on a thread it starts later.
    for (const wchar_t* mode : {L" sysmenu", L" sysmenu-thread"}) {
        const ChildRun run = RunVrrun(L"--messages " + Quoted(file) + L" --lang 0407 " + Quoted(Target()) + mode);
        ForgetStoredLanguage(file);
        const ChildRun unfollowed =
            RunVrrun(L"--no-follow --messages " + Quoted(file) + L" --lang 0407 " + Quoted(Target()) + mode);
        ForgetStoredLanguage(file);
        CAPTURE(Utf8(mode));
        INFO("following:\n" << run.output << "not following:\n" << unfollowed.output);
        // The list in the order of the languages' English names: French, German.
        CHECK(Contains(run.output, "before: Sprache: Französisch [Deutsch]; caption: Starttitel\n"));
        CHECK(Contains(run.output, "after: Langue: [Français] Allemand; caption: Titre de départ\n"));
        CHECK(Contains(unfollowed.output, "after: Langue: [Français] Allemand; caption: Starttitel\n"));
        CHECK_FALSE(Contains(unfollowed.output, "caption: Titre de départ"));
    }
}

TEST_CASE("a menu bar set with SetMenu after the window was created is translated as it is set, and its successor")
{
    ScratchDirectory directory;
    const std::wstring file = directory.Write(L"setmenu.vr", {{German, u"&Own menu", u"&Eigenes Menü"},
                                                               {German, u"&Second menu", u"&Zweites Menü"},
                                                               {German, u"Own &item", u"Eigener &Eintrag"}});
    const ChildRun run = RunVrrun(L"--messages " + Quoted(file) + L" --lang 0407 " + Quoted(Target()) + L" setmenu");
    ForgetStoredLanguage(file);
    const ChildRun direct = RunChild(Quoted(Target()) + L" setmenu");
    INFO("through vrrun:\n" << run.output << "started directly:\n" << direct.output);
    CHECK(run.exitCode == 0);
    const std::pair<std::string, std::string> lines[] = {
        {"menu set later: &Eigenes Menü\n", "menu set later: &Own menu\n"},
        {"menu changed: &Zweites Menü\n", "menu changed: &Second menu\n"},
        {"its item: Eigener &Eintrag\n", "its item: Own &item\n"},
    };
    for (const auto& [translated, original] : lines) {
        CHECK(Contains(run.output, translated));
        CHECK(Contains(direct.output, original));
    }
}

TEST_CASE("--pseudo: every text the library handles pseudo-translated once, as vrmsg pseudo does, no message file")
{
    ScratchDirectory directory;  // the current directory, holding no message file
    CopyFileW(Target().c_str(), directory.PathOf(L"target.exe").c_str(), FALSE);
    CopyFileW((ExeDirectory() + L"run_plugin.dll").c_str(), directory.PathOf(L"run_plugin.dll").c_str(), FALSE);
    const ChildRun run = RunChild(Quoted(Vrrun()) + L" --pseudo " + Quoted(directory.PathOf(L"target.exe")) +
                                  L" whole", {}, directory.path);
    const ChildRun dialog = RunChild(Quoted(Vrrun()) + L" --pseudo " + Quoted(directory.PathOf(L"target.exe")) +
                                     L" dialog", {}, directory.path);
    INFO("whole:\n" << run.output << "dialog:\n" << dialog.output);
    const std::pair<std::string, std::string> lines[] = {
        {"own string: ", "Own string"},  {"pointed string: ", "Own string"}, {"plugin string: ", "Own string"},
        {"page title: ", "Page title"},  {"menu bar: ", "&Own menu"},       {"later thread's dialog: ", "Start caption"},
        {"page title set again: ", "Page title"}, {"code text: ", "Set from code"},
        {"code text set again: ", "Set from code"},
    };
    for (const auto& [label, text] : lines)
        CHECK(Contains(run.output, label + vr::pseudo::Translate(text) + "\n"));
    CHECK(Contains(dialog.output, "caption: " + vr::pseudo::Translate("Start caption") + "\n"));
    CHECK(Contains(dialog.output, "label: " + vr::pseudo::Translate("Start label") + "\n"));
}

TEST_CASE("--lang takes a PO-style name, and the message file beside the program is the default")
{
    ScratchDirectory directory;
    CopyFileW(Target().c_str(), directory.PathOf(L"target.exe").c_str(), FALSE);
    const std::wstring beside = directory.Write(L"target.vr", {{German, u"Start caption", u"Startseite"}});
    const ChildRun run = RunVrrun(L"--lang de_DE " + Quoted(directory.PathOf(L"target.exe")) + L" dialog");
    ForgetStoredLanguage(beside);
    INFO("output:\n" << run.output);
    CHECK(Contains(run.output, "caption: Startseite"));
}

TEST_CASE("an enciphered message file opens with the pass phrase from --pass-phrase-file")
{
    ScratchDirectory directory;
    const std::wstring file = directory.PathOf(L"secret.vr");
    WriteBytes(file, EncipheredMessageFile({{German, u"Start caption", u"Geheimtitel"}}, u"Quill2"));
    WriteBytes(directory.PathOf(L"phrase.txt"), "Quill2\n");
    const ChildRun run = RunVrrun(L"--messages " + Quoted(file) + L" --pass-phrase-file " +
                                  Quoted(directory.PathOf(L"phrase.txt")) + L" --lang 0407 " + Quoted(Target()) +
                                  L" dialog");
    ForgetStoredLanguage(file);
    INFO("output:\n" << run.output);
    CHECK(Contains(run.output, "caption: Geheimtitel"));
}

TEST_CASE("--verbose puts the library's diagnostic lines on standard error, and only then")
{
    GermanFile file;
    const std::wstring arguments = L"--messages " + Quoted(file.path) + L" --lang 0407 " + Quoted(Target()) + L" exit 0";
    const ChildRun verbose = RunVrrun(L"--verbose " + arguments);
    INFO("verbose:\n" << verbose.output);
    CHECK(Contains(verbose.output, "vrRTLu: start language: 0407 asked for (by the host)"));
    // vrrun subclasses every window (TranslateCodeTexts), which stands in for the hook
    CHECK(Contains(verbose.output, "vrRTLu: translation hook: none needed for thread"));
    const ChildRun quiet = RunVrrun(arguments);
    INFO("quiet:\n" << quiet.output);
    CHECK_FALSE(Contains(quiet.output, "vrRTLu:"));
}

TEST_CASE("vrrun adds no page that is writable and executable at once")
{
    const ChildRun direct = RunChild(Quoted(Target()) + L" pages");
    const ChildRun through = RunVrrun(Quoted(Target()) + L" pages");
    INFO("direct:\n" << direct.output << "through vrrun:\n" << through.output);
    const std::string line = direct.output.substr(0, direct.output.find('\n'));
    CHECK(Contains(line, "writable executable regions: "));
    CHECK(Contains(through.output, line));
}

// What vrrun refuses, with status 2 and a line that says why; none of them leaves a program running.
TEST_CASE("a file that is no program, a missing program, a bad option: status 2 and why")
{
    ScratchDirectory directory;
    WriteBytes(directory.PathOf(L"text.exe"), "This is a text file, not a program.\r\n");
    WriteBytes(directory.PathOf(L"short.exe"), "MZ");
    // A PE header of another machine (ARM64), and one of the other width (x64 on x86, x86 on x64).
    std::string header(512, '\0');
    header[0] = 'M', header[1] = 'Z', header[0x3C] = 0x40;
    header.replace(0x40, 4, std::string("PE\0\0", 4));
    auto machine = [&](unsigned short id, unsigned short magic) {
        std::string bytes = header;
        bytes[0x44] = char(id & 0xFF), bytes[0x45] = char(id >> 8);
        bytes[0x56] = 0x02;  // IMAGE_FILE_EXECUTABLE_IMAGE
        bytes[0x58] = char(magic & 0xFF), bytes[0x59] = char(magic >> 8);
        return bytes;
    };
    WriteBytes(directory.PathOf(L"arm.exe"), machine(0xAA64, 0x20B));
    const bool wide = sizeof(void*) == 8;
    WriteBytes(directory.PathOf(L"other.exe"), wide ? machine(0x14C, 0x10B) : machine(0x8664, 0x20B));
    struct Case {
        std::wstring arguments;
        std::string why;
    };
    const Case cases[] = {
        {Quoted(directory.PathOf(L"text.exe")), "is not a Windows program"},
        {Quoted(directory.PathOf(L"short.exe")), "is not a Windows program"},
        {Quoted(directory.PathOf(L"arm.exe")), "is a program for a machine other than x86 and x64"},
        {Quoted(directory.PathOf(L"other.exe")),
         wide ? "the program is 32-bit, and there is no 32-bit vrrun at" : "the program is 64-bit, and there is no 64-bit vrrun at"},
        {Quoted(ExeDirectory() + L"vrRTLu.dll"), "is a DLL, not a program"},
        {Quoted(directory.PathOf(L"missing.exe")), "cannot find the program"},
        {L"--messages " + Quoted(directory.PathOf(L"none.vr")) + L" " + Quoted(Target()), "does not exist"},
        {L"--lang klingon " + Quoted(Target()), "--lang klingon: no such language"},
        {L"--pass-phrase-file " + Quoted(directory.PathOf(L"none.txt")) + L" " + Quoted(Target()), "none.txt: "},
        {L"--bogus " + Quoted(Target()), "unknown option --bogus"},
        {L"--messages", "--messages needs a value"},
        {L"--verbose", "no program named"},
    };
    for (const Case& c : cases) {
        const ChildRun run = RunVrrun(c.arguments);
        CAPTURE(Utf8(c.arguments));
        INFO("output:\n" << run.output);
        CHECK(run.exitCode == 2);
        CHECK(Contains(run.output, "vrrun: "));
        CHECK(Contains(run.output, c.why));
    }
}

TEST_CASE("a vrrun without the library beside it refuses; one whose library fails leaves no program behind")
{
    ScratchDirectory directory;
    CopyFileW(Vrrun().c_str(), directory.PathOf(L"vrrun.exe").c_str(), FALSE);
    const std::wstring target = Unique(L"target") + L".exe";
    CopyFileW(Target().c_str(), directory.PathOf(target).c_str(), FALSE);
    const std::wstring run = Quoted(directory.PathOf(L"vrrun.exe")) + L" " + Quoted(directory.PathOf(target)) +
                             L" marker " + Quoted(directory.PathOf(L"ran"));

    const ChildRun missing = RunChild(run);
    INFO("no library:\n" << missing.output);
    CHECK(missing.exitCode == 2);
    CHECK(Contains(missing.output, "library beside vrrun"));
    CHECK(Contains(missing.output, "is missing"));

    WriteBytes(directory.PathOf(L"vrRTLu.dll"), "not a library");
    const ChildRun broken = RunChild(run);
    INFO("broken library:\n" << broken.output);
    CHECK(broken.exitCode == 2);
    CHECK(Contains(broken.output, "the library could not be loaded into the program"));
    CHECK_FALSE(Exists(directory.PathOf(L"ran")));  // ended before its entry point
    CHECK_FALSE(RunsByName(target));
}
