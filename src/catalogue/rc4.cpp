#include "catalogue/rc4.h"

#include <cstring>

#include "catalogue/wipe.h"

namespace vr {

void Rc4Schedule(Rc4State& rc4, const uint8_t* key, std::size_t keyLength)
{
    for (int n = 0; n < 256; ++n)
        rc4.permutation[n] = uint8_t(n);
    uint8_t j = 0;
    for (int n = 0; n < 256; ++n) {
        uint8_t held = rc4.permutation[n];
        j = uint8_t(j + held + key[n % keyLength]);
        rc4.permutation[n] = rc4.permutation[j];
        rc4.permutation[j] = held;
    }
    rc4.i = 0;
    rc4.j = 0;
}

namespace {

// One step of the generator: the next keystream byte.
inline uint32_t NextKeyByte(uint32_t* s, uint32_t& i, uint32_t& j)
{
    i = (i + 1) & 0xFF;
    uint32_t si = s[i];
    j = (j + si) & 0xFF;
    uint32_t sj = s[j];
    s[i] = sj;
    s[j] = si;
    return s[(si + sj) & 0xFF];
}

} // namespace

// The generator runs over a copy of the permutation in 32-bit cells, which i686 handles
// without the partial-register stalls of byte cells, and combines four keystream bytes into
// one word per store; the copy is written back and wiped. The indices stay in registers.
void Rc4Apply(Rc4State& rc4, uint8_t* bytes, std::size_t count)
{
    uint32_t s[256];
    for (int n = 0; n < 256; ++n)
        s[n] = rc4.permutation[n];
    uint32_t i = rc4.i, j = rc4.j;
    std::size_t n = 0;
    for (; n + 4 <= count; n += 4) {
        uint32_t k = NextKeyByte(s, i, j);
        k |= NextKeyByte(s, i, j) << 8;
        k |= NextKeyByte(s, i, j) << 16;
        k |= NextKeyByte(s, i, j) << 24;
        uint32_t word;
        std::memcpy(&word, bytes + n, 4);
        word ^= k;  // little-endian: the first keystream byte meets the first file byte
        std::memcpy(bytes + n, &word, 4);
    }
    for (; n < count; ++n)
        bytes[n] ^= uint8_t(NextKeyByte(s, i, j));
    for (int m = 0; m < 256; ++m)
        rc4.permutation[m] = uint8_t(s[m]);
    rc4.i = uint8_t(i);
    rc4.j = uint8_t(j);
    WipeBytes(s, sizeof s);
}

void Rc4Wipe(Rc4State& rc4)
{
    WipeBytes(&rc4, sizeof rc4);
}

namespace {
struct Rc4WipeGuard {
    Rc4State& rc4;
    ~Rc4WipeGuard() { Rc4Wipe(rc4); }
};
} // namespace

void DecipherWithKey(Rc4State& rc4, const uint8_t key[16], uint8_t* bytes, std::size_t count)
{
    Rc4WipeGuard guard{rc4};
    Rc4Schedule(rc4, key, 16);
    Rc4Apply(rc4, bytes, count);
}

} // namespace vr
