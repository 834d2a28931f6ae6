#include "runtime/source/host_driver.h"

#include <doctest.h>

#include <cstdio>
#include <cwchar>

using namespace vrtest;

namespace {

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

} // namespace

std::wstring InitCommand(const std::wstring& file, unsigned start, const std::wstring& filter, unsigned options)
{
    wchar_t numbers[2][12];
    std::swprintf(numbers[0], 12, L"%X", start);
    std::swprintf(numbers[1], 12, L"%X", options);
    return L"init|" + file + L"|" + numbers[0] + L"|" + filter + L"|" + numbers[1];
}

std::wstring InitCommand(const std::wstring& file, unsigned start, const std::wstring& filter, unsigned options,
                         const std::wstring& passPhrase, const std::wstring& redirection)
{
    return InitCommand(file, start, filter, options) + L"|" + passPhrase + L"|" + redirection;
}

std::string Hex4(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

void CheckLines(const std::vector<std::wstring>& commands, const std::vector<std::string>& lines,
                const std::string& expected)
{
    std::vector<std::string> wanted;
    for (size_t start = 0, end; start < expected.size(); start = end + 1) {
        end = expected.find('\n', start);
        wanted.push_back(expected.substr(start, end - start));
    }
    CHECK(lines.size() == wanted.size());
    for (size_t i = 0; i < lines.size() && i < wanted.size(); ++i) {
        INFO("result of command ", i + 1, " \"", i < commands.size() ? Utf8(commands[i]) : "?", "\"");
        CHECK(lines[i] == wanted[i]);
    }
}

namespace {

// Runs the host with its output file; `start` runs the command line and gives the run.
template <class Start>
HostRun RunHostWith(const std::vector<std::wstring>& commands, Start start)
{
    wchar_t outputPath[MAX_PATH] = {};
    GetTempFileNameW(TempDirectory().c_str(), L"out", 0, outputPath);
    std::wstring commandLine = Quoted(ExeDirectory() + L"source_host.exe") + L" " +
                               Quoted(std::wstring(L"out|") + outputPath);
    for (const std::wstring& command : commands)
        commandLine += L" " + Quoted(command);
    HostRun run = start(commandLine);
    run.lines = ReadLines(outputPath);
    DeleteFileW(outputPath);
    return run;
}

} // namespace

HostRun RunHost(const std::vector<std::wstring>& commands, const std::vector<std::wstring>& environment)
{
    return RunHostWith(commands, [&](const std::wstring& commandLine) {
        HostRun run;
        run.exitCode = RunChild(commandLine, environment).exitCode;
        return run;
    });
}

HostRun RunHostUnderDebugger(const std::vector<std::wstring>& commands)
{
    return RunHostWith(commands, [](const std::wstring& commandLine) {
        DebuggedRun debugged = RunUnderDebugger(commandLine);
        HostRun run;
        run.exitCode = debugged.exitCode;
        run.debugStrings = debugged.debugStrings;
        return run;
    });
}

IsolatedRegistry::IsolatedRegistry(const wchar_t* tag)
    : subkey(std::wstring(L"Software\\VrLangTest-") + tag + L"-" + std::to_wstring(GetCurrentProcessId()))
{
    RegDeleteTreeW(HKEY_CURRENT_USER, subkey.c_str());
}

IsolatedRegistry::~IsolatedRegistry() { RegDeleteTreeW(HKEY_CURRENT_USER, subkey.c_str()); }

std::string LocaleText(unsigned language, LCTYPE item)
{
    wchar_t text[200] = {};
    if (GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), item, text, 200) <= 0)
        return "";
    return Utf8(text);
}
