// Wine's own programs, which no one here wrote, through vrrun: the walker DLL, loaded into each
// running program, lists every text visible in its main window, its menus at every depth and two
// of its dialogs, once with the program started directly and once through vrrun. The walks go
// the same way, so the texts pair up. A text belongs to the program when its resources hold it
// (read with vrmsg's PE reader) and it is not the text of a system DLL's own window; the texts
// of comdlg32, comctl32, shell32 and user32 are counted apart. Two runs through vrrun:
// - with --pseudo, no file at all: the share of the program's own texts shown pseudo-translated;
// - with a message file made as a translator makes it (vrmsg extract of the program and of the
//   system DLLs, what vrrun --record saw, vrmsg pseudo, vrmsg build): every visible text that
//   is in the file must be shown translated.
// A window of the ANSI character set (Wine's Find dialog) holds only what the ANSI code page has:
// there a translation counts as shown when the window shows what it keeps of it.
// Each program is a subcase of its own (CTest runs one per test); what was missed is printed
// with where it was seen. Every wait is bounded: a program that does not end is killed, and
// the test says what it was doing. After each walk the test waits until every process the
// walk started has ended, so that no two walks overlap.
// taskmgr asks for the system's handle list, which Wine 8's wineserver crashes answering while
// a process of the prefix is being created (its handle table still empty). Its case runs in a
// prefix of its own (tests/run/own_prefix.sh), with the desktop process up before taskmgr
// starts, taskmgr's update speed paused in its settings first (it then asks only as it starts),
// and no process but vrrun's started while taskmgr runs: a walk that sees one fails.
#include <doctest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/pseudo.h"
#include "po_reader.h"
#include "po_writer.h"
#include "resource_texts.h"
#include "support/host_support.h"

using namespace vrtest;

namespace {

struct Program {
    std::string name;
    std::wstring path;     // with environment variables
    std::wstring dialogs;  // the dialogs the walker opens (walker.cpp: c<command>, p<page>)
    // Nonzero: the program runs alone in its prefix; before its first walk it is started once,
    // sent this menu command and closed, so that it keeps the setting for every later start.
    UINT keptCommand = 0;
};

// Two dialogs each, as a user opens them: notepad's Page Setup (its own template in comdlg32's
// dialog) and Find (comdlg32's); regedit's Find and Export (its template in the Save dialog);
// winecfg's Libraries and Graphics pages; wordpad's Options and Date and Time; winemine's Custom
// and About (shell32's; its Fastest Times shows names kept in the registry); taskmgr's Select
// Columns (its own) and New Task (shell32's Run dialog), alone in its prefix, its update speed
// paused (View > Update Speed > Paused).
constexpr UINT TaskmgrPaused = 32784;
const Program Programs[] = {
    {"notepad", L"%SystemRoot%\\system32\\notepad.exe", L"c261,c288"},
    {"regedit", L"%SystemRoot%\\regedit.exe", L"c32782,c32790"},
    {"winecfg", L"%SystemRoot%\\system32\\winecfg.exe", L"p1,p2"},
    {"wordpad", L"%ProgramFiles%\\Windows NT\\Accessories\\wordpad.exe", L"c1604,c1600"},
    {"winemine", L"%SystemRoot%\\system32\\winemine.exe", L"c1008,c1004"},
    {"taskmgr", L"%SystemRoot%\\system32\\taskmgr.exe", L"c32795,c32771", TaskmgrPaused},
};
constexpr double Target = 0.95;  // the least share of a program's own visible texts translated with --pseudo
const wchar_t* const SystemDlls[] = {L"comdlg32.dll", L"comctl32.dll", L"shell32.dll", L"user32.dll"};
// What the library does not yet reach, with why: such a text may stay untranslated with the
// message file; any other must not. A miss here that comes out translated is reported.
struct KnownMiss {
    std::string program, text, why;
};
// (A system DLL's text set from its code, as comdlg32 sets "Save &in:" and "&Save" in regedit's
// Export dialog, is translated as the control gets it: vrrun turns on TranslateCodeTexts.)
const KnownMiss KnownMisses[] = {
    // Recorded whole as set from code, but composed at run time of parts the library translates.
    {"notepad", "Untitled - Notepad", "the title is formatted from two strings, each shown translated"},
    {"wordpad", "Document - Wine Wordpad", "the title is formatted from two strings, each shown translated"},
    {"winemine", "About WineMine", "shell32 formats its \"About %s\" with the program's translated name"},
    {"winemine", "Running on *", "shell32 formats its \"Running on %s\", shown translated, with Wine's version"},
};

bool IsKnownMiss(const std::string& program, const std::string& text)
{
    for (const KnownMiss& miss : KnownMisses) {
        const bool prefix = !miss.text.empty() && miss.text.back() == '*';  // "Running on *": any text so begun
        const std::string wanted = prefix ? miss.text.substr(0, miss.text.size() - 1) : miss.text;
        if (miss.program == program && (prefix ? text.compare(0, wanted.size(), wanted) == 0 : text == wanted))
            return true;
    }
    return false;
}

constexpr DWORD EndWait = 20000;  // milliseconds for a program whose main window was closed to end

std::wstring Expanded(const std::wstring& path)
{
    wchar_t expanded[MAX_PATH] = {};
    ExpandEnvironmentStringsW(path.c_str(), expanded, MAX_PATH);
    return expanded;
}

std::wstring SystemDll(const wchar_t* name) { return Expanded(L"%SystemRoot%\\system32\\") + name; }

// One line of a walk: where it was seen, the module of its window, the text.
struct Shown {
    std::string where, module, text;
    bool ansi = false;  // a window of the ANSI character set: its text holds what the ANSI code page has
};

std::vector<Shown> Lines(const std::string& text)
{
    std::vector<Shown> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        Shown shown;
        std::istringstream fields(line);
        std::getline(fields, shown.where, '\t');
        std::getline(fields, shown.module, '\t');
        std::string set;
        std::getline(fields, set, '\t');
        shown.ansi = set == "A";
        std::getline(fields, shown.text);
        lines.push_back(shown);
    }
    return lines;
}

