#include "runtime/lookup.h"

namespace vr {

const wchar_t* TranslateText(const wchar_t* text)
{
    return WithTranslation(text, [](const wchar_t* answer) { return answer; });
}

// The evaluator's stack is as deep as the rule is long; should it not be had, the untranslated
// choice is the answer rather than an exception through the host. A pseudo-translating process
// (vrrun --pseudo) gets the pseudo form of the English choice.
const wchar_t* TranslatePluralText(const wchar_t* singular, const wchar_t* plural, unsigned long n)
{
    if (state.PseudoTranslate)
        return PseudoText(n == 1 ? singular : plural);
    CatalogueLookup lookup(state.catalogues);
    try {
        std::vector<PluralValue> scratch;
        scratch.reserve(lookup.catalogue.pluralRule.postfix.size());
        return AsWide(TranslatePlural(lookup.catalogue, KeyCrcTable, lookup.catalogue.language, AsText(singular),
                                      AsText(plural), n, scratch));
    } catch (const std::bad_alloc&) {
        return n == 1 ? singular : plural;
    }
}

uint64_t TextKey(const wchar_t* text) { return StringKeyOf(KeyCrcTable, AsText(text)); }

bool AnyMessageFor(const uint64_t* keys, size_t count)
{
    if (state.PseudoTranslate)
        return true;
    CatalogueLookup lookup(state.catalogues);
    if (lookup.catalogue.language == 0 || !lookup.catalogue.index.slots)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (IndexAnswer(lookup.catalogue.index, keys[i]))
            return true;
    return false;
}

LanguageId PublishedLanguage()
{
    CatalogueLookup lookup(state.catalogues);
    return lookup.catalogue.language;
}

int MessageCount()
{
    CatalogueLookup lookup(state.catalogues);
    return lookup.catalogue.messages.Count();
}

uintptr_t FirstMessage()
{
    CatalogueLookup lookup(state.catalogues);
    return static_cast<uintptr_t>(lookup.catalogue.messages.FirstPosition());
}

void NextMessage(uintptr_t* position, uint64_t* key, const wchar_t** text)
{
    CatalogueLookup lookup(state.catalogues);
    MessageMap::Position at = static_cast<MessageMap::Position>(*position);
    const MessageMap::Node* node = lookup.catalogue.messages.NextEntry(at);
    *position = static_cast<uintptr_t>(at);
    if (!node)
        return;
    *key = node->key;
    *text = AsWide(node->value);
}

} // namespace vr
