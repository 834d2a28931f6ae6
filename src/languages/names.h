// Naming languages: the names a host shows in its language menu.
#pragma once

#include "catalogue/catalogue.h"

namespace vr {

// Into `buffer` when given (NameCapacity characters), else into the library's own buffer.
const wchar_t* LanguageName(LanguageId language, wchar_t* buffer);
const wchar_t* LanguageAbbreviation(LanguageId language, wchar_t* buffer);

} // namespace vr
