// What the Win32 host tests share: text conversions, temporary files and directories that
// remove themselves, message files written by the catalogue's own writer, child processes, the
// scenarios a test program runs again in a child, and the stored-language values in the registry.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/message_writer.h"
#include "support/export_name.h"

namespace vrtest {

// The library's export names for this build's architecture, in the order of its export table.
extern const std::vector<std::string> ExportNames;
// Their ordinals, in the same order: 1 to 20 for the header's functions, 21 for vrrun's entry.
extern const std::vector<unsigned> ExportOrdinals;

// Texts: UTF-8 for reports and the lines hosts print, char16_t for the catalogue's records.
std::string Utf8(std::wstring_view text);
std::wstring Wide(std::string_view utf8);
std::wstring AsWide(std::u16string_view text);
std::u16string AsText(std::wstring_view text);

std::wstring ExeDirectory();   // ends with a backslash
std::wstring TempDirectory();  // ends with a backslash
std::wstring Unique(const std::wstring& name);  // name with this process's id inside

bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);

// The bytes of a message file holding the records in order, as the writer gives them (empty
// when it refuses them), or the same enciphered under a pass phrase.
std::string MessageFileBytes(const std::vector<vr::MessageRecord>& records,
                             vr::TextEncoding encoding = vr::TextEncoding::Utf8);
std::string EncipheredMessageFile(const std::vector<vr::MessageRecord>& records, const std::u16string& passPhrase,
                                  vr::TextEncoding encoding = vr::TextEncoding::Utf8);

// A message file written for one test, removed with its stored language when it goes.
struct ScratchFile {
    std::wstring path;
    bool written;
    ScratchFile(std::wstring path, const std::string& bytes);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
};

// A directory of one test's own under the temporary directory; deleted with the files in it
// when it goes.
struct ScratchDirectory {
    std::wstring path;  // ends with a backslash
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    std::wstring PathOf(const std::wstring& name) const { return path + name; }
    // Writes a UTF-8 message file of the records; returns its path.
    std::wstring Write(const std::wstring& name, const std::vector<vr::MessageRecord>& records) const;
    // The environment that makes the directory a child's temporary directory, so that nothing
    // another process puts into the shared one is seen.
    std::vector<std::wstring> AsTempDirectory() const;
};

struct ChildRun {
    DWORD exitCode = ~DWORD(0);  // also when it could not be started
    std::string output;          // what it wrote to stdout and stderr
};

// Runs a command line and waits for it. environment: NAME=value entries in place of this
// process's own; currentDirectory empty: this process's.
ChildRun RunChild(std::wstring commandLine, const std::vector<std::wstring>& environment = {},
                  const std::wstring& currentDirectory = {});
std::wstring Quoted(const std::wstring& argument);

// Runs a command line as a debugger would (DEBUG_ONLY_THIS_PROCESS) and gathers what the child
// writes with OutputDebugString, each string as it came, in UTF-8. Wine hands them over as ANSI
// strings, so characters outside the ANSI code page do not come through.
struct DebuggedRun {
    DWORD exitCode = ~DWORD(0);  // also when it could not be started or did not end in time
    std::vector<std::string> debugStrings;
};
DebuggedRun RunUnderDebugger(std::wstring commandLine);

// VrInit acts once per process, so a scenario is a test case of its own, marked skip, that the
// program runs again alone in a child process.
struct ScenarioSetup {
    std::wstring parameter;         // read by the child with ScenarioParameter()
    std::wstring currentDirectory;  // empty: the parent's
};
struct ScenarioOutcome {
    ChildRun run;
    bool ranOneTestCase = false;
};
ScenarioOutcome RunScenario(const std::string& testCase, const ScenarioSetup& setup = {});
// Runs the scenario and checks that it ran alone and passed; returns its output.
std::string CheckScenario(const std::string& testCase, const ScenarioSetup& setup = {});
std::wstring ScenarioParameter();

// Values below HKEY_CURRENT_USER.
struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
};
bool KeyExists(const std::wstring& subkey);
bool SetValue(const std::wstring& subkey, const std::wstring& name, DWORD type, const std::vector<BYTE>& bytes);
std::optional<RegistryValue> GetValue(const std::wstring& subkey, const std::wstring& name);
void DeleteValue(const std::wstring& subkey, const std::wstring& name);
std::vector<BYTE> DwordBytes(DWORD value);

// HKCU\Software\VERBARIUM: the language stored for a message file, under its path.
extern const wchar_t StoredLanguageKey[];
bool StoreLanguage(const std::wstring& valueName, DWORD language);
bool StoredLanguage(const std::wstring& valueName, DWORD& language);
void ForgetStoredLanguage(const std::wstring& valueName);

} // namespace vrtest
