#include "catalogue/catalogue.h"

namespace vr {

Catalogue::~Catalogue()
{
    ArenaClear(texts);
    IndexClear(index);
}

void SwapCatalogues(Catalogue& a, Catalogue& b)
{
    a.messages.SwapWith(b.messages);
    a.languages.SwapWith(b.languages);
    std::swap(a.texts, b.texts);
    std::swap(a.index, b.index);
    std::swap(a.language, b.language);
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
           ArenaBytes(catalogue.texts);
}

const char16_t* Translate(const Catalogue& catalogue, const CrcTable& crcTable,
                          LanguageId currentLanguage, const char16_t* text)
{
    if (!text || currentLanguage == 0 || !catalogue.index.slots)
        return text;
    const char16_t* answer = IndexAnswer(catalogue.index, StringKeyOf(crcTable, text));
    return answer ? answer : text;
}

} // namespace vr
