// Drives source_host.exe: every scenario runs in a process of its own, since VrInit acts once
// per process. Also the registry key a scenario needs, removed again afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/host_support.h"
#include "vrRTLu.h"

// The options of a scripted host that neither hooks nor redirects.
constexpr unsigned NoHookNoRedirect = NoHook | NoStringRedirect;

struct HostRun {
    DWORD exitCode = 0;
    std::vector<std::string> lines;  // one per command, UTF-8
    std::vector<std::string> debugStrings;  // under a debugger: what the host wrote with OutputDebugString
};

// Runs source_host.exe (beside this program) with the commands, each a '|'-separated list;
// environment: NAME=value entries that replace the driver's own for the host.
HostRun RunHost(const std::vector<std::wstring>& commands, const std::vector<std::wstring>& environment = {});
// The same as a debugger of the host, which gathers the host's debug strings.
HostRun RunHostUnderDebugger(const std::vector<std::wstring>& commands);

// "init|<file>|<start>|<filter>|<options>": file "-" for none or "#<id>" for a resource; filter
// "-" for none or identifiers separated by commas. With a pass phrase ("-" for none) and a
// redirection ("-", "scan", "scannone", "slot" or "badslot"), "|<pass phrase>|<redirection>".
std::wstring InitCommand(const std::wstring& file, unsigned start, const std::wstring& filter, unsigned options);
std::wstring InitCommand(const std::wstring& file, unsigned start, const std::wstring& filter, unsigned options,
                         const std::wstring& passPhrase, const std::wstring& redirection);
// A language identifier as the host prints it: four hexadecimal digits, capitals.
std::string Hex4(unsigned value);
// One check per command: its line against the line of `expected` (lines ended by '\n') in the
// same place, each printed with the command it answers.
void CheckLines(const std::vector<std::wstring>& commands, const std::vector<std::string>& lines,
                const std::string& expected);

// A key that stands in for HKEY_CURRENT_USER in a host given "isolate|<Subkey()>"; deleted
// with everything below it when it goes.
struct IsolatedRegistry {
    std::wstring subkey;
    explicit IsolatedRegistry(const wchar_t* tag);
    ~IsolatedRegistry();
    std::wstring IsolateCommand() const { return L"isolate|" + subkey; }
    // The host's HKEY_CURRENT_USER\Software\VERBARIUM.
    std::wstring StoredLanguageKey() const { return subkey + L"\\" + vrtest::StoredLanguageKey; }
};

// What GetLocaleInfoW reports for the language, in UTF-8; empty when it reports nothing.
std::string LocaleText(unsigned language, LCTYPE item);
