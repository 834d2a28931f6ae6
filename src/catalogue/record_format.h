// The record line of a message file, for every reader and writer of one (the library, vrmsg's
// build, check and dump): its layout, the test that tells a record from any other line, the
// reading of its hexadecimal fields, the longest source text it can key, and the markers that
// tell a text's encoding and a plain file from an enciphered one.
//
//   #define ULLLL_KKKKKKKKKKK "text"
//   0       8    13         25 27
//
// Beside the records, plural lines: a language's plural rule (its Plural-Forms value), and the
// further forms (1 to 99, two hexadecimal digits) of a plural entry, keyed by its singular text:
//
//   #plural ULLLL "nplurals=3; plural=...;"
//   #plural ULLLL_KKKKKKKKKKK FF "text"
//   0       8    13         25 28 30
//
// They do not start with RecordMarker, so a reader that knows only records passes over them as
// it passes over comments; a writer puts them behind every record.
//
// Invariant: a line is a record exactly when it starts with RecordMarker and WhyNotARecord gives
// null, a plural line when PluralLineKindOf says so; every caller asks these, none looks at the
// positions itself. Lines are in units of the
// text's encoding: char16_t, or the bytes of a UTF-8 line whose first TextAt bytes are ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwctype>

namespace vr {

constexpr char RecordMarker[] = "#define ";
constexpr std::size_t RecordMarkerLength = sizeof RecordMarker - 1;
constexpr std::size_t ShortestRecord = 28;  // the marker, the fields and two quotes: an empty text
constexpr std::size_t LetterAt = 8, LanguageAt = 9, UnderscoreAt = 13, KeyAt = 14, BlankAt = 25,
                      OpeningQuoteAt = 26, TextAt = 27;
constexpr std::size_t LanguageDigits = UnderscoreAt - LanguageAt, KeyDigits = BlankAt - KeyAt;

// The key field's first three digits hold the source text's length.
constexpr std::size_t LongestSourceText = 0xFFF;

// A text is UTF-8 when these bytes stand in it before its first zero byte; a writer of UTF-8
// makes sure they do.
constexpr char Utf8Marker[] = "#define U0";
constexpr std::size_t Utf8MarkerLength = sizeof Utf8Marker - 1;

// A file is plain, not enciphered, when these 7 bytes stand in its first PlainMarkerReach bytes
// before any zero byte; an empty file is plain too, as there is nothing to decipher.
// The odds that enciphered bytes, which are as good as random, hold it: the search ends at the
// first zero byte, so position i is searched with the odds (255/256)^i that no zero byte came
// before it, and the marker stands there with the odds 2^-56. The sum over all positions is at
// most 2^-56 * 256 = 2^-48, about 3.6e-15 (the former reach of 499 bytes gave 3.0e-15): the
// reach adds nearly nothing, since a zero byte almost always comes within the first few hundred.
constexpr char PlainMarker[] = "#define";
constexpr std::size_t PlainMarkerLength = sizeof PlainMarker - 1;
constexpr std::size_t PlainMarkerReach = 64 * 1024;

// A byte-order mark at the very start of a text is passed over: EF BB BF in UTF-8, FEFF in
// UTF-16. Its length in units at the start of line, or 0.
inline std::size_t ByteOrderMarkLength(const unsigned char* line, std::size_t n)
{
    return n >= 3 && line[0] == 0xEF && line[1] == 0xBB && line[2] == 0xBF ? 3 : 0;
}
inline std::size_t ByteOrderMarkLength(const char16_t* line, std::size_t n)
{
    return n >= 1 && line[0] == 0xFEFF ? 1 : 0;
}

template <class Unit>
bool StartsLikeRecord(const Unit* line, std::size_t n)
{
    if (n < RecordMarkerLength)
        return false;
    for (std::size_t k = 0; k < RecordMarkerLength; ++k)
        if (line[k] != Unit(RecordMarker[k]))
            return false;
    return true;
}

// The length and the closing quote; these need no look at the fields.
template <class Unit>
const char* WhyNotARecordEnd(const Unit* line, std::size_t n)
{
    if (n < ShortestRecord)
        return "too short for a record";
    if (line[n - 1] != Unit('"'))
        return "the line does not end with the closing quote (is something behind it?)";
    return nullptr;
}

// The characters between the fields.
template <class Unit>
const char* WhyNotARecordLayout(const Unit* line)
{
    if (line[LetterAt] != Unit('U') && line[LetterAt] != Unit('L'))
        return "the letter after \"#define \" is neither U nor L";
    if (line[UnderscoreAt] != Unit('_'))
        return "no '_' between the language and the key";
    if (line[BlankAt] != Unit(' '))
        return "no blank after the key";
    if (line[OpeningQuoteAt] != Unit('"'))
        return "no opening quote after the blank";
    return nullptr;
}

// Why a line that starts like a record is none, or null when it is a record.
template <class Unit>
const char* WhyNotARecord(const Unit* line, std::size_t n)
{
    const char* why = WhyNotARecordEnd(line, n);
    return why ? why : WhyNotARecordLayout(line);
}

inline int HexDigitValue(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// A field of `count` units read as the C library's hexadecimal scan reads it: white space, a
// sign and a 0x prefix may come first; reading stops at the first unit that is not a
// hexadecimal digit, and a field without a digit gives 0. A sign negates modulo 2^64. Fields
// are at most 11 units long, so no value can overflow.
template <class Unit>
uint64_t ScanHexField(const Unit* field, std::size_t count)
{
    const Unit* p = field;
    const Unit* end = field + count;
    while (p < end && *p && std::iswspace(wint_t(*p)))
        ++p;
    bool negative = p < end && *p == Unit('-');
    if (p < end && (*p == Unit('-') || *p == Unit('+')))
        ++p;
    if (end - p > 2 && p[0] == Unit('0') && (p[1] == Unit('x') || p[1] == Unit('X')) && HexDigitValue(p[2]) >= 0)
        p += 2;
    uint64_t value = 0;
    for (int digit; p < end && (digit = HexDigitValue(*p)) >= 0; ++p)
        value = value * 16 + uint64_t(digit);
    return negative ? 0 - value : value;
}

// The two fields of a record line.
template <class Unit>
uint16_t RecordLanguage(const Unit* line)
{
    return uint16_t(ScanHexField(line + LanguageAt, LanguageDigits));
}
template <class Unit>
uint64_t RecordKey(const Unit* line)
{
    return ScanHexField(line + KeyAt, KeyDigits);
}

constexpr char PluralMarker[] = "#plural U";
constexpr std::size_t PluralMarkerLength = sizeof PluralMarker - 1;
constexpr std::size_t RuleQuoteAt = 14, RuleTextAt = 15, FormAt = 26, FormDigits = 2, FormBlankAt = 28,
                      FormQuoteAt = 29, FormTextAt = 30;
constexpr unsigned LastPluralForm = 99;

enum class PluralLineKind { None, Rule, Form };

template <class Unit>
bool IsHexDigits(const Unit* field, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k)
        if (HexDigitValue(field[k]) < 0)
            return false;
    return true;
}

template <class Unit>
bool HasPluralLayout(const Unit* line, std::size_t n, std::size_t quoteAt)
{
    if (n <= quoteAt + 1 || line[quoteAt] != Unit('"') || line[n - 1] != Unit('"'))
        return false;
    for (std::size_t k = 0; k < PluralMarkerLength; ++k)
        if (line[k] != Unit(PluralMarker[k]))
            return false;
    return IsHexDigits(line + LanguageAt, LanguageDigits);
}

// What a line is of the two plural lines, by its layout; the rule's text and a form's number are
// the reader's to judge.
template <class Unit>
PluralLineKind PluralLineKindOf(const Unit* line, std::size_t n)
{
    if (HasPluralLayout(line, n, RuleQuoteAt) && line[UnderscoreAt] == Unit(' '))
        return PluralLineKind::Rule;
    if (HasPluralLayout(line, n, FormQuoteAt) && line[UnderscoreAt] == Unit('_') && line[BlankAt] == Unit(' ') &&
        line[FormBlankAt] == Unit(' ') && IsHexDigits(line + KeyAt, KeyDigits) && IsHexDigits(line + FormAt, FormDigits))
        return PluralLineKind::Form;
    return PluralLineKind::None;
}

template <class Unit>
unsigned PluralLineForm(const Unit* line)
{
    return unsigned(ScanHexField(line + FormAt, FormDigits));
}

} // namespace vr
