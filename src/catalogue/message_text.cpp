#include <cstdlib>

#include "catalogue/catalogue.h"

namespace vr {

// Not built yet: every load leaves the catalogue as it was.
bool ParseMessageText(Catalogue&, LanguageId, unsigned char* block)
{
    std::free(block);
    return false;
}

bool NextLine(char16_t*& cursor, char16_t*& line)
{
    line = cursor;
    cursor = nullptr;
    return line != nullptr;
}

void DecodeEscapes(char16_t*) {}

} // namespace vr
