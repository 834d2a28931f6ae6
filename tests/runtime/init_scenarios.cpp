#include "init_scenarios.h"

#include <doctest.h>

#include <cstdio>

namespace scenario {

namespace {

const wchar_t ParameterVariable[] = L"VR_SCENARIO_PARAMETER";
const wchar_t StoredLanguageKey[] = L"Software\\VERBARIUM";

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

// doctest's summary line names how many test cases passed the filter and how many failed.
bool RanOneTestCase(const std::string& output)
{
    size_t summary = output.find("test cases:");
    if (summary == std::string::npos)
        return false;
    std::string line = output.substr(summary, output.find('\n', summary) - summary);
    return line.find(" 1 passed") != std::string::npos && line.find(" 0 failed") != std::string::npos;
}

} // namespace

Outcome Run(const std::string& testCase, const ChildSetup& setup)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    SetEnvironmentVariableW(ParameterVariable, setup.parameter.c_str());

    std::wstring command = L"\"" + OwnPath() + L"\" \"--test-case=" +
                           std::wstring(testCase.begin(), testCase.end()) + L"\" --no-skip";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION child{};
    Outcome outcome;
    outcome.exitCode = 0xFFFFFFFF;
    BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  setup.currentDirectory.empty() ? nullptr : setup.currentDirectory.c_str(),
                                  &startup, &child);
    CloseHandle(writeEnd);
    if (started) {
        outcome.output = ReadAll(readEnd);
        WaitForSingleObject(child.hProcess, INFINITE);
        GetExitCodeProcess(child.hProcess, &outcome.exitCode);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
    }
    CloseHandle(readEnd);
    SetEnvironmentVariableW(ParameterVariable, nullptr);
    outcome.ranOneTestCase = RanOneTestCase(outcome.output);
    return outcome;
}

std::string Check(const std::string& testCase, const ChildSetup& setup)
{
    Outcome outcome = Run(testCase, setup);
    std::string parameter(setup.parameter.begin(), setup.parameter.end());
    CAPTURE(testCase);
    CAPTURE(parameter);
    INFO("child output:\n" << outcome.output);
    CHECK(outcome.exitCode == 0);
    CHECK(outcome.ranOneTestCase);
    return outcome.output;
}

std::wstring Parameter()
{
    wchar_t value[1024] = {};
    GetEnvironmentVariableW(ParameterVariable, value, 1023);
    return value;
}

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
    return L"vrinit_" + std::to_wstring(GetCurrentProcessId()) + L"_" + name;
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

std::string MessageFile(const std::vector<vr::MessageRecord>& records)
{
    return vr::WriteMessageFile(records, vr::TextEncoding::Utf8).value_or(std::string());
}

std::string EncipheredMessageFile(const std::vector<vr::MessageRecord>& records, const std::u16string& passPhrase)
{
    return vr::EncipherMessageFile(MessageFile(records), passPhrase);
}

bool StoreLanguage(const std::wstring& valueName, DWORD language)
{
    HKEY key;
    if (RegCreateKeyW(HKEY_CURRENT_USER, StoredLanguageKey, &key) != ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExW(key, valueName.c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&language), sizeof language);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool StoredLanguage(const std::wstring& valueName, DWORD& language)
{
    HKEY key;
    if (RegOpenKeyW(HKEY_CURRENT_USER, StoredLanguageKey, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = sizeof language;
    LONG result = RegQueryValueExW(key, valueName.c_str(), nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&language), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

void ForgetStoredLanguage(const std::wstring& valueName)
{
    HKEY key;
    if (RegOpenKeyW(HKEY_CURRENT_USER, StoredLanguageKey, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, valueName.c_str());
    RegCloseKey(key);
}

ScratchFile::ScratchFile(std::wstring path, const std::string& bytes) : path(std::move(path))
{
    WriteBytes(this->path, bytes);
}

ScratchFile::~ScratchFile()
{
    _wunlink(path.c_str());
    ForgetStoredLanguage(path);
}

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }
std::u16string Text(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

} // namespace scenario
