#include "switch/switch.h"

#include <clocale>
#include <cstdlib>
#include <new>

#include "languages/language_list.h"
#include "runtime/message_source.h"
#include "runtime/state.h"
#include "ui/follow.h"

namespace vr {

namespace {

// The C run-time locale follows the language's ANSI code page (".1252"); a language without
// one (code page 0, or no locale data) leaves the locale as it was.
void SetRuntimeLocale(LanguageId language)
{
    wchar_t locale[10] = L".";
    if (ReadLocaleText(language, LOCALE_IDEFAULTANSICODEPAGE, locale + 1, 9) && _wtoi(locale + 1) > 0)
        _wsetlocale(LC_ALL, locale);
}

// The switching thread's preferred UI languages, so that a system with the language installed
// shows its own dialogs in it; a language without a locale name leaves them as they were.
void SetPreferredUILanguage(LanguageId language)
{
    wchar_t names[LOCALE_NAME_MAX_LENGTH + 1] = {};  // one name, then the empty name that ends the list
    if (LCIDToLocaleName(language, names, LOCALE_NAME_MAX_LENGTH, 0) > 1)
        SetThreadPreferredUILanguages(MUI_LANGUAGE_NAME, names, nullptr);
}

// Current language, stored language, C run-time locale, reload: always all four, in this order.
// The start language that VrInit's first load kept is in the catalogue already.
void CommitLanguage(LanguageId language)
{
    state.CurrentLanguage = language;
    WriteStoredLanguage(language);
    SetRuntimeLocale(language);
    SetPreferredUILanguage(language);
    if (language != state.PreloadedLanguage)
        LoadCatalogue(state.CurrentLanguage);
    state.PreloadedLanguage = 0;
}

} // namespace

// The previous generation's texts go first, so that a switch holds at most two languages'
// texts besides the one it builds. A load that stops early publishes nothing.
bool LoadCatalogue(LanguageId language)
{
    AcquireSRWLockExclusive(&state.switchLock);
    FreeRetired(state.catalogues);
    Catalogue* fresh = new (std::nothrow) Catalogue;
    bool loaded = false;
    if (fresh) {
        fresh->messages.SetBucketCount(MessageBucketCount, false);
        loaded = LoadMessageFile(*fresh, language, AsText(state.MessageFilePath), AsText(state.PassPhrase),
                                 &state.LastLoad);
        if (loaded) {
            Publish(state.catalogues, fresh);
            RebuildLanguageList();
        } else {
            delete fresh;
        }
    }
    ReleaseSRWLockExclusive(&state.switchLock);
    return loaded;
}

int SwitchTo(uint32_t language, int strict)
{
    LanguageId id = static_cast<LanguageId>(language);
    if (!IsLanguageAvailable(id)) {
        if (strict || LanguageCount() <= 0)
            return 0;
        id = LanguageAt(0);
    }
    CommitLanguage(id);
    RetranslateRemembered();
    return 1;
}

// An index past the list names language 0, which is never available: nothing switches.
int SwitchToListed(int index)
{
    if (LanguageCount() <= 0)
        return 0;
    return SwitchTo(LanguageAt(index), 1);
}

} // namespace vr
