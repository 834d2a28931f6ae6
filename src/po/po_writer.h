// Writing PO and POT files that GNU gettext's msgfmt --check takes.
#pragma once

#include <string>
#include <vector>

#include "po_entry.h"

namespace vr::po {

struct HeaderFields {
    std::string project = "PACKAGE VERSION";  // Project-Id-Version
    std::string language;                     // Language: "de", "pt_BR"; empty in a template
    std::string pluralForms;                  // Plural-Forms; empty for none
    std::string creationDate;                 // POT-Creation-Date, "YYYY-MM-DD HH:MM+ZZZZ"
};

// A header entry with every field msgfmt --check-header looks for; charset UTF-8. A template
// (no language) keeps the fuzzy flag and placeholder fields, as xgettext writes it.
Entry MakeHeader(const HeaderFields& fields);

// One quoted PO string: "text", escaped, or "" followed by one line per "\n" ended piece.
std::string QuotedLines(const std::string& keyword, const std::string& text, const char* prefix);

// A text as one quoted, escaped line: "a\tb\n", for listings and messages.
std::string QuotedText(const std::string& text);

// A whole file: entries in order, a blank line between them, "\n" line ends.
std::string WritePo(const std::vector<Entry>& entries);

} // namespace vr::po
