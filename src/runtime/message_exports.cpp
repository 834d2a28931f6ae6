// The exports of string keys, lookup and the message enumeration.
#include "runtime/state.h"

extern "C" {
#include "vrRTLu.h"
}

using namespace vr;

// A null text is answered safely: VrGetStr gives null back, its key is 0.
extern "C" const wchar_t* __stdcall VrGetStr(const wchar_t* text)
{
    return WithTranslation(text, [](const wchar_t* answer) { return answer; });
}

extern "C" unsigned long long __stdcall VrGetStringKey(const wchar_t* text)
{
    return StringKeyOf(state.crcTable, AsText(text));
}

extern "C" int __stdcall VrGetMessageCount()
{
    CatalogueLookup lookup(state.catalogues);
    return lookup.catalogue.messages.Count();
}

extern "C" MessagePosition __stdcall VrGetFirstMessage()
{
    CatalogueLookup lookup(state.catalogues);
    return static_cast<MessagePosition>(lookup.catalogue.messages.FirstPosition());
}

// The key is written as two 32-bit words, the CRC first: the 64-bit key in little-endian order.
extern "C" void __stdcall VrGetNextMessage(MessagePosition* position, unsigned long long* key,
                                           const wchar_t** text)
{
    CatalogueLookup lookup(state.catalogues);
    MessageMap::Position at = static_cast<MessageMap::Position>(*position);
    const MessageMap::Node* node = lookup.catalogue.messages.NextEntry(at);
    *position = static_cast<MessagePosition>(at);
    if (!node)
        return;
    *key = node->key;
    *text = AsWide(node->value);
}
