// Running VrInit scenarios: VrInit acts once per process, so every scenario is a test case of
// its own, skipped in an ordinary run, that the program runs again in a child process of its own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "catalogue/message_writer.h"

namespace scenario {

struct Outcome {
    DWORD exitCode = 0;
    std::string output;  // the child's stdout and stderr
    bool ranOneTestCase = false;
};

struct ChildSetup {
    std::wstring parameter;         // read by the child with Parameter()
    std::wstring currentDirectory;  // empty: the parent's
};

// Runs this program again with only the named test case (which must be marked skip), waits for
// it and collects its output.
Outcome Run(const std::string& testCase, const ChildSetup& setup = {});

// Runs the named scenario in a child and checks that it ran and passed; returns its output.
std::string Check(const std::string& testCase, const ChildSetup& setup = {});

std::wstring Parameter();
std::wstring ExeDirectory();  // ends with a backslash
std::wstring TempDirectory();  // ends with a backslash
std::wstring Unique(const std::wstring& name);  // name with this process's id inside

bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);

// A plain UTF-8 message file of the records, or the same enciphered under a pass phrase.
std::string MessageFile(const std::vector<vr::MessageRecord>& records);
std::string EncipheredMessageFile(const std::vector<vr::MessageRecord>& records, const std::u16string& passPhrase);

// HKCU\Software\VERBARIUM values: the stored language of a message file.
bool StoreLanguage(const std::wstring& valueName, DWORD language);
bool StoredLanguage(const std::wstring& valueName, DWORD& language);
void ForgetStoredLanguage(const std::wstring& valueName);

// A message file written for one scenario, removed with its stored language at the end.
struct ScratchFile {
    std::wstring path;
    ScratchFile(std::wstring path, const std::string& bytes);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
};

std::wstring Wide(const std::u16string& text);
std::u16string Text(const std::wstring& text);

} // namespace scenario
