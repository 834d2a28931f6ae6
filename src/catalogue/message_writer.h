// Writing message files: the inverse of the reader. Used by tests, benchmarks and tools.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace vr {

// What a record line says of its language. A text record gives the translation of source;
// a plural form (1 to 99) the translation in that form of the plural entry whose singular
// text is source; a plural rule the language's Plural-Forms value, as translation, without a
// source. Plural lines come behind every text record, as message_parse.h describes them.
enum class RecordKind : uint8_t { Text, PluralForm, PluralRule };

struct MessageRecord {
    LanguageId language;
    std::u16string source;       // the text as the host shows it; only its key is written
    std::u16string translation;  // escaped so that the reader gives back exactly this text
    RecordKind kind = RecordKind::Text;
    unsigned form = 0;           // of a plural form
};

// A record whose translation is UTF-8 already: a tool that reads UTF-8 writes it as it is,
// without a UTF-16 copy of what may be a very long text.
struct Utf8MessageRecord {
    LanguageId language;
    std::u16string source;
    std::string translation;
    RecordKind kind = RecordKind::Text;
    unsigned form = 0;
};

enum class TextEncoding { Utf8, Utf16LE };

// The bytes of a message file holding the records in order, lines ended by CR LF. A UTF-8 file
// is guaranteed to contain "#define U0" before any zero byte (a comment line at the top gives it
// when no record's language is below 0x1000). Nothing when a translation holds U+0000, a source
// text holds U+0000 or is longer than LongestSourceText (record_format.h), or (UTF-8 only) a
// text holds a lone surrogate, which has no UTF-8 form, or a plural form is not one of 1 to 99.
std::optional<std::string> WriteMessageFile(const std::vector<MessageRecord>& records,
                                            TextEncoding encoding);

// The same file, UTF-8, of records whose translations are UTF-8 (which the caller has checked).
// Nothing where WriteMessageFile gives nothing.
std::optional<std::string> WriteUtf8MessageFile(const std::vector<Utf8MessageRecord>& records);

// The record line for one record, without its line end (escaping included).
std::optional<std::u16string> RecordLine(const CrcTable& table, const MessageRecord& record);

// Enciphers (or deciphers: RC4 is its own inverse) file bytes under a pass phrase, with the
// key derived as the reader derives it.
std::string EncipherMessageFile(std::string bytes, const std::u16string& passPhrase);

} // namespace vr
