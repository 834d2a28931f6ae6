// The exports of the language list, language names and the language switch.
#include "languages/language_list.h"
#include "languages/names.h"
#include "switch/switch.h"

extern "C" {
#include "vrRTLu.h"
}

using namespace vr;

extern "C" int __stdcall VrGetLangCount() { return LanguageCount(); }

extern "C" unsigned short __stdcall VrGetLang(int index) { return LanguageAt(index); }

extern "C" unsigned short __stdcall VrGetCurrentLang() { return CurrentLanguage(); }

extern "C" const wchar_t* __stdcall VrGetLangName(int index, wchar_t* buffer)
{
    return LanguageName(LanguageAt(index), buffer);
}

extern "C" const wchar_t* __stdcall VrGetLangNameAbbr(int index, wchar_t* buffer)
{
    return LanguageAbbreviation(LanguageAt(index), buffer);
}

extern "C" int __stdcall VrIsLangAvailable(unsigned int language) { return IsLanguageAvailable(language) ? 1 : 0; }

extern "C" int __stdcall VrSetCurrentLang(unsigned int language, int strict) { return SwitchTo(language, strict); }

extern "C" int __stdcall VrOnLangSelCmdRange(int index) { return SwitchToListed(index); }
