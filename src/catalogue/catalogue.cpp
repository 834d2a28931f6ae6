#include "catalogue/catalogue.h"

namespace vr {

Catalogue::~Catalogue()
{
    ArenaClear(texts);
    IndexClear(index);
    IndexClear(pluralIndex);
}

void SwapCatalogues(Catalogue& a, Catalogue& b)
{
    a.messages.SwapWith(b.messages);
    a.languages.SwapWith(b.languages);
    std::swap(a.texts, b.texts);
    std::swap(a.index, b.index);
    std::swap(a.language, b.language);
    a.pluralForms.SwapWith(b.pluralForms);
    std::swap(a.pluralIndex, b.pluralIndex);
    std::swap(a.pluralRule, b.pluralRule);
    std::swap(a.pluralRuleText, b.pluralRuleText);
    std::swap(a.fileIsUtf8, b.fileIsUtf8);
}

// The index writes through no node: a sealed index holds the nodes' texts.
bool RebuildIndex(Catalogue& catalogue)
{
    IndexClear(catalogue.index);
    MessageMap::Position position = catalogue.messages.FirstPosition();
    while (const MessageMap::Node* node = catalogue.messages.NextEntry(position)) {
        if (!IndexInsert(catalogue.index, const_cast<MessageMap::Node*>(node))) {
            IndexClear(catalogue.index);
            return false;
        }
    }
    IndexSeal(catalogue.index);
    return true;
}

template <class Map>
static std::size_t MapBytes(const Map& map)
{
    std::size_t bytes = map.bucketArray ? map.bucketCount * sizeof(*map.bucketArray) : 0;
    for (auto* block = map.blockList; block; block = block->next)
        bytes += sizeof(*block);
    return bytes;
}

std::size_t CatalogueBytes(const Catalogue& catalogue)
{
    return MapBytes(catalogue.messages) + MapBytes(catalogue.languages) + IndexBytes(catalogue.index) +
           ArenaBytes(catalogue.texts) + MapBytes(catalogue.pluralForms) + IndexBytes(catalogue.pluralIndex) +
           catalogue.pluralRule.postfix.capacity() * sizeof(PluralNode);
}

const char16_t* Translate(const Catalogue& catalogue, const CrcTable& crcTable,
                          LanguageId currentLanguage, const char16_t* text)
{
    if (!text || currentLanguage == 0 || !catalogue.index.slots)
        return text;
    const char16_t* answer = IndexAnswer(catalogue.index, StringKeyOf(crcTable, text));
    return answer ? answer : text;
}

// The form the rule chooses for n; without a rule, English's.
static unsigned ChosenForm(const PluralRule& rule, uint64_t n, std::vector<PluralValue>& scratch)
{
    if (rule.forms == 0)
        return n == 1 ? 0 : 1;
    PluralValue form = EvaluatePluralRule(rule, n, scratch);
    return form.dividedByZero || form.value >= rule.forms ? 0 : unsigned(form.value);
}

// Null when the catalogue has no translation of that form.
static const char16_t* FormText(const Catalogue& catalogue, const CrcTable& crcTable, const char16_t* singular,
                                const char16_t* plural, unsigned form)
{
    StringKey key = StringKeyOf(crcTable, singular);
    if (form == 0)
        return IndexAnswer(catalogue.index, key);
    if (const char16_t* answer = IndexAnswer(catalogue.pluralIndex, PluralFormKey(key, form)))
        return answer;
    return form == 1 && plural ? IndexAnswer(catalogue.index, StringKeyOf(crcTable, plural)) : nullptr;
}

const char16_t* TranslatePlural(const Catalogue& catalogue, const CrcTable& crcTable, LanguageId currentLanguage,
                                const char16_t* singular, const char16_t* plural, uint64_t n,
                                std::vector<PluralValue>& scratch)
{
    const char16_t* untranslated = n == 1 ? singular : plural;
    if (!singular || currentLanguage == 0 || !catalogue.index.slots)
        return untranslated;
    const char16_t* text = FormText(catalogue, crcTable, singular, plural, ChosenForm(catalogue.pluralRule, n, scratch));
    return text ? text : untranslated;
}

} // namespace vr