std::string Listed(const std::vector<Shown>& lines)
{
    std::string listing;
    for (const Shown& shown : lines)
        listing += "  " + shown.where + " | " + shown.module + " | " + shown.text + "\n";
    return listing;
}

// The texts of a module's resources, in every language it holds.
std::set<std::string> ResourceTexts(const std::wstring& path)
{
    const std::string bytes = ReadBytes(path);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const vr::pe::Module module = vr::pe::ReadModule(data, bytes.size());
    std::set<std::string> texts;
    for (const vr::pe::ResourceText& text : vr::pe::ReadResourceTexts(module, data).texts)
        texts.insert(Utf8(AsWide(text.text)));
    return texts;
}

const std::set<std::string>& SystemTexts()
{
    static const std::set<std::string> texts = [] {
        std::set<std::string> all;
        for (const wchar_t* dll : SystemDlls)
            all.merge(ResourceTexts(SystemDll(dll)));
        return all;
    }();
    return texts;
}

bool IsSystemModule(const std::string& module)
{
    for (const wchar_t* dll : SystemDlls)
        if (module == Utf8(dll))
            return true;
    return false;
}

enum class Owner { Program, System, Other };

// A system DLL's window showing a text its resources hold shows the system's text, even when the
// program holds the same text (OK, Cancel).
Owner OwnerOf(const Shown& shown, const std::set<std::string>& own)
{
    const bool system = SystemTexts().count(shown.text) > 0;
    if (own.count(shown.text) && !(system && IsSystemModule(shown.module)))
        return Owner::Program;
    return system ? Owner::System : Owner::Other;
}

// The program vrrun started: the child of vrrun's process by the program's file name (vrrun may
// have a console host as a child too); 0 while there is none.
DWORD ChildOf(DWORD parent, const std::wstring& path)
{
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{sizeof entry};
    DWORD child = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && _wcsicmp(entry.szExeFile, name.c_str()) == 0)
            child = entry.th32ProcessID;
    CloseHandle(snapshot);
    return child;
}

