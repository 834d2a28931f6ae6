// The language list: which languages of the message file a host offers, in which order.
#pragma once

#include <windows.h>

#include <cstdint>

#include "catalogue/catalogue.h"

namespace vr {

// The platform's locale text of a language; false, the buffer undefined, when it has none.
bool ReadLocaleText(LanguageId language, LCTYPE item, wchar_t* out, int capacity);
bool FilterActive();
int FilterPosition(LanguageId language);  // 0 (not listed) to 100
void RebuildLanguageList();
// Loads the message file keeping the texts of `language`, publishes the new catalogue and
// rebuilds the list; a load that stops early changes nothing and gives false. VrInit's first
// load passes its start language.
bool LoadCatalogue(LanguageId language);

// Loads the message file again with the current language. Used by every language switch.
void ReloadMessageFile();
int __cdecl CompareByFilterPosition(const void* a, const void* b);
int __cdecl CompareByEnglishName(const void* a, const void* b);

} // namespace vr
