#include "languages/selection.h"

#include "runtime/state.h"

namespace vr {

void SwitchLanguage(LanguageId language) { state.CurrentLanguage = language; }
const wchar_t* LanguageName(LanguageId, wchar_t*) { return L"Unknown language"; }

} // namespace vr

using namespace vr;

// Not built yet: nothing is available, nothing switches.
extern "C" unsigned short __stdcall VrGetCurrentLang() { return state.CurrentLanguage; }
extern "C" const wchar_t* __stdcall VrGetLangName(int, wchar_t*) { return L"Unknown language"; }
extern "C" const wchar_t* __stdcall VrGetLangNameAbbr(int, wchar_t* buffer)
{
    wchar_t* out = buffer ? buffer : state.LanguageAbbrNameBuffer;
    wcscpy(out, L"???");
    return out;
}
extern "C" int __stdcall VrIsLangAvailable(unsigned int) { return 0; }
extern "C" int __stdcall VrSetCurrentLang(unsigned int, int) { return 0; }
extern "C" int __stdcall VrOnLangSelCmdRange(int) { return 0; }
