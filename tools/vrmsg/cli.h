// What every subcommand shares: its options, its messages, reading and writing whole files.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "commands.h"

namespace vr::msg {

struct Option {
    const char* name;  // "--pass-phrase-file", "-o"
    bool takesValue;
    const char* longName = nullptr;  // a short option's long form, under which its value is kept
};

// -o FILE is --output FILE.
const Option OutputOption = {"-o", true, "--output"};

struct ParsedArguments {
    std::map<std::string, std::string> options;  // a flag without value maps to ""
    std::vector<std::string> operands;
    bool help = false;
};

// Options may come anywhere; "--name=value" and "--name value" are the same; "--" ends them.
// False, with why set, for an unknown option or a missing value.
bool ParseArguments(const Arguments& args, const std::vector<Option>& known, ParsedArguments& parsed,
                    std::string& why);

// Prints "vrmsg COMMAND: why" and where to find the usage; returns 2.
int UsageError(const char* command, const std::string& why);

// Compiler-style diagnostics on stderr: "file:line: error: what" (no line when 0).
void Diagnose(const std::string& file, int line, const char* kind, const std::string& what);

// The program's arguments as UTF-8, the program's name first. On Windows they are read as
// UTF-16 from the command line, since the narrow argv holds only what the ANSI code page can.
Arguments CommandLineArguments(int argc, char** argv);

// fopen by a UTF-8 path, on Windows too.
std::FILE* OpenFile(const std::string& path, const char* mode);

bool ReadWholeFile(const std::string& path, std::string& bytes);

// "cannot read the file: No such file or directory": why the last ReadWholeFile or
// WriteFileReplacing failed, in the C library's words.
std::string CannotRead();
std::string CannotWrite();

// Makes the folder unless it exists; false when it cannot be had.
bool MakeFolder(const std::string& path);

// "1 error", "2 errors": a count and its noun, plural unless it is one.
std::string Counted(size_t count, const std::string& noun);

// Writes a temporary file beside path and renames it into place, so that path holds either
// its old content or all of the new one; the temporary file is removed on failure.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// The first line of a pass-phrase file, as UTF-16; false, with why set, when it cannot be read
// or holds anything but printable ASCII (the library turns a phrase into bytes under the
// locale of the moment, and only ASCII gives the same key under every locale), or is longer
// than 259.
bool ReadPassPhrase(const std::string& path, std::u16string& passPhrase, std::string& why);

} // namespace vr::msg
