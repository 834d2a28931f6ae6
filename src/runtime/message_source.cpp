#include "runtime/message_source.h"

#include <cstdio>
#include <cwchar>
#include <io.h>

#include "runtime/state.h"

namespace vr {

// Not built yet.
const wchar_t* ExtractEmbeddedMessageFile(uint16_t) { return nullptr; }
const wchar_t* StoredLanguageValueName() { return state.MessageFilePath; }
uint32_t ReadStoredLanguage(uint32_t defaultValue) { return defaultValue; }
void WriteStoredLanguage(uint32_t) {}

ExtractedFileGuard::~ExtractedFileGuard()
{
    if (state.ExtractedFromResource)
        _wunlink(state.MessageFilePath);
}

} // namespace vr
