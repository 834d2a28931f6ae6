// Looking texts up in the published catalogue, and walking its messages: what VrGetStr and the
// enumeration exports give, and what the user interface translates with.
#pragma once

#include <cstdint>

#include "runtime/state.h"

namespace vr {

// The translation of text in the current language, or text itself; null for null.
const wchar_t* TranslateText(const wchar_t* text);
uint64_t TextKey(const wchar_t* text);
// The language of the published catalogue, which the current language is.
LanguageId PublishedLanguage();
int MessageCount();
uintptr_t FirstMessage();
// Moves *position on; key and text are written only when there was a message there.
void NextMessage(uintptr_t* position, uint64_t* key, const wchar_t** text);

} // namespace vr
