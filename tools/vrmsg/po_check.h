// The checks msgfmt --check makes of a translated PO file, as diagnostics with lines:
// duplicate entries, the header (charset, Plural-Forms and the plural forms of every entry),
// line breaks at the start and end of texts, printf formats of c-format entries and of texts
// that look like formats, and the inserts of FormatMessage texts.
#pragma once

#include <vector>

#include "po_entry.h"

namespace vr::po {

// Whether an entry yields translations: live, not fuzzy, not the header, msgstr non-empty.
bool IsTranslated(const Entry& entry);

std::vector<Diagnostic> CheckEntries(const std::vector<Entry>& entries);

} // namespace vr::po
