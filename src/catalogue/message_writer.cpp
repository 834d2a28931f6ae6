#include "catalogue/message_writer.h"

#include <cstring>

#include "catalogue/crc_table.h"
#include "catalogue/file_cipher.h"
#include "catalogue/record_format.h"
#include "catalogue/utf8.h"

namespace vr {

constexpr char16_t Backslash = u'\\';

template <class Char>
static void AppendHex(std::basic_string<Char>& out, uint64_t value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += Char(hex[(value >> shift) & 0xF]);
}

// Backslashes are doubled and line breaks escaped so a record stays one line. Other control
// characters take the \x0HH form, which ends after its two digits whatever follows. Every
// escape written is of fixed length and begins with a backslash of its own, so characters
// that could begin an escape (digits, x) never follow a lone backslash.
// The characters escaped are all ASCII, so UTF-8 text is escaped byte by byte as UTF-16 text
// is unit by unit.
template <class Text, class Char>
static bool AppendEscaped(std::basic_string<Char>& out, const Text& text)
{
    for (auto c : text) {
        if (c == 0)
            return false;
        if (c == Backslash)
            out += Char('\\'), out += Char('\\');
        else if (c == u'\r')
            out += Char('\\'), out += Char('r');
        else if (c == u'\n')
            out += Char('\\'), out += Char('n');
        else if (c >= 0 && c < 0x20 && c != u'\t') {
            out += Char('\\'), out += Char('x'), out += Char('0');
            AppendHex(out, uint64_t(c), 2);
        } else
            out += c;
    }
    return true;
}

template <class Char>
static void AppendAscii(std::basic_string<Char>& line, const char* text)
{
    for (; *text; ++text)
        line += Char(*text);
}

// Everything of a record line before its translation: "#define ULLLL_SSSCCCCCCCC \"", or of a
// plural line "#plural ULLLL_SSSCCCCCCCC FF \"" and "#plural ULLLL \"".
template <class Char, class Record>
static bool AppendRecordStart(std::basic_string<Char>& line, const CrcTable& table, const Record& record)
{
    const std::u16string& source = record.source;
    if (source.size() > LongestSourceText || source.find(char16_t(0)) != std::u16string::npos)
        return false;
    if (record.kind == RecordKind::PluralForm && (record.form < 1 || record.form > LastPluralForm))
        return false;
    if (record.kind == RecordKind::Text)
        AppendAscii(line, RecordMarker), line += Char('U');
    else
        AppendAscii(line, PluralMarker);
    AppendHex(line, record.language, 4);
    if (record.kind != RecordKind::PluralRule) {
        line += Char('_');
        AppendHex(line, source.size(), 3);
        AppendHex(line, TextCrc(table, source.c_str()), 8);
    }
    if (record.kind == RecordKind::PluralForm)
        line += Char(' '), AppendHex(line, record.form, 2);
    line += Char(' '), line += Char('"');
    return true;
}

std::optional<std::u16string> RecordLine(const CrcTable& table, const MessageRecord& record)
{
    std::u16string line;
    if (!AppendRecordStart(line, table, record) || !AppendEscaped(line, record.translation))
        return std::nullopt;
    line += u'"';
    return line;
}

static bool AppendLine(std::string& out, const std::u16string& line, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf16LE) {
        AppendUtf16LE(out, line + u"\r\n");
        return true;
    }
    return AppendUtf8(out, line + u"\r\n");
}

// The reader takes a text for UTF-8 only when "#define U0" occurs in it. A record gives that
// when its language is below 0x1000; when none is, a comment line at the top carries the byte
// string. The reader passes over the comment, as it does any line that is not a record.
template <class Record>
static bool NeedsUtf8Marker(const std::vector<Record>& records)
{
    for (const Record& record : records)
        if (record.language < 0x1000 && record.kind == RecordKind::Text)
            return false;
    return true;
}

// Text records first, then plural lines, each kind in the callers' order: a reader tells a
// plain file by "#define" near its start, which a long run of plural lines could push out.
template <class Record, class Write>
static bool WriteInOrder(const std::vector<Record>& records, Write write)
{
    for (const Record& record : records)
        if (record.kind == RecordKind::Text && !write(record))
            return false;
    for (const Record& record : records)
        if (record.kind != RecordKind::Text && !write(record))
            return false;
    return true;
}

std::optional<std::string> WriteMessageFile(const std::vector<MessageRecord>& records,
                                            TextEncoding encoding)
{
    static const CrcTable& table = KeyCrcTable;
    std::string out;
    if (encoding == TextEncoding::Utf8 && NeedsUtf8Marker(records))
        out += "// UTF-8 text: #define U0 marks the encoding\r\n";
    bool written = WriteInOrder(records, [&](const MessageRecord& record) {
        std::optional<std::u16string> line = RecordLine(table, record);
        return line && AppendLine(out, *line, encoding);
    });
    return written ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

// Room for the file taken at once, so that a very long translation is not copied as the text
// grows: the record lines' fixed part and the translations, with a little for escapes.
static std::size_t ExpectedSize(const std::vector<Utf8MessageRecord>& records)
{
    std::size_t size = 64;
    for (const Utf8MessageRecord& record : records)
        size += 32 + record.translation.size() + record.translation.size() / 32;
    return size;
}

// No check of the UTF-8 here beyond what the escaping needs: the reader's conversion decides,
// and the tools check their texts before they write them.
std::optional<std::string> WriteUtf8MessageFile(const std::vector<Utf8MessageRecord>& records)
{
    static const CrcTable& table = KeyCrcTable;
    std::string out;
    out.reserve(ExpectedSize(records));
    if (NeedsUtf8Marker(records))
        out += "// UTF-8 text: #define U0 marks the encoding\r\n";
    bool written = WriteInOrder(records, [&](const Utf8MessageRecord& record) {
        if (!AppendRecordStart(out, table, record) || !AppendEscaped(out, std::string_view(record.translation)))
            return false;
        out += "\"\r\n";
        return true;
    });
    return written ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

std::string EncipherMessageFile(std::string bytes, const std::u16string& passPhrase)
{
    if (!ApplyFileCipher(passPhrase.c_str(), reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size()))
        return std::string();
    return bytes;
}

} // namespace vr
