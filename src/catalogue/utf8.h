// UTF-16 to bytes: UTF-8 for writing message files and for handing paths to the native C
// library, UTF-16LE for writing message files; and the one reading of UTF-8 sequences, for the
// native decoder and the tools' check of their texts.
#pragma once

#include <cstddef>
#include <string>

namespace vr {

// Appends text as UTF-8. A lone surrogate has no UTF-8 form: false, with out partly extended.
bool AppendUtf8(std::string& out, std::u16string_view text);

// Appends text as UTF-16LE, two bytes a code unit, low byte first; every text has that form.
void AppendUtf16LE(std::string& out, std::u16string_view text);

// The sequence at p, before end (p < end): the bytes it takes, and its character in c. A
// malformed sequence (an overlong form, a surrogate, beyond U+10FFFF, cut short) gives U+FFFD
// and takes its lead byte and the continuation bytes that were valid so far; wellFormed tells.
std::size_t DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& c, bool& wellFormed);

// Well-formed UTF-8 as the Unicode standard defines it.
bool IsUtf8(std::string_view bytes);

} // namespace vr
