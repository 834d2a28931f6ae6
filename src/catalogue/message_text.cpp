#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "catalogue/catalogue.h"
#include "catalogue/platform.h"

namespace vr {

namespace {

constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';
constexpr char16_t Backslash = u'\\';
constexpr char16_t Quote = u'"';
constexpr char Utf8Marker[] = "#define U0";

// Layout of a record line, in characters from its start.
constexpr std::size_t ShortestRecord = 28;
constexpr std::size_t LetterAt = 8, LanguageAt = 9, UnderscoreAt = 13, KeyAt = 14, BlankAt = 25,
                      OpeningQuoteAt = 26, TextAt = 27;

bool IsLineEnd(char16_t c)
{
    return c <= CR && (c == CR || c == LF || c == 0);
}

char16_t* SkipToLineEnd(char16_t* p)
{
    while (!IsLineEnd(*p))
        ++p;
    return p;
}

// Turns the run of CR and LF at end into NULs, counting the line ends in it; the next line's
// start, or null at the text's end. A CR is followed by another character or the NUL.
char16_t* SplitLineAt(char16_t* end, std::size_t& breaks)
{
    breaks = 0;
    while (*end == CR || *end == LF) {
        if (*end == LF || end[1] != LF)
            ++breaks;
        *end++ = 0;
    }
    return *end ? end : nullptr;
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool IsOctal(char16_t c) { return c >= u'0' && c <= u'7'; }

// Reads a field as the C library's hexadecimal scan does: white space, a sign and a 0x prefix
// may come first; reading stops at the first character that is not a hexadecimal digit, and a
// field without any digit gives 0. A sign negates modulo 2^64. Fields are at most 11
// characters long, so no value can overflow.
uint64_t ScanHexField(const char16_t* field)
{
    const char16_t* p = field;
    while (*p && std::iswspace(wint_t(*p)))
        ++p;
    bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+')
        ++p;
    if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && HexValue(p[2]) >= 0)
        p += 2;
    uint64_t value = 0;
    for (int digit; (digit = HexValue(*p)) >= 0; ++p)
        value = value * 16 + uint64_t(digit);
    return negative ? 0 - value : value;
}

} // namespace

bool NextLine(char16_t*& cursor, char16_t*& line, std::size_t& length, std::size_t& breaks)
{
    if (!cursor)
        return false;
    line = cursor;
    char16_t* end = SkipToLineEnd(cursor);
    length = std::size_t(end - line);
    cursor = SplitLineAt(end, breaks);
    return true;
}

namespace {

// The characters an escape consumes after its backslash, its character c at text[r]; the
// character it yields goes to *out. n is the text's length; text[n] is its NUL, which no
// digit test accepts, so the look-ahead below never leaves the text.
std::size_t DecodeOneEscape(const char16_t* text, std::size_t r, std::size_t n, char16_t* out)
{
    char16_t c = text[r];
    switch (c) {
    case u'a': *out = 0x07; return 1;
    case u'b': *out = 0x08; return 1;
    case u'f': *out = 0x0C; return 1;
    case u'n': *out = LF; return 1;
    case u'r': *out = CR; return 1;
    case u't': *out = 0x09; return 1;
    case u'v': *out = 0x0B; return 1;
    case u'0': case u'1': case u'2': case u'3': {
        unsigned value = c - u'0';
        for (std::size_t k = 1; k < 3 && IsOctal(text[r + k]); ++k)
            value = value * 8 + (text[r + k] - u'0');
        *out = char16_t(value);
        return n - r < 3 ? n - r : 3;  // three characters, whatever they are, within the text
    }
    case u'x': {
        int d1 = HexValue(text[r + 1]), d2 = d1 >= 0 ? HexValue(text[r + 2]) : -1;
        int d3 = d2 >= 0 ? HexValue(text[r + 3]) : -1;
        if (d1 == 0 && d2 >= 0 && d3 >= 0) {
            *out = char16_t(d2 * 16 + d3);
            return 4;
        }
        if (d2 >= 0 && d3 < 0) {
            *out = char16_t(d1 * 16 + d2);
            return 3;
        }
        // Neither form: the x stands for itself, and what follows it is ordinary text.
        *out = u'x';
        return 1;
    }
    default:  // " ' ? \ and every other character stand for themselves
        *out = c;
        return 1;
    }
}

// A backslash as the text's last character is dropped, whether or not an escape came before.
void DecodeEscapesOf(char16_t* text, std::size_t n)
{
    std::size_t r = 0;
    while (r < n && text[r] != Backslash)
        ++r;
    if (r == n)
        return;
    std::size_t w = r;
    while (r < n) {
        if (text[r] != Backslash)
            text[w++] = text[r++];
        else if (r + 1 == n)
            break;
        else
            r += 1 + DecodeOneEscape(text, r + 1, n, &text[w++]);
    }
    text[w] = 0;
}

bool IsRecordMarker(const char16_t* line)
{
    static const char16_t marker[] = u"#define ";
    for (int k = 0; k < 8; ++k)
        if (line[k] != marker[k])
            return false;
    return true;
}

// Cuts a record line into its fields in place; false, and the line passed over, when it is not
// a record.
bool SplitRecord(char16_t* line, std::size_t n)
{
    if (n < ShortestRecord || line[n - 1] != Quote || !IsRecordMarker(line))
        return false;
    if ((line[LetterAt] != u'U' && line[LetterAt] != u'L') || line[UnderscoreAt] != u'_' ||
        line[BlankAt] != u' ' || line[OpeningQuoteAt] != Quote)
        return false;
    line[n - 1] = line[UnderscoreAt] = line[BlankAt] = line[OpeningQuoteAt] = 0;
    return true;
}

// The parse's memory of the last language entered, so runs of records of one language cost one
// LanguageMap lookup per run; the map's content is the same either way. The counts and the
// line number serve the load report only.
struct ParseContext {
    Catalogue& catalogue;
    LanguageId currentLanguage;
    LanguageId lastEntered = 0;
    std::size_t lineNumber = 1;
    int32_t records = 0;
    int32_t linesPassedOver = 0;
    std::size_t firstPassedOverLine = 0;
};

// A line that begins like a record but is none is worth telling a developer about; other lines
// are comments.
void PassOver(ParseContext& context, const char16_t* line)
{
    if (!IsRecordMarker(line))
        return;
    if (context.linesPassedOver++ == 0)
        context.firstPassedOverLine = context.lineNumber;
}

void EnterLanguage(ParseContext& context, LanguageId language)
{
    if (language == 0 || language == context.lastEntered)
        return;
    if (LanguageMap::Node* node = context.catalogue.languages.FindOrAdd(language)) {
        node->value = 1;
        context.lastEntered = language;
    }
}

void ParseLine(ParseContext& context, char16_t* line, std::size_t n)
{
    if (!SplitRecord(line, n)) {
        PassOver(context, line);
        return;
    }
    ++context.records;
    LanguageId language = LanguageId(ScanHexField(line + LanguageAt));
    EnterLanguage(context, language);
    if (language != context.currentLanguage)
        return;
    char16_t* text = line + TextAt;
    DecodeEscapesOf(text, n - ShortestRecord);
    if (MessageMap::Node* node = context.catalogue.messages.FindOrAdd(ScanHexField(line + KeyAt)))
        node->value = text;
}

bool HasUtf8Marker(const unsigned char* block)
{
    const char* text = reinterpret_cast<const char*>(block);
    return std::strstr(text, Utf8Marker) != nullptr;
}

// The UTF-8 block converted into a new UTF-16 text; null (nothing released) on failure.
char16_t* ConvertUtf8(const unsigned char* block)
{
    const char* bytes = reinterpret_cast<const char*>(block);
    int needed = platform::Utf8ToUtf16(bytes, nullptr, 0);
    if (needed <= 0)
        return nullptr;
    auto* text = static_cast<char16_t*>(std::malloc((std::size_t(needed) + 1) * sizeof(char16_t)));
    if (!text)
        return nullptr;
    text[needed] = 0;
    if (platform::Utf8ToUtf16(bytes, text, needed + 1) == 0) {
        std::free(text);
        return nullptr;
    }
    return text;
}

void FillReport(const ParseContext& context, LoadReport& report)
{
    report.examined = true;
    report.utf16 = !context.catalogue.fileIsUtf8;
    report.records = context.records;
    report.recordsKept = context.catalogue.messages.Count();
    report.languages = context.catalogue.languages.Count();
    report.linesPassedOver = context.linesPassedOver;
    report.firstPassedOverLine = context.firstPassedOverLine;
}

} // namespace

void DecodeEscapes(char16_t* text)
{
    if (!text)
        return;
    std::size_t n = 0;
    while (text[n])
        ++n;
    DecodeEscapesOf(text, n);
}

bool ParseMessageText(Catalogue& catalogue, LanguageId currentLanguage, unsigned char* block, LoadReport* report)
{
    if (!block)
        return false;
    catalogue.fileIsUtf8 = HasUtf8Marker(block);
    char16_t* text = reinterpret_cast<char16_t*>(block);
    if (catalogue.fileIsUtf8) {
        text = ConvertUtf8(block);
        std::free(block);
        if (!text)
            return false;
    }
    catalogue.languages.Clear();
    catalogue.messages.Clear();
    std::free(catalogue.textBuffer);
    catalogue.textBuffer = text;

    ParseContext context{catalogue, currentLanguage};
    char16_t* cursor = text;
    char16_t* line = nullptr;
    std::size_t length = 0, breaks = 0;
    while (NextLine(cursor, line, length, breaks)) {
        ParseLine(context, line, length);
        context.lineNumber += breaks;
    }
    if (report)
        FillReport(context, *report);
    return true;
}

} // namespace vr
