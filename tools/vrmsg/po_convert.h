// Turning the entries of PO files into message-file records, with what only the runtime needs
// checked: a record is keyed by its source text alone (length and CRC-32), holds no U+0000,
// and takes source texts of at most LongestSourceText characters (record_format.h).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalogue/message_writer.h"
#include "po_entry.h"

namespace vr::po {

// A record with the place it comes from.
struct SourcedRecord {
    Utf8MessageRecord record;
    std::string file;
    int line;
};

struct Counts {
    size_t translated = 0, fuzzy = 0, untranslated = 0;
};

// What msgfmt --statistics counts: live entries other than the header.
Counts CountEntries(const std::vector<Entry>& entries);

// "3 translated messages, 1 fuzzy translation, 2 untranslated messages." as msgfmt prints it.
std::string StatisticsText(const Counts& counts);

// Moves the texts of every translated entry into records of one language: a plural entry
// gives msgid from msgstr[0], every further msgstr[i] as plural form i of msgid, and msgid_plural
// from msgstr[1]; a file with plural entries gives its Plural-Forms as the language's plural
// rule. Findings name their lines.
void TakeRecords(std::vector<Entry>& entries, LanguageId language, const std::string& file,
                 std::vector<SourcedRecord>& records, std::vector<Diagnostic>& findings);

// Two different source texts with one key cannot both be looked up: an error naming both.
// keys maps each key to the first record that had it.
void CheckKeys(const std::vector<SourcedRecord>& records, std::vector<std::string>& errors);

// UTF-8 to UTF-16; false for text that is not UTF-8.
bool Utf8ToUtf16String(const std::string& utf8, std::u16string& out);

} // namespace vr::po
