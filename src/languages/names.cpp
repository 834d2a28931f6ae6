#include "languages/names.h"

#include <cwchar>

#include "languages/language_list.h"
#include "runtime/state.h"

namespace vr {

namespace {

const wchar_t UnknownLanguageName[] = L"Unknown language";
const wchar_t UnknownAbbreviation[] = L"???";

} // namespace

// A name that cannot be found comes back as the library's constant text, and in the caller's
// buffer too, so that a host showing its buffer shows the same as one using the result.
const wchar_t* LanguageName(LanguageId language, wchar_t* buffer)
{
    wchar_t* out = buffer ? buffer : state.LanguageNameBuffer;
    if (ReadEnglishLanguageName(language, out, NameCapacity))
        return out;
    if (buffer)
        std::wcscpy(buffer, UnknownLanguageName);
    return UnknownLanguageName;
}

const wchar_t* LanguageAbbreviation(LanguageId language, wchar_t* buffer)
{
    wchar_t* out = buffer ? buffer : state.LanguageAbbrNameBuffer;
    if (!ReadLocaleText(language, LOCALE_SABBREVLANGNAME, out, NameCapacity))
        std::wcscpy(out, UnknownAbbreviation);
    return out;
}

} // namespace vr
