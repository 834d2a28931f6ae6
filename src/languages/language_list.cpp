#include "languages/language_list.h"

#include <cstdlib>
#include <cwchar>

#include "runtime/lookup.h"
#include "runtime/state.h"

namespace vr {

namespace {

constexpr uint32_t NoFilterMark = 0xFFFF;
constexpr int EnglishNameCapacity = 60;

bool IsEnglish(uint32_t entry) { return (entry & 0xFF) == LANG_ENGLISH; }

// The platform's three pseudo-locales, which it may leave without a name (Wine 8 does).
struct PseudoLocale {
    LanguageId language;
    const wchar_t* name;
};
constexpr PseudoLocale PseudoLocales[] = {
    {0x0501, L"Pseudo (accented)"}, {0x09FF, L"Pseudo (mirrored)"}, {0x05FE, L"Pseudo (East Asian)"}};

// An empty name when there is none for the language.
void ReadEnglishName(uint32_t entry, wchar_t (&name)[EnglishNameCapacity])
{
    if (!ReadEnglishLanguageName(static_cast<LanguageId>(entry), name, EnglishNameCapacity))
        name[0] = 0;
}

bool IsListed(LanguageId language)
{
    for (int i = 0; i < state.LanguageCount; ++i)
        if (static_cast<LanguageId>(state.LanguageList[i]) == language)
            return true;
    return false;
}

void AddListEntry(LanguageId language)
{
    int position = FilterPosition(language);
    if (position != 0 && state.LanguageCount < LanguageCapacity && !IsListed(language))
        state.LanguageList[state.LanguageCount++] = (static_cast<uint32_t>(position) << 16) | language;
}

} // namespace

// Language 0 stands for no language: the platform would answer for it with the user's default
// locale, which would name a language that is not selected.
bool ReadLocaleText(LanguageId language, LCTYPE item, wchar_t* out, int capacity)
{
    return language != 0 && GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), item, out, capacity) > 0;
}

bool ReadEnglishLanguageName(LanguageId language, wchar_t* out, int capacity)
{
    if (ReadLocaleText(language, LOCALE_SENGLANGUAGE, out, capacity))
        return true;
    for (const PseudoLocale& pseudo : PseudoLocales)
        if (pseudo.language == language && int(std::wcslen(pseudo.name)) < capacity) {
            std::wcscpy(out, pseudo.name);
            return true;
        }
    return false;
}

bool FilterActive() { return state.LanguageFilter[0] != NoFilterMark; }

int FilterPosition(LanguageId language)
{
    if (!FilterActive())
        return 1;
    for (int i = 0; i < LanguageCapacity; ++i) {
        if (state.LanguageFilter[i] == 0)
            return 0;
        if (state.LanguageFilter[i] == language)
            return i + 1;
    }
    return 0;
}

// The list has room for 100 entries. A filter can never list more (each listed language holds
// one of its 100 positions); without a filter, the languages to keep (current, stored, the
// user's default) come in first, and those the map yields after the 100th listed one stay out
// of the list, though they can still be selected by identifier.
void RebuildLanguageList(const LanguageId* keep, int keepCount)
{
    state.LanguageCount = 0;
    CatalogueLookup lookup(state.catalogues);
    const LanguageMap& languages = lookup.catalogue.languages;
    for (int i = 0; i < keepCount; ++i)
        if (keep[i] != 0 && languages.Find(keep[i]))
            AddListEntry(keep[i]);
    LanguageMap::Position position = languages.FirstPosition();
    while (position != LanguageMap::PositionEnd && state.LanguageCount < LanguageCapacity) {
        const LanguageMap::Node* node = languages.NextEntry(position);
        if (!node)
            break;
        AddListEntry(node->key);
    }
    if (state.LanguageCount > 1)
        std::qsort(state.LanguageList, state.LanguageCount, sizeof state.LanguageList[0],
                   FilterActive() ? CompareByFilterPosition : CompareByEnglishName);
}

int __cdecl CompareByFilterPosition(const void* a, const void* b)
{
    return static_cast<int32_t>(*static_cast<const uint32_t*>(a)) -
           static_cast<int32_t>(*static_cast<const uint32_t*>(b));
}

// Every English variant comes first; the others follow by their English names, compared code
// unit by code unit. The names are asked for anew at every comparison.
int __cdecl CompareByEnglishName(const void* a, const void* b)
{
    uint32_t first = *static_cast<const uint32_t*>(a);
    uint32_t second = *static_cast<const uint32_t*>(b);
    if (IsEnglish(first))
        return IsEnglish(second) ? 0 : -1;
    if (IsEnglish(second))
        return 1;
    wchar_t firstName[EnglishNameCapacity] = {};
    wchar_t secondName[EnglishNameCapacity] = {};
    ReadEnglishName(first, firstName);
    ReadEnglishName(second, secondName);
    return std::wcscmp(firstName, secondName);
}

int LanguageCount() { return state.LanguageCount; }

// The language of the published catalogue: the current language can never disagree with the texts.
LanguageId CurrentLanguage() { return PublishedLanguage(); }

// An index past the list names no language: 0, and nothing beyond the list is read.
LanguageId LanguageAt(int index)
{
    if (index < 0)
        return CurrentLanguage();
    return index < state.LanguageCount ? static_cast<LanguageId>(state.LanguageList[index]) : 0;
}

// Every language of the message file counts, also one that the filter keeps out of the list.
bool IsLanguageAvailable(uint32_t language)
{
    LanguageId id = static_cast<LanguageId>(language);
    CatalogueLookup lookup(state.catalogues);
    return id != 0 && lookup.catalogue.languages.Find(id);
}

} // namespace vr
