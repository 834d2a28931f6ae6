// Where the message file comes from (a file, or an embedded "VERBARIUM" resource read where it
// lies) and the language stored for it under HKEY_CURRENT_USER\Software\VERBARIUM.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/state.h"

namespace vr {

// The host executable's whole path, however long, less the part of its file name from the last
// dot on, in a malloc'd block the caller frees; the base name begins at nameStart. A null path
// when the system gives none.
struct ExecutableStem {
    wchar_t* path;
    size_t nameStart;
};
ExecutableStem ReadExecutableStem();

// Finds the executable's resource and makes it the message file (EmbeddedBytes); false when
// there is none, or it holds no bytes.
bool FindEmbeddedMessageFile(uint16_t resourceId);
const wchar_t* StoredLanguageValueName();
uint32_t ReadStoredLanguage(uint32_t defaultValue);
void WriteStoredLanguage(uint32_t language);

} // namespace vr
