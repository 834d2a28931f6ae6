#include "runtime/lookup.h"

namespace vr {

const wchar_t* TranslateText(const wchar_t* text)
{
    return WithTranslation(text, [](const wchar_t* answer) { return answer; });
}

uint64_t TextKey(const wchar_t* text) { return StringKeyOf(KeyCrcTable, AsText(text)); }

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
