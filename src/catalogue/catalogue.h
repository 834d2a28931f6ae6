// The catalogue: the loaded message file in memory. The MessageMap holds the texts of the
// current language only, each pointing into textBuffer; the LanguageMap holds every non-zero
// language that has a record in the file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalogue/chained_map.h"
#include "catalogue/load_report.h"
#include "catalogue/string_key.h"

namespace vr {

using LanguageId = uint16_t;
using MessageMap = ChainedMap<StringKey, const char16_t*>;
using LanguageMap = ChainedMap<LanguageId, uint8_t>;

constexpr uint32_t MessageBucketCount = 19997;
// Zero bytes behind every file block handed to ParseMessageText: they end the text in either
// encoding and leave room for the NUL that a last line needs.
constexpr uint32_t BlockPadding = 260;

struct Catalogue {
    MessageMap messages;
    LanguageMap languages;
    char16_t* textBuffer = nullptr;
    bool fileIsUtf8 = false;

    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    ~Catalogue();
};

// The translation of text in the current language, or text itself (the very pointer) when
// there is none, no language is current or nothing is loaded. Allocates nothing.
const char16_t* Translate(const Catalogue& catalogue, const CrcTable& crcTable,
                          LanguageId currentLanguage, const char16_t* text);

// Parses a block of message-file bytes followed by BlockPadding zero bytes, taking it over
// (malloc'd). Returns true when the catalogue was replaced by what the text yields (even when
// that is nothing), false when it was left as it was; the caller then rebuilds the language
// list after a replacement. A report, when given, gets what the parse met.
bool ParseMessageText(Catalogue& catalogue, LanguageId currentLanguage, unsigned char* block,
                      LoadReport* report = nullptr);

// Splits off the next line in place: CR/LF runs become NULs. length: the line's, to its first
// NUL. breaks: the line ends in the run behind it (CR LF, LF and a lone CR count one each), so
// that lines can be numbered as an editor numbers them. cursor is null when used up.
bool NextLine(char16_t*& cursor, char16_t*& line, std::size_t& length, std::size_t& breaks);

// Decodes the escapes of a NUL-terminated text in place; the text never grows.
void DecodeEscapes(char16_t* text);

// Reads a plain file whole and parses it; same result as ParseMessageText.
bool ReadPlainMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path);

// Deciphers a file with the key derived from passPhrase and parses it.
bool ReadEncipheredMessageFile(Catalogue& catalogue, LanguageId currentLanguage,
                               const char16_t* path, const char16_t* passPhrase);

// The one loading entry: tells plain from enciphered by "#define" in the first 499 bytes. A
// report, when given, gets what the load met, whatever the result.
bool LoadMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                     const char16_t* passPhrase, LoadReport* report = nullptr);

} // namespace vr
