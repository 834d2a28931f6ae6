// The language switch: choosing the language, loading and publishing its catalogue, storing the
// choice (current language, registry value, C run-time locale) and showing open windows in it.
// It stands above the languages and the user interface, which know nothing of each other.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"

namespace vr {

// Loads the message file keeping the texts of `language`, publishes the new catalogue and
// rebuilds the language list; a load that stops early changes nothing and gives false. VrInit's
// first load passes its start language.
bool LoadCatalogue(LanguageId language);

// Switches to `language`; one the message file lacks gives 0 when `strict` or when the list is
// empty, else the first language of the list is taken. 1 when a language was switched to.
int SwitchTo(uint32_t language, int strict);

// Switches to the language at `index` of the list (strictly); 0 for an index past it.
int SwitchToListed(int index);

} // namespace vr
