#include "catalogue/catalogue.h"

namespace vr {

Catalogue::~Catalogue()
{
    std::free(textBuffer);
}

const char16_t* Translate(const Catalogue& catalogue, const CrcTable& crcTable,
                          LanguageId currentLanguage, const char16_t* text)
{
    if (!text || currentLanguage == 0 || !catalogue.messages.bucketArray)
        return text;
    const MessageMap::Node* node = catalogue.messages.Find(StringKeyOf(crcTable, text));
    return node ? node->value : text;
}

} // namespace vr