bool LoadWalker(HANDLE process)
{
    const std::wstring walker = ExeDirectory() + L"walker.dll";
    const size_t size = (walker.size() + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote || !WriteProcessMemory(process, remote, walker.c_str(), size, nullptr))
        return false;
    auto* load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, load, remote, 0, nullptr);
    if (thread)
        CloseHandle(thread);
    return thread != nullptr;
}

struct WalkRun {
    std::wstring commandLine;
    std::wstring path;        // the program's
    bool throughVrrun = false;
    bool endByItself = false;  // the walker closes the main window; the program must then end
    std::wstring dialogs;
    UINT keptCommand = 0;      // Program::keptCommand: nonzero for a program alone in its prefix
};

using ProcessList = std::map<DWORD, PROCESSENTRY32W>;  // the prefix's processes by id

ProcessList Processes()
{
    ProcessList processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{sizeof entry};
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        processes[entry.th32ProcessID] = entry;
    CloseHandle(snapshot);
    return processes;
}

// The processes not among those before, but for the walk's own (vrrun, its console host, the
// program), named; empty when there are none.
std::string Strangers(const ProcessList& before, const std::set<DWORD>& own)
{
    std::string names;
    for (const auto& [id, entry] : Processes()) {
        const bool consoleHost = own.count(entry.th32ParentProcessID) && _wcsicmp(entry.szExeFile, L"conhost.exe") == 0;
        if (!before.count(id) && !own.count(id) && !consoleHost)
            names += " " + Utf8(entry.szExeFile) + " (" + std::to_string(id) + ")";
    }
    return names;
}

// Waits until every process started since `before` has ended; names those left after 20 s.
std::string AwaitOnly(const ProcessList& before)
{
    std::string left;
    for (int tries = 0; tries < 200 && !(left = Strangers(before, {})).empty(); ++tries)
        Sleep(100);
    return left;
}

// The desktop process (explorer) of the prefix, up before a program that is to run alone.
bool AwaitDesktop()
{
    GetDesktopWindow();  // starts it when it is not running
    for (int tries = 0; tries < 100; ++tries, Sleep(100))
        for (const auto& [id, entry] : Processes())
            if (_wcsicmp(entry.szExeFile, L"explorer.exe") == 0)
                return true;
    return false;
}

struct Walked {
    std::vector<Shown> lines;
    std::string trouble;  // what went wrong, empty when nothing did
};

// Finds the program (vrrun's child when through vrrun), loads the walker once the program
// waits for input, and reads what it wrote. A program that is to end by itself gets EndWait;
// one that does not is killed, and so is every program not asked to end.
std::string WalkProgram(DWORD started, const WalkRun& run, const ProcessList& before, const std::wstring& report,
                        std::string& text)
{
    DWORD program = started;
    for (int tries = 0; run.throughVrrun && tries < 200 && !(program = ChildOf(started, run.path)); ++tries)
        Sleep(50);
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, program);
    if (!process)
        return "the program was not found running";
    std::string trouble;
    WaitForInputIdle(process, 20000);
    Sleep(500);  // the main window's first paint, and what the program does after it
    if (!LoadWalker(process))
        trouble = "the walker could not be loaded";
    for (int tries = 0; trouble.empty() && tries < 600 && !Exists(report); ++tries)
        Sleep(100);
    text = ReadBytes(report);
    if (text.empty() && trouble.empty())
        trouble = "the walker wrote nothing within 60 s";
    const std::string strangers = run.keptCommand ? Strangers(before, {started, program}) : "";
    if (!strangers.empty())
        trouble += "started while the program ran, which was to run alone:" + strangers + ";";
    if (run.endByItself && WaitForSingleObject(process, EndWait) == WAIT_TIMEOUT)
        trouble += "the program did not end within 20 s of its main window's closing; killed";
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
    return trouble;
}

struct MainWindowSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM search)
{
    auto* wanted = reinterpret_cast<MainWindowSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != wanted->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    wanted->found = window;
    return FALSE;
}

