// The language list: which languages of the message file a host offers, in which order.
#pragma once

#include <windows.h>

#include <cstdint>

#include "catalogue/catalogue.h"

namespace vr {

// The platform's locale text of a language; false, the buffer undefined, when it has none.
bool ReadLocaleText(LanguageId language, LCTYPE item, wchar_t* out, int capacity);

// The language's English name: the platform's, or where it has none the library's own for the
// three pseudo-locales (0x0501 "Pseudo (accented)", 0x09FF "Pseudo (mirrored)", 0x05FE
// "Pseudo (East Asian)"); false when there is neither. The list sorts by this name.
bool ReadEnglishLanguageName(LanguageId language, wchar_t* out, int capacity);
bool FilterActive();
int FilterPosition(LanguageId language);  // 0 (not listed) to 100
// The list of the published catalogue's languages; those of keep that the file has are in it.
void RebuildLanguageList(const LanguageId* keep, int keepCount);
int __cdecl CompareByFilterPosition(const void* a, const void* b);
int __cdecl CompareByEnglishName(const void* a, const void* b);

int LanguageCount();
LanguageId CurrentLanguage();
// The language at `index` of the list; the current language for a negative index.
LanguageId LanguageAt(int index);
bool IsLanguageAvailable(uint32_t language);

} // namespace vr
