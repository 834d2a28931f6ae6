// Looking texts up in the published catalogue, and walking its messages: what VrGetStr and the
// enumeration exports give, and what the user interface translates with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "runtime/state.h"

namespace vr {

// The translation of text in the current language, or text itself; null for null.
const wchar_t* TranslateText(const wchar_t* text);
// The form of a plural entry that the current language's plural rule chooses for n, or singular
// for n == 1 and plural otherwise when there is no translation.
const wchar_t* TranslatePluralText(const wchar_t* singular, const wchar_t* plural, unsigned long n);
uint64_t TextKey(const wchar_t* text);
// True when the current language translates a text of one of these keys: a text whose key has
// no message is shown as given (always false without a language, always true when every text is
// pseudo-translated).
bool AnyMessageFor(const uint64_t* keys, size_t count);
// The language of the published catalogue, which the current language is.
LanguageId PublishedLanguage();
int MessageCount();
uintptr_t FirstMessage();
// Moves *position on; key and text are written only when there was a message there.
void NextMessage(uintptr_t* position, uint64_t* key, const wchar_t** text);

} // namespace vr