// The first visible top-level window without owner of the process, within 10 s; null if none.
HWND MainWindowOf(DWORD process)
{
    MainWindowSearch search{process, nullptr};
    for (int tries = 0; tries < 100 && !search.found; ++tries, Sleep(search.found ? 0 : 100))
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A program to run alone is started once, directly, before its first walk: with the desktop
// process up, sent its kept command and closed, it keeps the setting; nothing else runs meanwhile.
std::string KeepSetting(const WalkRun& run)
{
    if (!AwaitDesktop())
        return "the desktop process did not start";
    const ProcessList before = Processes();
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION started{};
    std::wstring line = Quoted(run.path);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return "could not start " + Utf8(run.path) + " to keep its setting";
    WaitForInputIdle(started.hProcess, 20000);
    const HWND main = MainWindowOf(started.dwProcessId);
    DWORD_PTR answer = 0;
    std::string trouble;
    if (!main || !SendMessageTimeoutW(main, WM_COMMAND, run.keptCommand, 0, SMTO_NORMAL, 10000, &answer))
        trouble = "its main window did not take the command " + std::to_string(run.keptCommand);
    PostMessageW(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(started.hProcess, EndWait) == WAIT_TIMEOUT)
        trouble += " it did not end within 20 s of its main window's closing; killed";
    TerminateProcess(started.hProcess, 0);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    const std::string left = AwaitOnly(before);
    return trouble + (left.empty() ? "" : " still running:" + left);
}

Walked Walk(const WalkRun& run, const std::wstring& report)
{
    static std::map<std::wstring, std::string> kept;  // by program, once per test run
    if (run.keptCommand && !kept.count(run.path))
        kept[run.path] = KeepSetting(run);
    REQUIRE_MESSAGE(kept[run.path].empty(), "before the first walk, " << Utf8(run.path) << ": " << kept[run.path]);
    const ProcessList before = Processes();
    DeleteFileW(report.c_str());
    SetEnvironmentVariableW(L"VR_WALK_OUTPUT", report.c_str());
    SetEnvironmentVariableW(L"VR_WALK_DIALOGS", run.dialogs.c_str());
    SetEnvironmentVariableW(L"VR_WALK_CLOSE", run.endByItself ? L"1" : nullptr);
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION started{};
    std::wstring line = run.commandLine;
    Walked walked;
    std::string text;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        walked.trouble = "could not start " + Utf8(run.commandLine);
    else {
        walked.trouble = WalkProgram(started.dwProcessId, run, before, report, text);
        if (WaitForSingleObject(started.hProcess, 10000) == WAIT_TIMEOUT)
            walked.trouble += " vrrun did not end within 10 s of its program; killed";
        TerminateProcess(started.hProcess, 0);
        CloseHandle(started.hProcess);
        CloseHandle(started.hThread);
    }
    for (const wchar_t* name : {L"VR_WALK_OUTPUT", L"VR_WALK_DIALOGS", L"VR_WALK_CLOSE"})
        SetEnvironmentVariableW(name, nullptr);
    if (run.keptCommand) {
        const std::string left = AwaitOnly(before);
        REQUIRE_MESSAGE(left.empty(), "no other program may start while these still run:" << left);
    }
    walked.lines = Lines(text);
    for (const Shown& shown : walked.lines)
        if (shown.where == "missing")
            walked.trouble += " " + shown.text + ";";
    return walked;
}

std::wstring Vrrun() { return Quoted(ExeDirectory() + L"vrrun.exe"); }

// The walk with the program started directly, once per program and test run.
const Walked& DirectWalk(const Program& program, const ScratchDirectory& directory)
{
    static std::map<std::string, Walked> walks;
    if (!walks.count(program.name)) {
        const std::wstring path = Expanded(program.path);
        walks[program.name] = Walk({Quoted(path), path, false, false, program.dialogs, program.keptCommand}, directory.PathOf(L"direct.txt"));
    }
    return walks[program.name];
}

// The walk through vrrun with the options given, paired with the direct one line by line.
std::vector<Shown> WalkThroughVrrun(const Program& program, const std::wstring& options,
                                    const ScratchDirectory& directory, std::vector<Shown>& original)
{
    const Walked& direct = DirectWalk(program, directory);
    const std::wstring path = Expanded(program.path);
    const Walked seen = Walk({Vrrun() + L" " + options + L" " + Quoted(path), path, true, false, program.dialogs, program.keptCommand},
                             directory.PathOf(L"vrrun.txt"));
    INFO("started directly:\n" << Listed(direct.lines) << "through vrrun " << Utf8(options) << ":\n"
                               << Listed(seen.lines));
    CHECK_MESSAGE(direct.trouble.empty(), "started directly: " << direct.trouble);
    CHECK_MESSAGE(seen.trouble.empty(), "through vrrun: " << seen.trouble);
    REQUIRE(direct.lines.size() == seen.lines.size());
    original = direct.lines;
    return seen.lines;
}

// A text as a window of the ANSI character set keeps it: what the ANSI code page lacks becomes '?'.
std::string AsAnsiWindowKeepsIt(const std::string& text)
{
    const std::wstring wide = Wide(text);
    std::string ansi(wide.size() * 2 + 1, '\0');
    ansi.resize(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), ansi.data(),
                                    static_cast<int>(ansi.size()), nullptr, nullptr));
    std::wstring back(ansi.size() + 1, L'\0');
    back.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), back.data(),
                                    static_cast<int>(back.size())));
    return Utf8(back);
}

