// The checks msgfmt --check makes of a translated PO file, as diagnostics with lines:
// duplicate entries, the header (charset, Plural-Forms and the plural forms of every entry),
// line breaks at the start and end of texts, printf formats of c-format entries and of texts
// that look like formats, and the inserts of FormatMessage texts; stricter than msgfmt where a
// translation could crash the program (format_check.h) or the C run-time of Windows programs
// would print a positional conversion (%1$d) as it stands.
#pragma once

#include <vector>

#include "po_entry.h"

namespace vr::po {

// Whether an entry yields translations: live, not fuzzy, not the header, msgstr non-empty.
bool IsTranslated(const Entry& entry);

struct CheckOptions {
    bool allowPositional = false;  // the program calls the _p printf functions, which take %1$d
};

std::vector<Diagnostic> CheckEntries(const std::vector<Entry>& entries, const CheckOptions& options = {});

} // namespace vr::po
