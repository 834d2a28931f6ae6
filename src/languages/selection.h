// Selecting the current language and naming languages.
#pragma once

#include "catalogue/catalogue.h"

namespace vr {

// Current language, stored language, C run-time locale, reload: always all four, in this order.
void SwitchLanguage(LanguageId language);
const wchar_t* LanguageName(LanguageId language, wchar_t* buffer);

} // namespace vr
