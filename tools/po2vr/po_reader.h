// Reading translators' PO files: the entries a message file is made of.
#pragma once

#include <string>
#include <vector>

namespace vr::po {

struct Entry {
    std::string context;                // msgctxt, UTF-8
    std::string source;                 // msgid
    std::string sourcePlural;           // msgid_plural, empty when none
    std::vector<std::string> translations;  // msgstr, or msgstr[0], msgstr[1], ...
    bool fuzzy = false;
    bool obsolete = false;
};

struct ReadResult {
    std::vector<Entry> entries;
    std::string error;  // empty on success; otherwise "line N: what"
};

// Parses PO text (UTF-8). String escapes are decoded as C does (\n, \t, \", \\, octal, \x).
ReadResult ReadPo(const std::string& text);

// The charset named by the header entry (msgid ""), or "" when it names none.
std::string HeaderCharset(const std::vector<Entry>& entries);

} // namespace vr::po
