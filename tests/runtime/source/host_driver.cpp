#include "runtime/source/host_driver.h"

#include <cstdio>
#include <cwchar>

#include "vrRTLu.h"

namespace {

std::wstring ProgramDirectory()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path);
    return directory.substr(0, directory.find_last_of(L'\\') + 1);
}

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

std::vector<std::string> ReadLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    std::FILE* file = _wfopen(path.c_str(), L"r");
    if (!file)
        return lines;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        lines.push_back(text);
    }
    std::fclose(file);
    return lines;
}

unsigned long Counter()
{
    static unsigned long counter = 0;
    return ++counter;
}

} // namespace

std::string Utf8(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 1 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::wstring Wide(const std::string& text)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 1 ? size - 1 : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], size);
    return wide;
}

std::wstring InitCommand(const std::wstring& file, unsigned start, const std::wstring& filter, unsigned options)
{
    wchar_t numbers[2][12];
    std::swprintf(numbers[0], 12, L"%X", start);
    std::swprintf(numbers[1], 12, L"%X", options);
    return L"init|" + file + L"|" + numbers[0] + L"|" + filter + L"|" + numbers[1];
}

std::string Hex4(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\n";
    return joined;
}

// The driver's environment with the given NAME=value entries in place of its own.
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

HostRun RunHost(const std::vector<std::wstring>& commands, const std::vector<std::wstring>& environment)
{
    wchar_t outputPath[MAX_PATH] = {};
    wchar_t directory[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, directory);
    GetTempFileNameW(directory, L"out", 0, outputPath);
    std::wstring commandLine = Quoted(ProgramDirectory() + L"source_host.exe") + L" " +
                               Quoted(std::wstring(L"out|") + outputPath);
    for (const std::wstring& command : commands)
        commandLine += L" " + Quoted(command);

    HostRun run;
    run.exitCode = ~DWORD(0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::wstring block = EnvironmentWith(environment);
    if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                       environment.empty() ? nullptr : &block[0], nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    run.lines = ReadLines(outputPath);
    DeleteFileW(outputPath);
    return run;
}

std::string Record(unsigned language, const std::wstring& source, const std::string& translation)
{
    char head[64];
    std::snprintf(head, sizeof head, "#define U%04X_%011llX \"", language, VrGetStringKey(source.c_str()));
    return head + translation + "\"";
}

Scratch::Scratch()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    directory = std::wstring(temp) + L"langtest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(Counter()) + L"\\";
    CreateDirectoryW(directory.c_str(), nullptr);
}

// Also whatever a host left in the directory when it served as the host's temporary directory.
Scratch::~Scratch()
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((directory + L"*").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW((directory + found.cFileName).c_str());
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    RemoveDirectoryW(directory.c_str());
}

std::wstring Scratch::PathOf(const std::wstring& name) { return directory + name; }

std::vector<std::wstring> Scratch::AsTempDirectory() const
{
    return {L"TMP=" + directory, L"TEMP=" + directory};
}

std::wstring Scratch::Write(const std::wstring& name, const std::vector<std::string>& lines)
{
    std::wstring path = PathOf(name);
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    for (const std::string& line : lines)
        std::fprintf(file, "%s\r\n", line.c_str());
    std::fclose(file);
    return path;
}

IsolatedRegistry::IsolatedRegistry(const wchar_t* tag)
    : subkey(std::wstring(L"Software\\VrLangTest-") + tag + L"-" + std::to_wstring(GetCurrentProcessId()))
{
    RegDeleteTreeW(HKEY_CURRENT_USER, subkey.c_str());
}

IsolatedRegistry::~IsolatedRegistry() { RegDeleteTreeW(HKEY_CURRENT_USER, subkey.c_str()); }

bool KeyExists(const std::wstring& subkey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void SetValue(const std::wstring& subkey, const std::wstring& name, DWORD type,
              const std::vector<BYTE>& bytes)
{
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, subkey.c_str(), &key) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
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

std::string LocaleText(unsigned language, LCTYPE item)
{
    wchar_t text[200] = {};
    if (GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), item, text, 200) <= 0)
        return "";
    return Utf8(text);
}
