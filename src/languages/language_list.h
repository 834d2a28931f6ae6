// The language list: which languages of the message file a host offers, in which order.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"

namespace vr {

bool FilterActive();
int FilterPosition(LanguageId language);  // 0 (not listed) to 100
void RebuildLanguageList();
int __cdecl CompareByFilterPosition(const void* a, const void* b);
int __cdecl CompareByEnglishName(const void* a, const void* b);

} // namespace vr
