#include "catalogue/message_writer.h"

#include <cstring>

#include "catalogue/file_cipher.h"
#include "catalogue/utf8.h"

namespace vr {

constexpr std::size_t LongestSourceText = 0xFFF;  // three hexadecimal length digits
constexpr char16_t Backslash = u'\\';

static void AppendHex(std::u16string& out, uint64_t value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += char16_t(hex[(value >> shift) & 0xF]);
}

// Backslashes are doubled and line breaks escaped so a record stays one line. Other control
// characters take the \x0HH form, which ends after its two digits whatever follows. Every
// escape written is of fixed length and begins with a backslash of its own, so characters
// that could begin an escape (digits, x) never follow a lone backslash.
static bool AppendEscaped(std::u16string& out, const std::u16string& text)
{
    for (char16_t c : text) {
        if (c == 0)
            return false;
        if (c == Backslash)
            out += u"\\\\";
        else if (c == u'\r')
            out += u"\\r";
        else if (c == u'\n')
            out += u"\\n";
        else if (c < 0x20 && c != u'\t') {
            out += u"\\x0";
            AppendHex(out, c, 2);
        } else
            out += c;
    }
    return true;
}

std::optional<std::u16string> RecordLine(const CrcTable& table, const MessageRecord& record)
{
    const std::u16string& source = record.source;
    if (source.size() > LongestSourceText || source.find(char16_t(0)) != std::u16string::npos)
        return std::nullopt;
    std::u16string line = u"#define U";
    AppendHex(line, record.language, 4);
    line += u'_';
    AppendHex(line, source.size(), 3);
    AppendHex(line, TextCrc(table, source.c_str()), 8);
    line += u" \"";
    if (!AppendEscaped(line, record.translation))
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
// string. The reader passes over the comment, as it does any line that is not a record, and
// the first record then lies on the second line, where a byte-order mark added by some other
// tool could not spoil it.
static bool NeedsUtf8Marker(const std::vector<MessageRecord>& records)
{
    for (const MessageRecord& record : records)
        if (record.language < 0x1000)
            return false;
    return true;
}

std::optional<std::string> WriteMessageFile(const std::vector<MessageRecord>& records,
                                            TextEncoding encoding)
{
    static const CrcTable table = MakeCrcTable();
    std::string out;
    if (encoding == TextEncoding::Utf8 && NeedsUtf8Marker(records))
        out += "// UTF-8 text: #define U0 marks the encoding\r\n";
    for (const MessageRecord& record : records) {
        std::optional<std::u16string> line = RecordLine(table, record);
        if (!line || !AppendLine(out, *line, encoding))
            return std::nullopt;
    }
    return out;
}

std::string EncipherMessageFile(std::string bytes, const std::u16string& passPhrase)
{
    if (!ApplyFileCipher(passPhrase.c_str(), reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size()))
        return std::string();
    return bytes;
}

} // namespace vr
