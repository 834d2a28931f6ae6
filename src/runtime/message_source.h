// Where the message file comes from (an embedded "VERBARIUM" resource written to a temporary
// file) and the language stored for it under HKEY_CURRENT_USER\Software\VERBARIUM.
#pragma once

#include <cstdint>

namespace vr {

// The path of the temporary copy (TempFilePath), or null.
const wchar_t* ExtractEmbeddedMessageFile(uint16_t resourceId);
const wchar_t* StoredLanguageValueName();
uint32_t ReadStoredLanguage(uint32_t defaultValue);
void WriteStoredLanguage(uint32_t language);

} // namespace vr
