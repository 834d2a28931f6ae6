// vrrun's own command line read as the system's rules read it (CommandLineToArgvW), each
// argument with the place it starts at, so that the program's part can be handed on verbatim:
// re-quoting what was parsed could change what the program gets.
#pragma once

#include <string>
#include <vector>

namespace vr::run {

struct Argument {
    std::wstring value;  // as the program sees it: quotes and escaping backslashes taken away
    size_t start;        // where it begins in the command line
};

// Every argument of a command line, the program's name first. The name ends at the first
// blank, or at the closing quote when it begins with one; the others follow the rules of
// blanks, quotes and backslashes of the C run-time library.
std::vector<Argument> SplitCommandLine(const std::wstring& commandLine);

} // namespace vr::run
