// Turning PO entries into message-file records.
#pragma once

#include <string>
#include <vector>

#include "catalogue/message_writer.h"
#include "po_reader.h"

namespace vr::po {

// Adds the records of one language: every entry that is translated, not fuzzy and not obsolete;
// a plural entry gives its singular and its plural source text. Entries that no record can
// carry (a source text of more than 4095 characters, a text with U+0000 or that is not UTF-8)
// are passed over with a warning.
void AddRecords(const std::vector<Entry>& entries, LanguageId language,
                std::vector<MessageRecord>& records, std::vector<std::string>& warnings);

// UTF-8 to UTF-16; false for text that is not UTF-8.
bool Utf8ToUtf16String(const std::string& utf8, std::u16string& out);

} // namespace vr::po
