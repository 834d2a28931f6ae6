#include "catalogue/md5.h"

#include <cstring>

#include "catalogue/wipe.h"

namespace vr {

// floor(abs(sin(i + 1)) * 2^32), and the rotation of each step, from RFC 1321.
static const uint32_t SineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
static const uint8_t Rotation[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

static uint32_t RotateLeft(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

static uint32_t LoadLittle32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Round r uses function F, G, H or I and visits the message words in its own order.
static uint32_t RoundMix(int step, uint32_t b, uint32_t c, uint32_t d, int& word)
{
    switch (step / 16) {
    case 0: word = step; return (b & c) | (~b & d);
    case 1: word = (5 * step + 1) % 16; return (b & d) | (c & ~d);
    case 2: word = (3 * step + 5) % 16; return b ^ c ^ d;
    default: word = (7 * step) % 16; return c ^ (b | ~d);
    }
}

static void Transform(uint32_t chain[4], const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLittle32(block + 4 * i);
    uint32_t a = chain[0], b = chain[1], c = chain[2], d = chain[3];
    for (int step = 0; step < 64; ++step) {
        int word;
        uint32_t mixed = RoundMix(step, b, c, d, word) + a + SineTable[step] + x[word];
        a = d;
        d = c;
        c = b;
        b += RotateLeft(mixed, Rotation[step / 16][step % 4]);
    }
    chain[0] += a;
    chain[1] += b;
    chain[2] += c;
    chain[3] += d;
    WipeBytes(x, sizeof x);
}

void Md5Init(Md5State& md5)
{
    md5.chain[0] = 0x67452301;
    md5.chain[1] = 0xefcdab89;
    md5.chain[2] = 0x98badcfe;
    md5.chain[3] = 0x10325476;
    md5.bitCount = 0;
}

void Md5Update(Md5State& md5, const void* bytes, std::size_t count)
{
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    std::size_t used = (md5.bitCount / 8) % 64;
    md5.bitCount += uint64_t(count) * 8;
    while (count > 0) {
        std::size_t take = count < 64 - used ? count : 64 - used;
        std::memcpy(md5.block + used, in, take);
        in += take;
        count -= take;
        used += take;
        if (used == 64) {
            Transform(md5.chain, md5.block);
            used = 0;
        }
    }
}

void Md5Final(Md5State& md5, uint8_t digest[16])
{
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = uint8_t(md5.bitCount >> (8 * i));
    static const uint8_t padding[64] = {0x80};
    std::size_t used = (md5.bitCount / 8) % 64;
    Md5Update(md5, padding, used < 56 ? 56 - used : 120 - used);
    Md5Update(md5, length, 8);
    for (int i = 0; i < 16; ++i)
        digest[i] = uint8_t(md5.chain[i / 4] >> (8 * (i % 4)));
    WipeBytes(&md5, sizeof md5);
}

} // namespace vr
