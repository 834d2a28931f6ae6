#include "support/host_support.h"

#include <doctest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "catalogue/utf8.h"

namespace vrtest {

const wchar_t StoredLanguageKey[] = L"Software\\VERBARIUM";

namespace {

const wchar_t ParameterVariable[] = L"VR_SCENARIO_PARAMETER";

std::wstring OwnPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH - 1);
    return path;
}

std::string ReadAll(HANDLE pipe)
{
    std::string output;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0)
        output.append(chunk, got);
    return output;
}

// This process's environment with the given NAME=value entries in place of its own.
std::wstring EnvironmentWith(const std::vector<std::wstring>& overrides)
{
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += std::wcslen(entry) + 1) {
        std::wstring text(entry);
        bool replaced = false;
        for (const std::wstring& o : overrides)
            replaced = replaced || _wcsnicmp(text.c_str(), o.c_str(), o.find(L'=') + 1) == 0;
        if (!replaced)
            block += text + L'\0';
    }
    FreeEnvironmentStringsW(strings);
    for (const std::wstring& o : overrides)
        block += o + L'\0';
    return block + L'\0';
}

// doctest's summary line names how many test cases passed the filter and how many failed.
bool RanOneTestCase(const std::string& output)
{
    size_t summary = output.find("test cases:");
    if (summary == std::string::npos)
        return false;
    std::string line = output.substr(summary, output.find('\n', summary) - summary);
    return line.find(" 1 passed") != std::string::npos && line.find(" 0 failed") != std::string::npos;
}

unsigned long Counter()
{
    static unsigned long counter = 0;
    return ++counter;
}

} // namespace

std::string Utf8(std::wstring_view text)
{
    std::string bytes;
    vr::AppendUtf8(bytes, std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
    return bytes;
}

std::wstring Wide(std::string_view utf8)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(size, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], size);
    return wide;
}

std::wstring AsWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::u16string AsText(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

std::wstring ExeDirectory()
{
    std::wstring path = OwnPath();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring TempDirectory()
{
    wchar_t path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, path);
    return path;
}

std::wstring Unique(const std::wstring& name)
{
    return L"vrtest_" + std::to_wstring(GetCurrentProcessId()) + L"_" + name;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    bool written = bytes.empty() || fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    return fclose(file) == 0 && written;
}

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string MessageFileBytes(const std::vector<vr::MessageRecord>& records, vr::TextEncoding encoding)
{
    return vr::WriteMessageFile(records, encoding).value_or(std::string());
}

std::string EncipheredMessageFile(const std::vector<vr::MessageRecord>& records, const std::u16string& passPhrase,
                                  vr::TextEncoding encoding)
{
    return vr::EncipherMessageFile(MessageFileBytes(records, encoding), passPhrase);
}

ScratchFile::ScratchFile(std::wstring path, const std::string& bytes)
    : path(std::move(path)), written(WriteBytes(this->path, bytes))
{
}

ScratchFile::~ScratchFile()
{
    _wunlink(path.c_str());
    ForgetStoredLanguage(path);
}

ScratchDirectory::ScratchDirectory()
    : path(TempDirectory() + Unique(L"dir" + std::to_wstring(Counter())) + L"\\")
{
    CreateDirectoryW(path.c_str(), nullptr);
}

// Also whatever a child left in the directory when it served as the child's temporary directory.
ScratchDirectory::~ScratchDirectory()
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"*").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW((path + found.cFileName).c_str());
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    RemoveDirectoryW(path.c_str());
}

std::wstring ScratchDirectory::Write(const std::wstring& name, const std::vector<vr::MessageRecord>& records) const
{
    std::wstring file = PathOf(name);
    WriteBytes(file, MessageFileBytes(records));
    return file;
}

std::vector<std::wstring> ScratchDirectory::AsTempDirectory() const { return {L"TMP=" + path, L"TEMP=" + path}; }

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

ChildRun RunChild(std::wstring commandLine, const std::vector<std::wstring>& environment,
                  const std::wstring& currentDirectory)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::wstring block = EnvironmentWith(environment);
    PROCESS_INFORMATION child{};
    ChildRun run;
    BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                  environment.empty() ? nullptr : &block[0],
                                  currentDirectory.empty() ? nullptr : currentDirectory.c_str(), &startup, &child);
    const DWORD startError = started ? 0 : GetLastError();
    CloseHandle(writeEnd);
    if (!started)  // in the output, so that a failed check of it says why nothing ran
        run.output = "could not be started: error " + std::to_string(startError) + "\n";
    else {
        run.output = ReadAll(readEnd);
        WaitForSingleObject(child.hProcess, INFINITE);
        GetExitCodeProcess(child.hProcess, &run.exitCode);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
    }
    CloseHandle(readEnd);
    return run;
}

