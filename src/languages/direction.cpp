#include "languages/direction.h"

#include <windows.h>

#include "languages/language_list.h"

namespace vr {

constexpr LanguageId MirroredPseudoLocale = 0x09FF;

bool ReadsRightToLeft(LanguageId language)
{
    if (language == MirroredPseudoLocale)
        return true;
    wchar_t layout[4];
    return ReadLocaleText(language, LOCALE_IREADINGLAYOUT, layout, 4) && layout[0] == L'1';
}

} // namespace vr
