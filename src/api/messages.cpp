// The exports of lookup, string keys and the message enumeration. Every export of the library is
// in src/api/, each a few lines over functions of namespace vr; nothing below calls an export.
#include "runtime/lookup.h"
#include "runtime/record.h"

extern "C" {
#include "vrRTLu.h"
}

using namespace vr;

// A null text is answered safely: VrGetStr gives null back, its key is 0.
extern "C" const wchar_t* __stdcall VrGetStr(const wchar_t* text)
{
    RecordCodeText(text);
    return TranslateText(text);
}

extern "C" const wchar_t* __stdcall VrGetPluralStr(const wchar_t* singular, const wchar_t* plural, unsigned long n)
{
    return TranslatePluralText(singular, plural, n);
}

extern "C" unsigned long long __stdcall VrGetStringKey(const wchar_t* text) { return TextKey(text); }

extern "C" int __stdcall VrGetMessageCount() { return MessageCount(); }

extern "C" MessagePosition __stdcall VrGetFirstMessage()
{
    return static_cast<MessagePosition>(FirstMessage());
}

// The key is written as two 32-bit words, the CRC first: the 64-bit key in little-endian order.
extern "C" void __stdcall VrGetNextMessage(MessagePosition* position, unsigned long long* key,
                                           const wchar_t** text)
{
    uintptr_t at = static_cast<uintptr_t>(*position);
    NextMessage(&at, key, text);
    *position = static_cast<MessagePosition>(at);
}