namespace {

std::string DebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info)
{
    const SIZE_T units = info.nDebugStringLength;
    std::vector<char> bytes(units * (info.fUnicode ? 2 : 1) + 2, 0);
    SIZE_T got = 0;
    ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), bytes.size() - 2, &got);
    if (info.fUnicode)
        return Utf8(reinterpret_cast<const wchar_t*>(bytes.data()));
    wchar_t wide[4096] = {};
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), -1, wide, 4095);
    return Utf8(wide);
}

// The handles a debugger receives with the events are its to close.
void CloseEventHandles(const DEBUG_EVENT& event)
{
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && event.u.CreateProcessInfo.hFile)
        CloseHandle(event.u.CreateProcessInfo.hFile);
    if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile)
        CloseHandle(event.u.LoadDll.hFile);
}

} // namespace

DebuggedRun RunUnderDebugger(std::wstring commandLine)
{
    constexpr DWORD Patience = 60000;  // milliseconds for any one event
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    DebuggedRun run;
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                        nullptr, &startup, &child))
        return run;
    for (DEBUG_EVENT event; WaitForDebugEvent(&event, Patience);) {
        CloseEventHandles(event);
        DWORD status = DBG_CONTINUE;
        if (event.dwDebugEventCode == OUTPUT_DEBUG_STRING_EVENT)
            run.debugStrings.push_back(DebugString(child.hProcess, event.u.DebugString));
        if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
            event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
            status = DBG_EXCEPTION_NOT_HANDLED;
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
            run.exitCode = event.u.ExitProcess.dwExitCode;
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
            break;
    }
    if (run.exitCode == ~DWORD(0))
        TerminateProcess(child.hProcess, ~0u);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    return run;
}

ScenarioOutcome RunScenario(const std::string& testCase, const ScenarioSetup& setup)
{
    std::wstring command = Quoted(OwnPath()) + L" " + Quoted(L"--test-case=" + Wide(testCase)) + L" --no-skip";
    ScenarioOutcome outcome;
    outcome.run = RunChild(command, {ParameterVariable + (L"=" + setup.parameter)}, setup.currentDirectory);
    outcome.ranOneTestCase = RanOneTestCase(outcome.run.output);
    return outcome;
}

std::string CheckScenario(const std::string& testCase, const ScenarioSetup& setup)
{
    ScenarioOutcome outcome = RunScenario(testCase, setup);
    std::string parameter = Utf8(setup.parameter);
    CAPTURE(testCase);
    CAPTURE(parameter);
    INFO("child output:\n" << outcome.run.output);
    CHECK(outcome.run.exitCode == 0);
    CHECK(outcome.ranOneTestCase);
    return outcome.run.output;
}

std::wstring ScenarioParameter()
{
    wchar_t value[1024] = {};
    GetEnvironmentVariableW(ParameterVariable, value, 1023);
    return value;
}

bool KeyExists(const std::wstring& subkey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool SetValue(const std::wstring& subkey, const std::wstring& name, DWORD type, const std::vector<BYTE>& bytes)
{
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, subkey.c_str(), &key) != ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExW(key, name.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

std::optional<RegistryValue> GetValue(const std::wstring& subkey, const std::wstring& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RegistryValue value;
    value.bytes.resize(64);
    DWORD size = static_cast<DWORD>(value.bytes.size());
    LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.bytes.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    value.bytes.resize(size);
    return value;
}

void DeleteValue(const std::wstring& subkey, const std::wstring& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
}

std::vector<BYTE> DwordBytes(DWORD value)
{
    return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

bool StoreLanguage(const std::wstring& valueName, DWORD language)
{
    return SetValue(StoredLanguageKey, valueName, REG_DWORD, DwordBytes(language));
}

// As a read into a DWORD: a value of more than four bytes does not fit and reads as none.
bool StoredLanguage(const std::wstring& valueName, DWORD& language)
{
    std::optional<RegistryValue> value = GetValue(StoredLanguageKey, valueName);
    if (!value || value->bytes.size() > sizeof language)
        return false;
    std::memcpy(&language, value->bytes.data(), value->bytes.size());
    return true;
}

void ForgetStoredLanguage(const std::wstring& valueName) { DeleteValue(StoredLanguageKey, valueName); }

} // namespace vrtest