// How many of a kind of texts there were, and how many were shown translated.
struct Tally {
    size_t shown = 0, translated = 0;
    std::string missed;
    void Count(const Shown& original, const Shown& seen)
    {
        ++shown;
        const std::string translation = vr::pseudo::Translate(original.text);
        if (seen.text == (seen.ansi ? AsAnsiWindowKeepsIt(translation) : translation))
            ++translated;
        else
            missed += "\n    " + original.where + " (" + original.module + (seen.ansi ? ", ANSI" : "") + "): \"" + original.text +
                      "\" shown as \"" + seen.text + "\"";
    }
    double Share() const { return shown ? double(translated) / shown : 0; }
    std::string Figures() const
    {
        return std::to_string(translated) + " of " + std::to_string(shown) + " (" +
               std::to_string(int(Share() * 1000) / 10) + "." + std::to_string(int(Share() * 1000) % 10) + " %)";
    }
};

std::string Run(const std::wstring& arguments)
{
    const ChildRun run = RunChild(arguments);
    return run.exitCode == 0 ? "" : Utf8(arguments) + " ended with " + std::to_string(run.exitCode) + ":\n" + run.output;
}

std::vector<vr::po::Entry> EntriesOf(const std::wstring& pot)
{
    const vr::po::ReadResult read = vr::po::ReadPo(ReadBytes(pot));
    INFO(Utf8(pot) << ":" << read.error.line << ": " << read.error.what);
    CHECK_FALSE(read.error.error);
    return read.entries;
}

// An entry of an extracted template is kept when it is of the language the program shows
// (references MODULE:KIND:NAME:0409:...); every entry of what vrrun recorded is.
bool OfShownLanguage(const vr::po::Entry& entry, bool extracted)
{
    for (const std::string& reference : entry.references)
        if (!extracted || reference.find(":0409:") != std::string::npos)
            return true;
    return false;
}

// The template of the texts of the program, of the system DLLs and of what vrrun --record saw,
// each once; the set of its texts is returned.
std::set<std::string> MergeTemplates(const std::vector<std::pair<std::wstring, bool>>& pots, const std::wstring& merged)
{
    std::vector<vr::po::Entry> entries{vr::po::MakeHeader({})};
    std::set<std::string> texts;
    for (const auto& [pot, extracted] : pots)
        for (vr::po::Entry entry : EntriesOf(pot))
            if (!vr::po::IsHeader(entry) && !entry.sourcePlural && !entry.context && OfShownLanguage(entry, extracted) &&
                texts.insert(entry.source).second) {
                entry.translations = {""};
                entries.push_back(entry);
            }
    WriteBytes(merged, vr::po::WritePo(entries));
    return texts;
}

