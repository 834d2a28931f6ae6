#include "switch/switch.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <new>

#include "languages/direction.h"
#include "languages/language_list.h"
#include "runtime/diagnostics.h"
#include "runtime/message_source.h"
#include "runtime/state.h"
#include "ui/follow.h"
#include "ui/mirror.h"

namespace vr {

namespace {

constexpr int LocaleCapacity = 10;

// The C run-time locale name of the language's ANSI code page (".1252"); false for a language
// without one (code page 0, or no locale data), which leaves the locale as it was.
bool LocaleNameOf(LanguageId language, wchar_t (&locale)[LocaleCapacity])
{
    locale[0] = L'.';
    return ReadLocaleText(language, LOCALE_IDEFAULTANSICODEPAGE, locale + 1, LocaleCapacity - 1) &&
           _wtoi(locale + 1) > 0;
}

void SetRuntimeLocale(LanguageId language)
{
    wchar_t locale[LocaleCapacity];
    if (LocaleNameOf(language, locale))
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

bool IsAscii(const wchar_t* text)
{
    for (; *text; ++text)
        if (*text >= 0x80)
            return false;
    return true;
}

// Why a load gave no catalogue of the language, for the debug line.
const wchar_t* LoadFailure(const LoadReport& report, bool loaded)
{
    if (!report.opened)
        return L"the message file could not be opened";
    if (!loaded)
        return report.examined ? L"memory ran out" : L"the message file could not be read whole";
    return L"the message file holds no record of it";
}

// A pass phrase beyond ASCII gives its key through the C run-time's multibyte conversion, so
// a language's texts are read under its locale, which is set for the load and set back after.
bool LoadUnderLocale(Catalogue& catalogue, LanguageId language, LoadReport& report)
{
    wchar_t locale[LocaleCapacity];
    wchar_t saved[256] = {};
    const wchar_t* previous = IsAscii(state.PassPhrase) ? nullptr : _wsetlocale(LC_ALL, nullptr);
    bool switchLocale = previous && LocaleNameOf(language, locale);
    if (switchLocale) {
        CopyCut(saved, 256, previous);
        _wsetlocale(LC_ALL, locale);
    }
    bool loaded = state.EmbeddedBytes ? LoadMessageBytes(catalogue, language, state.EmbeddedBytes, state.EmbeddedSize,
                                                         AsText(state.PassPhrase), &report)
                                      : LoadMessageFile(catalogue, language, AsText(state.MessageFilePath),
                                                        AsText(state.PassPhrase), &report);
    if (switchLocale)
        _wsetlocale(LC_ALL, saved);
    return loaded;
}

// A catalogue read from the file for `language`: of that language unless `anyLanguage`; null,
// with the reason in why, when there is none.
KeptCatalogue* ReadCatalogue(LanguageId language, bool anyLanguage, const wchar_t*& why)
{
    auto* fresh = new (std::nothrow) KeptCatalogue;
    if (!fresh) {
        why = L"memory ran out";
        return nullptr;
    }
    fresh->catalogue.messages.SetBucketCount(MessageBucketCount, false);
    LoadReport report;
    bool loaded = LoadUnderLocale(fresh->catalogue, language, report);
    bool taken = loaded && (anyLanguage || fresh->catalogue.language == language);
    if (taken || anyLanguage)
        state.LastLoad = report;  // VrInit reports its first load whatever it met
    if (taken)
        return fresh;
    why = LoadFailure(report, loaded);
    delete fresh;
    return nullptr;
}

// The kept catalogue of `language`, read from the file on the first visit only.
KeptCatalogue* CatalogueOf(LanguageId language, bool anyLanguage, const wchar_t*& why)
{
    if (KeptCatalogue* kept = FindKept(state.catalogues, language))
        return kept;
    KeptCatalogue* fresh = ReadCatalogue(language, anyLanguage, why);
    if (fresh) {
        if (KeptCatalogue* kept = FindKept(state.catalogues, fresh->catalogue.language)) {
            delete fresh;  // a first load for a language the file lacks: its language 0 is kept
            return kept;
        }
        Keep(state.catalogues, fresh);
    }
    return fresh;
}

bool PublishLanguage(LanguageId language, bool anyLanguage, const wchar_t*& why)
{
    KeptCatalogue* entry = CatalogueOf(language, anyLanguage, why);
    if (!entry)
        return false;
    if (!Publish(state.catalogues, entry)) {
        why = L"memory ran out";
        return false;
    }
    const LanguageId keep[] = {entry->catalogue.language, static_cast<LanguageId>(ReadStoredLanguage(0)),
                               static_cast<LanguageId>(GetUserDefaultLCID())};
    RebuildLanguageList(keep, 3);
    return true;
}

// The language to switch to, or 0 when there is none. A strict switch to a language that the
// list lacks reads the file for it all the same: the list is the one of the last read, and the
// file may have changed since.
LanguageId ChooseLanguage(uint32_t language, int strict)
{
    LanguageId id = static_cast<LanguageId>(language);
    if (IsLanguageAvailable(id) || (strict && id != 0))
        return id;
    return !strict && LanguageCount() > 0 ? LanguageAt(0) : 0;
}

// Under the switch lock: publish, then store the choice. 1 when switched.
int SwitchLocked(uint32_t language, int strict)
{
    LanguageId id = ChooseLanguage(language, strict);
    if (id == 0)
        return 0;
    const wchar_t* why = L"";
    if (!PublishLanguage(id, false, why)) {
        Diagnose(L"switch to %04X failed: %ls; the texts stay those of %04X", id, why, CurrentLanguage());
        return 0;
    }
    WriteStoredLanguage(id);
    SetRuntimeLocale(id);
    SetPreferredUILanguage(id);
    return 1;
}

} // namespace

bool LoadFirstCatalogue(LanguageId language)
{
    AcquireSRWLockExclusive(&state.switchLock);
    const wchar_t* why = L"";
    bool loaded = PublishLanguage(IsAscii(state.PassPhrase) ? language : 0, true, why);
    ReleaseSRWLockExclusive(&state.switchLock);
    return loaded;
}

int SwitchTo(uint32_t language, int strict)
{
    AcquireSRWLockExclusive(&state.switchLock);
    int switched = SwitchLocked(language, strict);
    ReleaseSRWLockExclusive(&state.switchLock);
    if (switched) {
        LayOutForReading(ReadsRightToLeft(CurrentLanguage()));
        RetranslateRemembered();
    }
    return switched;
}

// An index past the list names language 0, which is never available: nothing switches.
int SwitchToListed(int index)
{
    if (LanguageCount() <= 0)
        return 0;
    return SwitchTo(LanguageAt(index), 1);
}

} // namespace vr
