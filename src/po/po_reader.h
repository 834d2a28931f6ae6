// Reading PO and POT files as GNU gettext's msgfmt reads them.
//
// The syntax is free-form: keywords and quoted strings may share a line or be spread over
// several; a '#' outside a string begins a comment that runs to the end of its line and
// belongs to the entry after it; "#~" lines hold obsolete entries, read as the live ones are.
// Inside strings the escapes are the C ones msgfmt knows (\a \b \f \n \r \t \v \\ \" , one to
// three octal digits, \x and hexadecimal digits); any other is an error, as is a line end.
#pragma once

#include <string>
#include <vector>

#include "po_entry.h"

namespace vr::po {

struct ReadResult {
    std::vector<Entry> entries;
    Diagnostic error{0, false, ""};  // the first syntax error: error.error is true when there is one
};

// Parses the whole text. A byte-order mark, or line ends of CR alone, are errors: msgfmt
// misreads such files.
ReadResult ReadPo(const std::string& text);

// The value of a field of the header entry ("Language", "Content-Type"), "" when absent.
std::string HeaderField(const std::vector<Entry>& entries, const std::string& name);

// The charset named by the header's Content-Type, or "" when it names none.
std::string HeaderCharset(const std::vector<Entry>& entries);

} // namespace vr::po
