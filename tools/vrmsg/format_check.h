// The conversions of format strings, compared between a source text and its translation:
// C's printf directives (as msgfmt --check compares c-format entries) and the inserts of
// Windows FormatMessage (%1, %1!d!).
#pragma once

#include <optional>
#include <string>

namespace vr::po {

// Whether text is a printf format with at least one directive that takes an argument.
bool LooksLikeCFormat(const std::string& text);

// Whether text holds a FormatMessage insert (%1 to %99).
bool HasFormatMessageInserts(const std::string& text);

// What is wrong with translation as a printf format for the arguments that source takes, or
// nothing. With allowFewer the translation may leave arguments out (a plural form that stands
// for one number only need not show it).
std::optional<std::string> CompareCFormats(const std::string& source, const std::string& translation,
                                           bool allowFewer, const char* sourceName, const char* translationName);

// What differs between the FormatMessage inserts of source and translation, or nothing.
std::optional<std::string> CompareFormatMessageInserts(const std::string& source, const std::string& translation);

} // namespace vr::po
