#include "languages/selection.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>

#include "languages/language_list.h"
#include "runtime/message_source.h"
#include "runtime/state.h"
#include "ui/follow.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

namespace {

const wchar_t UnknownLanguageName[] = L"Unknown language";
const wchar_t UnknownAbbreviation[] = L"???";

// The C run-time locale follows the language's ANSI code page (".1252"); a language without
// one (code page 0, or no locale data) leaves the locale as it was.
void SetRuntimeLocale(LanguageId language)
{
    wchar_t locale[10] = L".";
    if (ReadLocaleText(language, LOCALE_IDEFAULTANSICODEPAGE, locale + 1, 9) && _wtoi(locale + 1) > 0)
        _wsetlocale(LC_ALL, locale);
}

} // namespace

// The start language that VrInit's first load kept is in the catalogue already.
void SwitchLanguage(LanguageId language)
{
    state.CurrentLanguage = language;
    WriteStoredLanguage(language);
    SetRuntimeLocale(language);
    if (language != state.PreloadedLanguage)
        ReloadMessageFile();
    state.PreloadedLanguage = 0;
}

// A name that cannot be found comes back as the library's constant text, and in the caller's
// buffer too, so that a host showing its buffer shows the same as one using the result.
const wchar_t* LanguageName(LanguageId language, wchar_t* buffer)
{
    wchar_t* out = buffer ? buffer : state.LanguageNameBuffer;
    if (ReadLocaleText(language, LOCALE_SENGLANGUAGE, out, NameCapacity))
        return out;
    if (buffer)
        std::wcscpy(buffer, UnknownLanguageName);
    return UnknownLanguageName;
}

} // namespace vr

using namespace vr;

extern "C" unsigned short __stdcall VrGetCurrentLang() { return state.CurrentLanguage; }

extern "C" const wchar_t* __stdcall VrGetLangName(int index, wchar_t* buffer)
{
    return LanguageName(VrGetLang(index), buffer);
}

extern "C" const wchar_t* __stdcall VrGetLangNameAbbr(int index, wchar_t* buffer)
{
    wchar_t* out = buffer ? buffer : state.LanguageAbbrNameBuffer;
    if (!ReadLocaleText(VrGetLang(index), LOCALE_SABBREVLANGNAME, out, NameCapacity))
        std::wcscpy(out, UnknownAbbreviation);
    return out;
}

// Every language of the message file counts, also one that the filter keeps out of the list.
extern "C" int __stdcall VrIsLangAvailable(unsigned int language)
{
    LanguageId id = static_cast<LanguageId>(language);
    CatalogueLookup lookup(state.catalogues);
    return id != 0 && lookup.catalogue.languages.Find(id) ? 1 : 0;
}

extern "C" int __stdcall VrSetCurrentLang(unsigned int language, int strict)
{
    LanguageId id = static_cast<LanguageId>(language);
    if (!VrIsLangAvailable(id)) {
        if (strict || VrGetLangCount() <= 0)
            return 0;
        id = VrGetLang(0);
    }
    SwitchLanguage(id);
    RetranslateRemembered();
    return 1;
}

// An index past the list names language 0, which is never available: nothing switches.
extern "C" int __stdcall VrOnLangSelCmdRange(int index)
{
    if (VrGetLangCount() <= 0)
        return 0;
    return VrSetCurrentLang(VrGetLang(index), 1);
}
