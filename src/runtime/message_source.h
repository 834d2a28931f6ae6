// Where the message file comes from (a file, or an embedded "VERBARIUM" resource read where it
// lies) and the language stored for it under HKEY_CURRENT_USER\Software\VERBARIUM.
#pragma once

#include <cstdint>

#include "runtime/state.h"

namespace vr {

// The host executable's directory (with its last backslash) and base name (its file name less
// the part from the last dot on), each cut to its buffer; empty when the system gives no path.
// The path is read whole first, however long, so that a cut never changes the base name.
void ExecutableParts(wchar_t (&directory)[PathCapacity], wchar_t (&baseName)[PathCapacity]);

// Finds the executable's resource and makes it the message file (EmbeddedBytes); false when
// there is none, or it holds no bytes.
bool FindEmbeddedMessageFile(uint16_t resourceId);
const wchar_t* StoredLanguageValueName();
uint32_t ReadStoredLanguage(uint32_t defaultValue);
void WriteStoredLanguage(uint32_t language);

} // namespace vr
