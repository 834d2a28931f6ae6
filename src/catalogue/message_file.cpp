#include "catalogue/catalogue.h"

namespace vr {

// Not built yet: every load leaves the catalogue as it was.
bool ReadPlainMessageFile(Catalogue&, LanguageId, const char16_t*) { return false; }

bool ReadEncipheredMessageFile(Catalogue&, LanguageId, const char16_t*, const char16_t*)
{
    return false;
}

bool LoadMessageFile(Catalogue&, LanguageId, const char16_t*, const char16_t*) { return false; }

} // namespace vr
