// One entry of a PO or POT file, as the reader gives it and the writer takes it. Texts are
// UTF-8 with their escapes decoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vr::po {

struct Entry {
    std::vector<std::string> translatorComments;  // "# " lines, without the "# "
    std::vector<std::string> extractedComments;   // "#." lines, without the "#. "
    std::vector<std::string> references;          // "#:" items, each "file:line"
    std::vector<std::string> flags;               // "#," items: fuzzy, c-format, ...
    std::optional<std::string> context;           // msgctxt; msgctxt "" is not the same as none
    std::string source;                           // msgid
    std::optional<std::string> sourcePlural;      // msgid_plural
    std::vector<std::string> translations;        // msgstr, or msgstr[0], msgstr[1], ...
    bool obsolete = false;                        // "#~" entries
    int line = 0;                                 // the line of msgid in the file read, 0 for none
};

// A finding about a file: an error, or a warning that lets the work go on. Line 0 is the file.
struct Diagnostic {
    int line;
    bool error;
    std::string what;
};

bool HasFlag(const Entry& entry, std::string_view flag);

// The header is the entry whose msgid is empty and that has no context.
bool IsHeader(const Entry& entry);

} // namespace vr::po
