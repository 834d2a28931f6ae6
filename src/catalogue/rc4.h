// RC4, the stream cipher of enciphered message files. It is its own inverse.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vr {

struct Rc4State {
    uint8_t permutation[256];
    uint8_t i;
    uint8_t j;
};

void Rc4Schedule(Rc4State& rc4, const uint8_t* key, std::size_t keyLength);
// XORs the keystream into bytes; the indices carry over to the next call.
void Rc4Apply(Rc4State& rc4, uint8_t* bytes, std::size_t count);
// Every permutation byte and both indices become 0.
void Rc4Wipe(Rc4State& rc4);

// Schedules the 16-byte file key into rc4 and applies the keystream to bytes. rc4 holds only
// zeros when this returns, by whatever way it is left.
void DecipherWithKey(Rc4State& rc4, const uint8_t key[16], uint8_t* bytes, std::size_t count);

} // namespace vr
