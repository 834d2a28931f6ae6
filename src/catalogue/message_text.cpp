#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "catalogue/catalogue.h"
#include "catalogue/message_parse.h"
#include "catalogue/platform.h"
#include "catalogue/record_format.h"

namespace vr {

namespace {

constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';
constexpr char16_t Backslash = u'\\';


bool IsOctal(char16_t c) { return c >= u'0' && c <= u'7'; }

} // namespace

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
        int d1 = HexDigitValue(text[r + 1]), d2 = d1 >= 0 ? HexDigitValue(text[r + 2]) : -1;
        int d3 = d2 >= 0 ? HexDigitValue(text[r + 3]) : -1;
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

} // namespace

// A backslash as the text's last character is dropped, whether or not an escape came before.
// Returns the decoded length.
std::size_t DecodeEscapesOf(char16_t* text, std::size_t n)
{
    std::size_t r = 0;
    while (r < n && text[r] != Backslash)
        ++r;
    if (r == n)
        return n;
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
    return w;
}

namespace {

// A line that begins like a record but is none is worth telling a developer about; other lines
// are comments.
void PassOver(LoadBuilder& builder, const char* why)
{
    if (builder.linesPassedOver++ == 0)
        builder.firstPassedOverLine = builder.lineNumber;
    if (builder.observer && builder.observer->passedOver)
        builder.observer->passedOver(builder.observer->context, builder.lineNumber, why);
}

void CountRecord(LoadBuilder& builder, LanguageId language, StringKey key)
{
    ++builder.records;
    if (builder.observer && builder.observer->record)
        builder.observer->record(builder.observer->context, builder.lineNumber, language, key);
}

void EnterLanguage(LoadBuilder& builder, LanguageId language)
{
    if (language == 0 || language == builder.lastEntered)
        return;
    if (LanguageMap::Node* node = builder.catalogue.languages.FindOrAdd(language)) {
        node->value = 1;
        builder.lastEntered = language;
    } else {
        builder.failed = true;
    }
}

// The text, already in the arena, becomes the key's; a later record of a key replaces the
// earlier one's text, in the earlier one's place in the map.
void EnterMessage(LoadBuilder& builder, MessageMap& map, KeyIndex& index, StringKey key, const char16_t* text)
{
    if (MessageNode* node = IndexFind(index, key)) {
        node->value = text;
        return;
    }
    MessageNode* node = map.AddAbsent(key);
    if (node && IndexInsert(index, node))
        node->value = text;
    else
        builder.failed = true;  // a node left without a text is dropped with the catalogue
}

void EnterMessage(LoadBuilder& builder, StringKey key, const char16_t* text)
{
    EnterMessage(builder, builder.catalogue.messages, builder.catalogue.index, key, text);
}

char16_t* CopyToArena(LoadBuilder& builder, const char16_t* text, std::size_t length)
{
    char16_t* room = ArenaAllocate(builder.catalogue.texts, length + 1);
    if (!room) {
        builder.failed = true;
        return nullptr;
    }
    std::memcpy(room, text, length * sizeof(char16_t));
    room[length] = 0;
    return room;
}

void KeepText(LoadBuilder& builder, StringKey key, const char16_t* text, std::size_t length)
{
    if (char16_t* room = CopyToArena(builder, text, length))
        EnterMessage(builder, key, room);
}

// A UTF-8 text of `count` bytes (bytes[count] may be overwritten) converted on its own through
// the platform's decoder into the arena, then decoded there. Each byte gives at most one code
// unit, so count + 1 units always hold it; the room not needed goes back.
void KeepUtf8Text(LoadBuilder& builder, StringKey key, unsigned char* bytes, std::size_t count)
{
    bytes[count] = 0;
    char16_t* room = count < 0x7FFFFFFF ? ArenaAllocate(builder.catalogue.texts, count + 1) : nullptr;
    int written = room ? platform::Utf8ToUtf16(reinterpret_cast<char*>(bytes), room, int(count + 1)) : 0;
    if (written <= 0) {
        builder.failed = true;
        return;
    }
    std::size_t length = DecodeEscapesOf(room, std::size_t(written) - 1);
    ArenaGiveBack(builder.catalogue.texts, count - length);
    EnterMessage(builder, key, room);
}

// While the first 27 bytes are ASCII, each is one character at its own position, so the
// record's layout can be checked on the bytes.
bool HasAsciiLayout(const unsigned char* line)
{
    for (std::size_t k = 0; k < TextAt; ++k)
        if (line[k] >= 0x80)
            return false;
    return true;
}

// A line whose layout bytes go beyond ASCII is converted whole, as a whole-file conversion
// would have given it, and parsed as UTF-16.
void ParseConvertedLine(LoadBuilder& builder, unsigned char* line, std::size_t n)
{
    if (n >= 0x7FFFFFFF)
        return;
    if (builder.scratchUnits < n + 1) {
        auto* grown = static_cast<char16_t*>(std::realloc(builder.scratch, (n + 1) * sizeof(char16_t)));
        if (!grown) {
            builder.failed = true;
            return;
        }
        builder.scratch = grown;
        builder.scratchUnits = n + 1;
    }
    line[n] = 0;
    int written = platform::Utf8ToUtf16(reinterpret_cast<char*>(line), builder.scratch, int(n + 1));
    if (written > 0)
        ParseUtf16Line(builder, builder.scratch, std::size_t(written) - 1);
    else
        builder.failed = true;
}

} // namespace

