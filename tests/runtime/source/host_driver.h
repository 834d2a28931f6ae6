// Drives source_host.exe: every scenario runs in a process of its own, since VrInit acts once
// per process. Also the files and registry keys a scenario needs, removed again afterwards.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct HostRun {
    DWORD exitCode = 0;
    std::vector<std::string> lines;  // one per command, UTF-8
};

// Runs source_host.exe (beside this program) with the commands, each a '|'-separated list;
// environment: NAME=value entries that replace the driver's own for the host.
HostRun RunHost(const std::vector<std::wstring>& commands, const std::vector<std::wstring>& environment = {});

std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& text);
// "init|<file>|<start>|<filter>|<options>": file "-" for none or "#<id>" for a resource; filter
// "-" for none or identifiers separated by commas.
std::wstring InitCommand(const std::wstring& file, unsigned start, const std::wstring& filter, unsigned options);
// A language identifier as the host prints it: four hexadecimal digits, capitals.
std::string Hex4(unsigned value);
std::string Joined(const std::vector<std::string>& lines);

// The record line that translates source into translation for language (no escapes written:
// the translation must hold no backslash, CR or LF).
std::string Record(unsigned language, const std::wstring& source, const std::string& translation);

// Files of one test in a directory of its own under the temporary directory; all deleted,
// directory included, when it goes.
struct Scratch {
    std::wstring directory;  // ends with a backslash
    Scratch();
    ~Scratch();
    std::wstring Write(const std::wstring& name, const std::vector<std::string>& lines);
    std::wstring PathOf(const std::wstring& name);
    // The environment that makes the directory a host's temporary directory, so that nothing
    // another process puts into the shared one is seen.
    std::vector<std::wstring> AsTempDirectory() const;
};

// A key that stands in for HKEY_CURRENT_USER in a host given "isolate|<Subkey()>"; deleted
// with everything below it when it goes.
struct IsolatedRegistry {
    std::wstring subkey;
    explicit IsolatedRegistry(const wchar_t* tag);
    ~IsolatedRegistry();
    std::wstring IsolateCommand() const { return L"isolate|" + subkey; }
    // The host's HKEY_CURRENT_USER\Software\VERBARIUM.
    std::wstring StoredLanguageKey() const { return subkey + L"\\Software\\VERBARIUM"; }
};

struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
};

bool KeyExists(const std::wstring& subkey);
void SetValue(const std::wstring& subkey, const std::wstring& name, DWORD type,
              const std::vector<BYTE>& bytes);
std::optional<RegistryValue> GetValue(const std::wstring& subkey, const std::wstring& name);
void DeleteValue(const std::wstring& subkey, const std::wstring& name);

// What GetLocaleInfoW reports for the language, in UTF-8; empty when it reports nothing.
std::string LocaleText(unsigned language, LCTYPE item);
