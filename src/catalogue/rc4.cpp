#include "catalogue/rc4.h"

#include "catalogue/md5.h"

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

// The indices live in registers for the whole run; the permutation is touched through one
// pointer so the compiler keeps the loop tight.
void Rc4Apply(Rc4State& rc4, uint8_t* bytes, std::size_t count)
{
    uint8_t* s = rc4.permutation;
    uint32_t i = rc4.i, j = rc4.j;
    for (std::size_t n = 0; n < count; ++n) {
        i = (i + 1) & 0xFF;
        uint32_t si = s[i];
        j = (j + si) & 0xFF;
        uint32_t sj = s[j];
        s[i] = uint8_t(sj);
        s[j] = uint8_t(si);
        bytes[n] ^= s[(si + sj) & 0xFF];
    }
    rc4.i = uint8_t(i);
    rc4.j = uint8_t(j);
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
