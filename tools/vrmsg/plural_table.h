// The Plural-Forms header a PO file of a language starts with, as msginit writes it.
#pragma once

#include <string>

#include "catalogue/language_table.h"

namespace vr::msg {

// "nplurals=2; plural=(n != 1);" for German. msginit's own table decides; for the languages it
// lacks, those of one form (Chinese, Thai, ...) and Arabic get the rule their catalogues give,
// and every other language the two forms of English.
const char* PluralFormsOf(const Language& language);

} // namespace vr::msg
