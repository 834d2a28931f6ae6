// The source texts of a template (or of any PO file), by key: what maps a message file's keys
// back to the program's texts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalogue/string_key.h"
#include "po_entry.h"

namespace vr::msg {

struct SourceText {
    std::string text;        // UTF-8
    const po::Entry* entry;  // the entry it is the msgid or msgid_plural of
    bool plural;
};

struct Template {
    std::vector<po::Entry> entries;
    std::vector<SourceText> texts;      // in the template's order, each text once
    std::map<StringKey, size_t> byKey;  // key -> index in texts
};

// Reads a template; false, with a compiler-style message printed, when it cannot be read or
// parsed. Obsolete entries and the header give no texts.
bool ReadTemplate(const std::string& path, Template& source);

} // namespace vr::msg
