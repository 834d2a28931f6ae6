// The catalogue: the loaded message file in memory. The MessageMap holds the texts of one
// language only, the catalogue's language, each in the catalogue's TextArena, in the order the
// enumeration gives; the KeyIndex finds the nodes while a load builds the catalogue and, sealed
// once it is complete, the texts for lookups. The LanguageMap holds every non-zero language that
// has a record in the file. The further forms (1 to 99) of the language's plural entries are in
// pluralForms, keyed by PluralFormKey and found by pluralIndex as the texts are by index, with
// the language's plural rule beside them. A load builds a new catalogue aside and puts it in
// place only once it is complete. A load for a language the file has no record of gives a
// catalogue of language 0, without texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/chained_map.h"
#include "catalogue/key_index.h"
#include "catalogue/load_report.h"
#include "catalogue/plural_rule.h"
#include "catalogue/string_key.h"
#include "catalogue/text_arena.h"

namespace vr {

using LanguageId = uint16_t;
using MessageMap = ChainedMap<StringKey, const char16_t*>;
using LanguageMap = ChainedMap<LanguageId, uint8_t>;

// Form 1 to 99 of the plural entry whose singular text has the key: a StringKey uses 44 bits.
constexpr StringKey PluralFormKey(StringKey singular, unsigned form)
{
    return singular | (StringKey(form) << 48);
}
constexpr StringKey SingularKeyOf(StringKey pluralFormKey) { return pluralFormKey & ((StringKey(1) << 48) - 1); }
constexpr unsigned FormOf(StringKey pluralFormKey) { return unsigned(pluralFormKey >> 48); }

constexpr uint32_t MessageBucketCount = 19997;
// The library's language list holds at most this many of a file's languages.
constexpr int ListedLanguageCapacity = 100;
// Zero bytes behind every file block handed to ParseMessageText: they end the text in either
// encoding and leave room for the NUL that a last line needs.
constexpr uint32_t BlockPadding = 260;
// A file is read, and deciphered, in pieces of this size; tests give smaller ones.
constexpr std::size_t ReadChunkBytes = 64 * 1024;

struct Catalogue {
    MessageMap messages;
    LanguageMap languages;
    TextArena texts;
    KeyIndex index;
    LanguageId language = 0;  // whose texts messages holds: 0 for none
    MessageMap pluralForms;
    KeyIndex pluralIndex;
    PluralRule pluralRule;  // no forms: the file gives none for the language
    std::string pluralRuleText;  // the Plural-Forms value it was read from, for the tools
    bool fileIsUtf8 = false;

    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    ~Catalogue();
};

void SwapCatalogues(Catalogue& a, Catalogue& b);

// Builds and seals the index of the messages again, for a catalogue whose index was freed;
// false, and no index, when memory ran out.
bool RebuildIndex(Catalogue& catalogue);

// The heap bytes a catalogue holds: map nodes and buckets, index slots, text blocks.
std::size_t CatalogueBytes(const Catalogue& catalogue);

// The translation of text in the current language, or text itself (the very pointer) when
// there is none, no language is current or nothing is loaded. Allocates nothing.
const char16_t* Translate(const Catalogue& catalogue, const CrcTable& crcTable,
                          LanguageId currentLanguage, const char16_t* text);

// The translation of a plural entry for n in the current language: the form its plural rule
// chooses (form 0 where the rule divides by zero or names a form beyond its count, as gettext
// does), or without a rule form 0 for n == 1 and form 1 otherwise; with no translation of that
// form, singular for n == 1 and plural otherwise, as ngettext answers. Form 1 of a file without
// plural forms is the translation of the plural text. scratch is the evaluator's stack.
const char16_t* TranslatePlural(const Catalogue& catalogue, const CrcTable& crcTable, LanguageId currentLanguage,
                                const char16_t* singular, const char16_t* plural, uint64_t n,
                                std::vector<PluralValue>& scratch);

// Parses a block of message-file bytes followed by BlockPadding zero bytes, taking it over
// (malloc'd). Returns true when the catalogue was replaced by what the text yields (even when
// that is nothing), false when it was left as it was (no block, or memory ran out); the caller
// then rebuilds the language list after a replacement. The MessageMap keeps its bucket count. A
// report, when given, gets what the parse met.
bool ParseMessageText(Catalogue& catalogue, LanguageId currentLanguage, unsigned char* block,
                      LoadReport* report = nullptr, std::size_t chunkBytes = ReadChunkBytes);

// Decodes the escapes of a NUL-terminated text in place; the text never grows.
void DecodeEscapes(char16_t* text);

// The fields of a record line of n UTF-16 characters; false, and the line passed over, when it
// is not a record. The closing quote becomes a NUL; the text's escapes are not decoded yet.
struct RecordFields {
    LanguageId language;
    StringKey key;
    char16_t* text;
    std::size_t textLength;
};
bool SplitRecordFields(char16_t* line, std::size_t n, RecordFields& record);

// Reads a plain file piece by piece and parses it; same result as ParseMessageText.
bool ReadPlainMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                          std::size_t chunkBytes = ReadChunkBytes);

// Deciphers a file piece by piece with the key derived from passPhrase and parses it.
bool ReadEncipheredMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                               const char16_t* passPhrase, std::size_t chunkBytes = ReadChunkBytes);

// The one loading entry: tells plain from enciphered by "#define" in the first 64 KB
// (record_format.h). A report, when given, gets what the load met, whatever the result; an
// observer, when given, is told of each line that starts like a record.
bool LoadMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                     const char16_t* passPhrase, LoadReport* report = nullptr,
                     std::size_t chunkBytes = ReadChunkBytes, const LineObserver* observer = nullptr);

// The same for a message file that lies in memory (an embedded resource), read where it lies.
bool LoadMessageBytes(Catalogue& catalogue, LanguageId currentLanguage, const unsigned char* bytes, std::size_t size,
                      const char16_t* passPhrase, LoadReport* report = nullptr,
                      std::size_t chunkBytes = ReadChunkBytes);

} // namespace vr
