// vrrun: starts a program that was not built for the library with the library running in it,
// translated from its first window on. The program is created suspended, the library of its
// width is loaded on its main thread before its entry point (remote_start.h), and vrrun waits
// for it and ends with its exit code. A program of the other width goes to the vrrun of that
// width, since the start code must be of the program's own width. Every failure before the
// program runs ends it, so that no suspended process stays behind, and vrrun's status is 2.
#include <windows.h>

#include <string>
#include <vector>

#include "cli.h"
#include "command_line.h"
#include "catalogue/language_table.h"
#include "program_file.h"
#include "remote_start.h"
#include "vrRTLu.h"

using namespace vr::run;

namespace {

constexpr int Failed = 2;
constexpr Width OwnWidth = sizeof(void*) == 8 ? Width::X64 : Width::X86;

const wchar_t Usage[] =
    L"usage: vrrun [options] [--] program.exe [arguments...]\n"
    L"Starts the program with the library translating it; ends with the program's exit code.\n"
    L"  --messages FILE          the message file (default: <program>.vr beside the program,\n"
    L"                           else in the current directory)\n"
    L"  --pass-phrase-file F     the pass phrase of an enciphered message file, its first line\n"
    L"  --lang L                 the start language: a Windows identifier (0407) or a name (de_DE)\n"
    L"  --follow, --no-follow    show every open window anew after a switch (default: on)\n"
    L"  --pseudo                 pseudo-translate every text the library handles (no message\n"
    L"                           file needed): shows what it cannot reach and which layouts clip\n"
    L"  --record FILE.pot        every text the library sees, written as a template when the\n"
    L"                           program ends (merged with FILE.pot when it exists)\n"
    L"  --verbose                the library's diagnostic lines on standard error\n";

void WriteText(DWORD handle, const std::wstring& text)
{
    const std::string bytes = [&] {
        std::string utf8(text.size() * 3, '\0');
        const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                                          static_cast<int>(utf8.size()), nullptr, nullptr);
        utf8.resize(n > 0 ? n : 0);
        return utf8;
    }();
    DWORD written;
    WriteFile(GetStdHandle(handle), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

int Fail(const std::wstring& why)
{
    WriteText(STD_ERROR_HANDLE, L"vrrun: " + why + L"\n");
    return Failed;
}

std::string Utf8(const std::wstring& text)
{
    std::string utf8(text.size() * 3, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(n > 0 ? n : 0);
    return utf8;
}

std::wstring Wide(const std::string& utf8)
{
    std::wstring text(utf8.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                      static_cast<int>(text.size()));
    text.resize(n > 0 ? n : 0);
    return text;
}

// What the command line asks, up to the program's name.
struct Options {
    std::wstring messages, passPhraseFile, language, record;
    bool follow = true, verbose = false, pseudo = false, help = false;
    size_t program = 0;  // the index of the program's name among the arguments; 0 when none
};

bool TakesValue(const std::wstring& name)
{
    return name == L"--messages" || name == L"--pass-phrase-file" || name == L"--lang" || name == L"--record";
}

bool SetValue(Options& options, const std::wstring& name, const std::wstring& value)
{
    (name == L"--messages" ? options.messages
     : name == L"--lang"   ? options.language
     : name == L"--record" ? options.record
                           : options.passPhraseFile) = value;
    return !value.empty();
}

bool SetFlag(Options& options, const std::wstring& name)
{
    if (name == L"--follow" || name == L"--no-follow")
        options.follow = name == L"--follow";
    else if (name == L"--verbose")
        options.verbose = true;
    else if (name == L"--pseudo")
        options.pseudo = true;
    else if (name == L"--help" || name == L"-h")
        options.help = true;
    else
        return false;
    return true;
}

// One option at args[i] (its value may be the next argument); false, with why set, when it is unknown.
bool ReadOption(const std::vector<Argument>& args, size_t& i, Options& options, std::wstring& why)
{
    const std::wstring& argument = args[i].value;
    const size_t equals = argument.find(L'=');
    const std::wstring name = argument.substr(0, equals);
    if (TakesValue(name)) {
        if (equals == std::wstring::npos && i + 1 >= args.size())
            return why = name + L" needs a value", false;
        const std::wstring value = equals != std::wstring::npos ? argument.substr(equals + 1) : args[++i].value;
        return SetValue(options, name, value) || (why = name + L" needs a value", false);
    }
    if (equals == std::wstring::npos && SetFlag(options, name))
        return true;
    return why = L"unknown option " + argument, false;
}

bool ParseOptions(const std::vector<Argument>& args, Options& options, std::wstring& why)
{
    for (size_t i = 1; i < args.size(); ++i) {
        const std::wstring& argument = args[i].value;
        if (argument == L"--" || argument.size() < 2 || argument[0] != L'-') {
            options.program = argument == L"--" ? i + 1 : i;
            break;
        }
        if (!ReadOption(args, i, options, why))
            return false;
    }
    if (options.help)
        return true;
    if (options.program == 0 || options.program >= args.size())
        return why = L"no program named", false;
    return true;
}

std::wstring ModulePath(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring DirectoryOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program's full path as CreateProcess would find it: the name as given, with .exe added
// when it has no extension, in the system's search order. Empty when there is none.
std::wstring FindProgram(const std::wstring& name)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = SearchPathW(nullptr, name.c_str(), L".exe", static_cast<DWORD>(path.size()), path.data(), nullptr);
    if (n >= path.size()) {
        path.resize(n);
        n = SearchPathW(nullptr, name.c_str(), L".exe", static_cast<DWORD>(path.size()), path.data(), nullptr);
    }
    path.resize(n < path.size() ? n : 0);
    return FileExists(path) ? path : L"";
}

std::wstring FullPath(const std::wstring& path)
{
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    full.resize(n < full.size() ? n : 0);
    return full.empty() ? path : full;
}

const wchar_t* WidthName(Width width) { return width == Width::X64 ? L"64-bit" : L"32-bit"; }

// The start language: four hexadecimal digits (0407, 0x0407), or a PO-style name (de, de_AT).
bool ReadLanguage(const std::wstring& text, uint32_t& language, std::wstring& why)
{
    uint16_t id = 0;
    if (!vr::ParseLanguageSetting(Utf8(text), id))
        return why = L"--lang " + text + L": no such language (give 0407 or de_DE)", false;
    language = id;
    return true;
}

// The message file: the one named, else <program>.vr beside the program if it is there, else
// none, so that the library looks in the current directory as VrInit does.
bool ChooseMessageFile(const Options& options, const std::wstring& program, std::wstring& file, std::wstring& why)
{
    if (!options.messages.empty()) {
        file = FullPath(options.messages);
        return FileExists(file) || (why = L"the message file " + options.messages + L" does not exist", false);
    }
    const std::wstring name = program.substr(DirectoryOf(program).size());
    const std::wstring beside = DirectoryOf(program) + name.substr(0, name.find_last_of(L'.')) + L".vr";
    file = FileExists(beside) ? beside : L"";
    return true;
}

bool ReadPassPhrase(const Options& options, std::wstring& passPhrase, std::wstring& why)
{
    if (options.passPhraseFile.empty())
        return true;
    std::u16string phrase;
    std::string reason;
    if (!vr::msg::ReadPassPhrase(Utf8(options.passPhraseFile), phrase, reason))
        return why = options.passPhraseFile + L": " + Wide(reason), false;
    passPhrase.assign(phrase.begin(), phrase.end());
    return true;
}

bool PrepareStart(const Options& options, const std::wstring& program, LibraryStart& start, std::wstring& why)
{
    start.libraryPath = DirectoryOf(ModulePath(nullptr)) + L"vrRTLu.dll";
    if (!FileExists(start.libraryPath))
        return why = L"no " + std::wstring(WidthName(OwnWidth)) + L" library beside vrrun: " + start.libraryPath +
                     L" is missing", false;
    start.options = WholeProgram | LanguageInSystemMenu | MirrorRightToLeft | TranslateCodeTexts |
                    (options.follow ? static_cast<uint32_t>(FollowLanguageSwitch) : 0u);
    start.flags = (options.verbose ? static_cast<uint32_t>(vr::RunVerbose) : 0u) |
                  (options.pseudo ? static_cast<uint32_t>(vr::RunPseudo) : 0u);
    start.recordFile = options.record.empty() ? L"" : FullPath(options.record);
    if (!options.language.empty() && !ReadLanguage(options.language, start.startLanguage, why))
        return false;
    return ChooseMessageFile(options, program, start.messageFile, why) && ReadPassPhrase(options, start.passPhrase, why);
}

// vrrun's standard handles, inheritable, for the child to take as its own.
STARTUPINFOW ChildStartup()
{
    STARTUPINFOW startup;
    GetStartupInfoW(&startup);
    startup.cb = sizeof startup;
    startup.lpReserved = nullptr;
    startup.cbReserved2 = 0;
    startup.lpReserved2 = nullptr;
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        if (handle && handle != INVALID_HANDLE_VALUE)
            SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return startup;
}

bool CreateChild(const std::wstring& program, std::wstring commandLine, DWORD flags, PROCESS_INFORMATION& child)
{
    STARTUPINFOW startup = ChildStartup();
    return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                          &startup, &child) != 0;
}

DWORD WaitForExit(const PROCESS_INFORMATION& child)
{
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = Failed;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code;
}

// Ends a program that vrrun created and that must not run on, and says why.
int Abandon(const PROCESS_INFORMATION& child, const std::wstring& why)
{
    TerminateProcess(child.hProcess, Failed);
    WaitForExit(child);
    return Fail(why);
}

const wchar_t* StatusText(uint32_t status)
{
    switch (status) {
    case vr::RunLibraryNotLoaded: return L"the library could not be loaded into the program";
    case vr::RunEntryMissing: return L"the library beside vrrun has no entry for vrrun (another version?)";
    case vr::RunRequestRefused: return L"the library beside vrrun refused the start (another version?)";
    default: return L"the start code did not run in the program";
    }
}

// Waits until the stub is done or the program has ended; the program then runs on by itself.
int AwaitStart(const PROCESS_INFORMATION& child, const QueuedStart& queued)
{
    const HANDLE waits[] = {queued.started, child.hProcess};
    const DWORD which = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    const uint32_t status = which == WAIT_OBJECT_0 ? ReadStartStatus(child.hProcess, queued) : vr::RunStubNotRun;
    if (which == WAIT_OBJECT_0 + 1)
        WriteText(STD_ERROR_HANDLE, L"vrrun: the program ended before the library could start in it\n");
    else if (status != vr::RunStarted)
        return Abandon(child, StatusText(status));
    return -1;
}

int RunProgram(const std::wstring& program, const std::wstring& commandLine, const LibraryStart& start)
{
    PROCESS_INFORMATION child;
    if (!CreateChild(program, commandLine, CREATE_SUSPENDED, child))
        return Fail(L"cannot start " + program + L" (error " + std::to_wstring(GetLastError()) + L")");
    QueuedStart queued;
    std::wstring why;
    if (!QueueLibraryStart(child.hProcess, child.hThread, start, queued, why))
        return Abandon(child, why);
    if (ResumeThread(child.hThread) == static_cast<DWORD>(-1))
        return Abandon(child, L"cannot resume the program (error " + std::to_wstring(GetLastError()) + L")");
    const int failed = AwaitStart(child, queued);
    CloseHandle(queued.started);
    return failed >= 0 ? failed : static_cast<int>(WaitForExit(child));
}

// The vrrun of the other width, in the SDK's layout (bin\x86\, bin\x64\), gets vrrun's own
// arguments as they were written.
int HandOver(Width width, const std::wstring& arguments)
{
    const std::wstring other = DirectoryOf(ModulePath(nullptr)) +
                               (width == Width::X64 ? L"..\\x64\\vrrun.exe" : L"..\\x86\\vrrun.exe");
    if (!FileExists(other))
        return Fail(L"the program is " + std::wstring(WidthName(width)) + L", and there is no " + WidthName(width) +
                    L" vrrun at " + FullPath(other));
    PROCESS_INFORMATION child;
    if (!CreateChild(other, L"\"" + other + L"\"" + arguments, 0, child))
        return Fail(L"cannot start " + other + L" (error " + std::to_wstring(GetLastError()) + L")");
    return static_cast<int>(WaitForExit(child));
}

int Run()
{
    const std::wstring commandLine = GetCommandLineW();
    const std::vector<Argument> args = SplitCommandLine(commandLine);
    Options options;
    std::wstring why;
    if (!ParseOptions(args, options, why))
        return Fail(why + L"\n" + Usage);
    if (options.help)
        return WriteText(STD_OUTPUT_HANDLE, Usage), 0;
    const std::wstring& name = args[options.program].value;
    const std::wstring program = FindProgram(name);
    if (program.empty())
        return Fail(L"cannot find the program " + name);
    const ProgramFile file = ReadProgramFile(program);
    if (!file.error.empty())
        return Fail(program + L" " + file.error);
    if (file.width != OwnWidth)
        return HandOver(file.width, commandLine.substr(args.size() > 1 ? args[1].start - 1 : commandLine.size()));
    LibraryStart start;
    if (!PrepareStart(options, program, start, why))
        return Fail(why);
    return RunProgram(program, commandLine.substr(args[options.program].start), start);
}

} // namespace

int main() { ExitProcess(static_cast<UINT>(Run())); }
