#include "command_line.h"

namespace vr::run {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

size_t SkipBlanks(const std::wstring& line, size_t at)
{
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    return at;
}

// The program's name: no escapes; quotes only group.
Argument ReadProgramName(const std::wstring& line, size_t& at)
{
    Argument name{L"", at};
    const bool quoted = at < line.size() && line[at] == L'"';
    at += quoted ? 1 : 0;
    while (at < line.size() && (quoted ? line[at] != L'"' : !IsBlank(line[at])))
        name.value += line[at++];
    at += quoted && at < line.size() ? 1 : 0;
    return name;
}

// Backslashes before a quote: each pair gives one backslash, and an odd one makes the quote
// literal. Elsewhere they stand for themselves. Returns true when a quote follows them still
// to be read as a quote.
bool ReadBackslashes(const std::wstring& line, size_t& at, std::wstring& value)
{
    size_t count = 0;
    while (at < line.size() && line[at] == L'\\')
        ++count, ++at;
    const bool beforeQuote = at < line.size() && line[at] == L'"';
    value.append(beforeQuote ? count / 2 : count, L'\\');
    if (beforeQuote && count % 2 == 1) {
        value += L'"';
        ++at;
        return false;
    }
    return beforeQuote;
}

// One argument from `at` (not a blank): a quote opens or closes a quoted part, and within one
// a doubled quote stands for a quote.
Argument ReadArgument(const std::wstring& line, size_t& at)
{
    Argument argument{L"", at};
    bool inQuotes = false;
    while (at < line.size() && (inQuotes || !IsBlank(line[at]))) {
        if (line[at] == L'\\' && !ReadBackslashes(line, at, argument.value))
            continue;
        if (at < line.size() && line[at] == L'"') {
            ++at;
            if (inQuotes && at < line.size() && line[at] == L'"')
                argument.value += line[at++];
            else
                inQuotes = !inQuotes;
            continue;
        }
        if (at < line.size())
            argument.value += line[at++];
    }
    return argument;
}

} // namespace

std::vector<Argument> SplitCommandLine(const std::wstring& commandLine)
{
    size_t at = 0;
    std::vector<Argument> arguments = {ReadProgramName(commandLine, at)};
    for (at = SkipBlanks(commandLine, at); at < commandLine.size(); at = SkipBlanks(commandLine, at))
        arguments.push_back(ReadArgument(commandLine, at));
    return arguments;
}

} // namespace vr::run
