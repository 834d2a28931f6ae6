// The language switch: choosing the language, loading and publishing its catalogue, storing the
// choice (registry value, C run-time locale) and showing open windows in it. It stands above the
// languages and the user interface, which know nothing of each other.
//
// A switch is a transaction: the language's catalogue is had first (kept from an earlier visit,
// or read from the file) and published; only then are the stored value and the locale changed
// and open windows shown anew. A switch that cannot have a catalogue holding the language
// changes nothing, says why in one debug line and gives 0. The current language is the
// published catalogue's, so it never disagrees with the texts.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"

namespace vr {

// VrInit's first load: reads the message file for its language list, keeping the texts of
// `language` when the file has it (so that switching to it needs no second read), and
// publishes what it read. False, and nothing published, when the file could not be read.
bool LoadFirstCatalogue(LanguageId language);

// Switches to `language`; one the message file lacks gives 0 when `strict` or when the list is
// empty, else the first language of the list is taken. 1 when a language was switched to.
int SwitchTo(uint32_t language, int strict);

// Switches to the language at `index` of the list (strictly); 0 for an index past it.
int SwitchToListed(int index);

} // namespace vr