void KeepPluralForm(LoadBuilder& builder, StringKey key, const char16_t* text, std::size_t length)
{
    if (char16_t* room = CopyToArena(builder, text, length))
        EnterMessage(builder, builder.catalogue.pluralForms, builder.catalogue.pluralIndex, key, room);
}

LoadBuilder::~LoadBuilder()
{
    std::free(scratch);
}

void DecodeEscapes(char16_t* text)
{
    if (!text)
        return;
    std::size_t n = 0;
    while (text[n])
        ++n;
    DecodeEscapesOf(text, n);
}

bool SplitRecordFields(char16_t* line, std::size_t n, RecordFields& record)
{
    if (!StartsLikeRecord(line, n) || WhyNotARecord(line, n))
        return false;
    record.language = RecordLanguage(line);
    record.key = RecordKey(line);
    record.text = line + TextAt;
    record.textLength = n - ShortestRecord;
    line[n - 1] = 0;
    return true;
}

void ParseUtf16Line(LoadBuilder& builder, char16_t* line, std::size_t n)
{
    if (!StartsLikeRecord(line, n))
        return ParsePluralLine(builder, line, n);
    if (const char* why = WhyNotARecord(line, n))
        return PassOver(builder, why);
    RecordFields record;
    SplitRecordFields(line, n, record);
    CountRecord(builder, record.language, record.key);
    EnterLanguage(builder, record.language);
    if (record.language != builder.currentLanguage || builder.failed)
        return;
    std::size_t length = DecodeEscapesOf(record.text, record.textLength);
    KeepText(builder, record.key, record.text, length);
}

// The checks that need no conversion come first: a line that fails them is no record whatever
// its other bytes are, since the decoder turns every ASCII byte into its own character.
void ParseUtf8Line(LoadBuilder& builder, unsigned char* line, std::size_t n)
{
    if (PluralLineKindOf(line, n) != PluralLineKind::None && RecordLanguage(line) == builder.currentLanguage)
        return ParseConvertedLine(builder, line, n);
    if (!StartsLikeRecord(line, n))
        return;
    if (const char* why = WhyNotARecordEnd(line, n))
        return PassOver(builder, why);
    if (!HasAsciiLayout(line))
        return ParseConvertedLine(builder, line, n);
    if (const char* why = WhyNotARecordLayout(line))
        return PassOver(builder, why);
    LanguageId language = RecordLanguage(line);
    StringKey key = RecordKey(line);
    CountRecord(builder, language, key);
    EnterLanguage(builder, language);
    if (language != builder.currentLanguage || builder.failed)
        return;
    KeepUtf8Text(builder, key, line + TextAt, n - ShortestRecord);
}

} // namespace vr
