// The conversions of format strings, compared between a source text and its translation:
// C's printf directives (as msgfmt --check compares c-format entries, and stricter where the
// program's C run-time would read an argument of another kind or one it was not given) and the
// inserts of Windows FormatMessage (%1, %1!d!).
#pragma once

#include <optional>
#include <string>

namespace vr::po {

// How sure it is that the program hands a source text to printf.
enum class FormatTrust {
    Declared,  // flagged c-format
    Apparent,  // no flag, but it reads as a format with no directive that may be literal text
    Doubtful,  // no flag, and a directive such as "% d" or "%-e", as likely "100% done" or "%-encoding"
};

// What is wrong with a translation's format. A crash-prone finding is one where the program's
// printf or FormatMessage would read an argument of another kind or one it was not given (or
// write through one, %n); its text ends in CrashProneEnding.
struct FormatFinding {
    bool error;
    bool crashProne;
    std::string what;
};

extern const char CrashProneEnding[];

// How far a source text is a printf format: Declared when flagged c-format, else Apparent or
// Doubtful; nothing when it reads as no format with an argument at all.
std::optional<FormatTrust> CFormatTrust(const std::string& source, bool flaggedCFormat);

struct FormatComparison {
    FormatTrust trust;
    bool allowFewer;       // a plural form that stands for one number only may leave it out
    bool allowPositional;  // the program calls the _p printf functions, which take %1$d
    const char* sourceName;
    const char* translationName;
};

// The most serious finding about translation as a printf format for the arguments of source, or
// nothing. Crash-prone findings and positional conversions are errors unless the trust is
// Doubtful; the rest follow msgfmt for Declared formats and are warnings otherwise.
std::optional<FormatFinding> CompareCFormats(const std::string& source, const std::string& translation,
                                             const FormatComparison& how);

// Whether text holds a FormatMessage insert (%1 to %99).
bool HasFormatMessageInserts(const std::string& text);

// The most serious finding about the FormatMessage inserts of translation against those of
// source, or nothing: an insert the source does not have or of another kind is a crash-prone
// error, one left out a warning.
std::optional<FormatFinding> CompareFormatMessageInserts(const std::string& source, const std::string& translation);

} // namespace vr::po
