// Reading translators' PO files: the entries a message file is made of.
#pragma once

#include <string>
#include <vector>

#include "po_entry.h"

namespace vr::po {


struct ReadResult {
    std::vector<Entry> entries;
    std::string error;  // empty on success; otherwise "line N: what"
};

// Parses PO text (UTF-8). String escapes are decoded as C does (\n, \t, \", \\, octal, \x).
ReadResult ReadPo(const std::string& text);

// The charset named by the header entry (msgid ""), or "" when it names none.
std::string HeaderCharset(const std::vector<Entry>& entries);

} // namespace vr::po
