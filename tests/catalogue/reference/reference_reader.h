// The whole-file reader: the message file read whole, deciphered whole, converted whole to
// UTF-16 and cut into lines in place, as the library read it before it read in chunks. Tests
// and the differential fuzzer hold the chunked reader's catalogue against it. It follows the
// two rules the library has taken on since: a byte-order mark at the text's start is passed
// over, and a file is plain when "#define" stands in its first 64 KB (not 499 bytes) before any
// zero byte, or when it is empty.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"

namespace vr::reference {

// What a host can see of a catalogue: the UTF-8 flag, the languages and the messages in
// enumeration order, each text code unit for code unit.
struct CatalogueView {
    bool replaced = false;
    bool fileIsUtf8 = false;
    std::vector<LanguageId> languages;
    std::vector<std::pair<StringKey, std::u16string>> messages;
    bool operator==(const CatalogueView& other) const
    {
        return replaced == other.replaced && fileIsUtf8 == other.fileIsUtf8 && languages == other.languages &&
               messages == other.messages;
    }
};

CatalogueView ViewOf(const Catalogue& catalogue, bool replaced);

// Splits off the next line in place: CR/LF runs become NULs. length: the line's, to its first
// NUL. breaks: the line ends in the run behind it (CR LF, LF and a lone CR count one each).
// cursor is null when used up.
bool NextLine(char16_t*& cursor, char16_t*& line, std::size_t& length, std::size_t& breaks);

// The message-file text in `bytes` (as a whole-file block would hold it) parsed whole.
CatalogueView ParseWhole(const std::string& bytes, LanguageId currentLanguage, uint32_t bucketCount);

// The file's bytes as the loading entry takes them: plain when "#define" shows among the first
// 64 KB ahead of any zero byte, else deciphered whole under the pass phrase.
CatalogueView LoadWhole(const std::string& fileBytes, LanguageId currentLanguage, const char16_t* passPhrase,
                        uint32_t bucketCount);

} // namespace vr::reference