// The message file of the program: its texts pseudo-translated into language 0x0501.
std::string BuildMessageFile(const Program& program, const ScratchDirectory& directory, std::set<std::string>& texts)
{
    const std::wstring path = Expanded(program.path);
    const std::wstring vrmsg = Quoted(ExeDirectory() + L"vrmsg.exe");
    std::wstring systemDlls;
    for (const wchar_t* dll : SystemDlls)
        systemDlls += L" " + Quoted(SystemDll(dll));
    std::string trouble = Run(vrmsg + L" extract -o " + Quoted(directory.PathOf(L"program.pot")) + L" " + Quoted(path));
    trouble += Run(vrmsg + L" extract -o " + Quoted(directory.PathOf(L"system.pot")) + systemDlls);
    const Walked recorded = Walk({Vrrun() + L" --record " + Quoted(directory.PathOf(L"seen.pot")) + L" " + Quoted(path),
                                  path, true, true, program.dialogs, program.keptCommand},
                                 directory.PathOf(L"record.txt"));
    if (!recorded.trouble.empty())
        trouble += "the run with --record: " + recorded.trouble;
    if (!trouble.empty())
        return trouble;
    texts = MergeTemplates({{directory.PathOf(L"program.pot"), true},
                            {directory.PathOf(L"system.pot"), true},
                            {directory.PathOf(L"seen.pot"), false}},
                           directory.PathOf(L"all.pot"));
    trouble = Run(vrmsg + L" pseudo -o " + Quoted(directory.PathOf(L"all.po")) + L" " + Quoted(directory.PathOf(L"all.pot")));
    return trouble + Run(vrmsg + L" build -o " + Quoted(directory.PathOf(L"all.vr")) + L" " +
                         Quoted(directory.PathOf(L"all.po")));
}

} // namespace

TEST_CASE("Wine's programs through vrrun --pseudo: the visible texts of their own come out translated")
{
    ScratchDirectory directory;
    for (const Program& program : Programs) {
        SUBCASE(program.name.c_str())
        {
            std::vector<Shown> original;
            const std::vector<Shown> seen = WalkThroughVrrun(program, L"--pseudo", directory, original);
            const std::set<std::string> own = ResourceTexts(Expanded(program.path));
            Tally tallies[3];  // by Owner
            for (size_t i = 0; i < original.size(); ++i)
                tallies[int(OwnerOf(original[i], own))].Count(original[i], seen[i]);
            const Tally& mine = tallies[int(Owner::Program)];
            MESSAGE(program.name << ": " << mine.Figures() << " visible texts of its own translated; of the system DLLs' "
                                 << tallies[int(Owner::System)].Figures() << "; " << tallies[int(Owner::Other)].shown
                                 << " texts of neither (from code or data); its own missed:" << mine.missed);
            CHECK(mine.shown > 0);
            CHECK(mine.Share() >= Target);
        }
    }
}

TEST_CASE("Wine's programs through vrrun with a message file: every visible text the file holds comes out translated")
{
    ScratchDirectory directory;
    for (const Program& program : Programs) {
        SUBCASE(program.name.c_str())
        {
            std::set<std::string> texts;
            const std::string trouble = BuildMessageFile(program, directory, texts);
            REQUIRE_MESSAGE(trouble.empty(), trouble);
            const std::wstring file = directory.PathOf(L"all.vr");
            std::vector<Shown> original;
            const std::vector<Shown> seen =
                WalkThroughVrrun(program, L"--messages " + Quoted(file) + L" --lang 0501", directory, original);
            ForgetStoredLanguage(file);
            Tally inFile, known;  // the texts of the file, and among them those the library does not yet reach
            for (size_t i = 0; i < original.size(); ++i)
                if (texts.count(original[i].text))
                    (IsKnownMiss(program.name, original[i].text) ? known : inFile).Count(original[i], seen[i]);
            MESSAGE(program.name << ": " << inFile.Figures() << " visible texts of the message file translated, of "
                                 << original.size() << " visible; " << known.shown - known.translated
                                 << " known to stay untranslated (KnownMisses):" << known.missed);
            CHECK(inFile.shown > 0);
            CHECK_MESSAGE(inFile.missed.empty(), "not translated:" << inFile.missed);
            WARN_MESSAGE(known.translated == 0, "a text in KnownMisses is translated now: its entry can go");
        }
    }
}
