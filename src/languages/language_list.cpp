#include "languages/language_list.h"

#include "runtime/state.h"

namespace vr {

// Not built yet: the list stays empty.
bool FilterActive() { return state.LanguageFilter[0] != 0xFFFF; }
int FilterPosition(LanguageId) { return 0; }
void RebuildLanguageList() { state.LanguageCount = 0; }
int __cdecl CompareByFilterPosition(const void*, const void*) { return 0; }
int __cdecl CompareByEnglishName(const void*, const void*) { return 0; }

} // namespace vr

using namespace vr;

extern "C" int __stdcall VrGetLangCount() { return state.LanguageCount; }

extern "C" unsigned short __stdcall VrGetLang(int index)
{
    if (index < 0)
        return state.CurrentLanguage;
    return index < state.LanguageCount ? static_cast<LanguageId>(state.LanguageList[index]) : 0;
}
