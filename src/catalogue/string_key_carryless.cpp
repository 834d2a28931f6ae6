// The key's CRC by carry-less multiplication, after Intel's "Fast CRC Computation for Generic
// Polynomials Using PCLMULQDQ", with constants derived below from the polynomial itself.
//
// The stream is the low bytes of the units, sixteen units (a block of the stream) a step, read
// as two aligned 16-byte pieces of memory from the 16-byte boundary at or before the text on.
// Such a piece never crosses a page, and a piece is read only while no NUL has been met, so
// each holds a unit of the text or its NUL and no read can fault. The bytes ahead of the text
// are zeros, which leave a CRC register of 0 as it was; the register's initial ones go into the
// text's first four bytes instead. A pending block X is carried past each further block by two
// multiplications (Fold). At the NUL the bytes left over are shifted in behind X; the last
// block, and what of X it did not take, are reduced to 64 bits by multiplications that do not
// wait on one another (Congruent64), and to 32 by Barrett's reduction.
//
// Bit order: the CRC is reflected, so a 64-bit lane's bit i holds the coefficient of x^(63-i)
// and a 128-bit register's bit i that of x^(127-i). The product of two lanes then comes out
// multiplied by x once more, which the constants take into account (x^(n-1) where x^n is meant).
//
// Every function that uses the instructions carries the target attribute: the rest of the
// library builds for the base instruction set, and this code runs only where CPUID says so.
#include "catalogue/string_key_carryless.h"

#include "catalogue/string_key.h"

#if defined(__i386__) || defined(__x86_64__)

#include <cpuid.h>
#include <immintrin.h>

// The 32-bit Windows ABI keeps the stack 4-byte aligned only: the entry realigns it for the
// vectors it may spill.
#if defined(__i386__)
#define VR_CARRYLESS __attribute__((target("sse2,ssse3,sse4.1,pclmul"), force_align_arg_pointer))
#else
#define VR_CARRYLESS __attribute__((target("sse2,ssse3,sse4.1,pclmul")))
#endif

namespace vr {

namespace {

// P in the natural order, x^32 included: bit d is the coefficient of x^d.
constexpr uint64_t KeyPolynomial = (uint64_t(1) << 32) | Reflect(0xEDB88320u, 32);

// x^n mod P.
constexpr uint64_t PowerOfX(int n)
{
    uint64_t power = 1;
    for (int k = 0; k < n; ++k) {
        power <<= 1;
        if (power >> 32)
            power ^= KeyPolynomial;
    }
    return power;
}

// The quotient of x^64 by P, of degree 32, by long division.
constexpr uint64_t BarrettQuotient()
{
    uint64_t quotient = 0, remainder = 0;
    for (int bit = 64; bit >= 0; --bit) {
        remainder = (remainder << 1) | (bit == 64 ? 1 : 0);
        if (remainder >> 32) {
            remainder ^= KeyPolynomial;
            quotient |= uint64_t(1) << bit;
        }
    }
    return quotient;
}

// A polynomial of degree below 64 as a lane holds it: the coefficient of x^d in bit 63 - d.
constexpr uint64_t Lane(uint64_t polynomial)
{
    uint64_t lane = 0;
    for (int d = 0; d < 64; ++d)
        if ((polynomial >> d) & 1)
            lane |= uint64_t(1) << (63 - d);
    return lane;
}

// Carrying a block past the next 16 bytes multiplies its first lane by x^192 and its second by
// x^128. The last block (times x^32, as the CRC is) is reduced to 64 bits piece by piece: its four
// 32-bit pieces times x^128, x^96, x^64 and x^32; a block ahead of it, whose bytes the last one
// did not take, times x^256 ... x^160. Barrett's reduction then takes the 64 bits to 32.
constexpr uint64_t FoldFirst = Lane(PowerOfX(191)), FoldSecond = Lane(PowerOfX(127));
constexpr uint64_t Piece0 = Lane(PowerOfX(127)), Piece1 = Lane(PowerOfX(95)), Piece2 = Lane(PowerOfX(63));
constexpr uint64_t Ahead0 = Lane(PowerOfX(255)), Ahead1 = Lane(PowerOfX(223)), Ahead2 = Lane(PowerOfX(191)),
                   Ahead3 = Lane(PowerOfX(159));
constexpr uint64_t Quotient = Lane(BarrettQuotient()), Divisor = Lane(KeyPolynomial << 31);
static_assert(Divisor == 0x1DB710641u, "the reflected polynomial, x^32 included");

// Shuffle masks: 16 bytes read at ShiftMasks + 16 - m move a vector's bytes up by m places, at
// ShiftMasks + 16 + m down by m places; 0x80 gives a zero byte.
alignas(16) constexpr uint8_t ShiftMasks[48] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
// Read at + 16 - s, for a text s units into its first block: KeepMasks clears the s bytes ahead
// of the text, InitialMasks inverts its first four bytes.
alignas(16) constexpr uint8_t KeepMasks[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
alignas(16) constexpr uint8_t InitialMasks[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0};

VR_CARRYLESS inline __m128i MaskAt(const uint8_t* masks, int offset)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks + offset));
}

VR_CARRYLESS inline __m128i ShiftUp(__m128i v, int places) { return _mm_shuffle_epi8(v, MaskAt(ShiftMasks, 16 - places)); }

VR_CARRYLESS inline __m128i ShiftDown(__m128i v, int places) { return _mm_shuffle_epi8(v, MaskAt(ShiftMasks, 16 + places)); }

// The low bytes of sixteen units, in order.
VR_CARRYLESS inline __m128i LowBytes(__m128i first, __m128i second)
{
    const __m128i low = _mm_set1_epi16(0xFF);
    return _mm_packus_epi16(_mm_and_si128(first, low), _mm_and_si128(second, low));
}

// Two bits per NUL unit among eight.
VR_CARRYLESS inline unsigned NulBits(__m128i units)
{
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(units, _mm_setzero_si128())));
}

// A block followed by the next: X * x^128 + Y, congruent modulo P, in 128 bits.
VR_CARRYLESS inline __m128i Fold(__m128i x, __m128i y)
{
    const __m128i k = _mm_set_epi64x(int64_t(FoldSecond), int64_t(FoldFirst));
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), y);
}

// The pieces of a block, each in the upper half of a lane of its own: its lanes' first pieces
// (0 and 2), and their second ones (1 and 3).
VR_CARRYLESS inline __m128i FirstPieces(__m128i x) { return _mm_slli_epi64(x, 32); }

VR_CARRYLESS inline __m128i SecondPieces(__m128i x)
{
    return _mm_and_si128(x, _mm_set_epi32(-1, 0, -1, 0));
}

// A 64-bit value congruent to X * x^32 modulo P, in the upper lane. A piece in a lane's upper
// half times a constant of degree below 32 stays below degree 64, so the products add up.
VR_CARRYLESS inline __m128i Congruent64(__m128i x)
{
    const __m128i k = _mm_set_epi64x(int64_t(Piece1), int64_t(Piece0));
    const __m128i first = FirstPieces(x), second = SecondPieces(x);
    __m128i sum = _mm_xor_si128(_mm_clmulepi64_si128(first, k, 0x00), _mm_clmulepi64_si128(second, k, 0x10));
    sum = _mm_xor_si128(sum, _mm_clmulepi64_si128(first, _mm_set_epi64x(0, int64_t(Piece2)), 0x01));
    return _mm_xor_si128(sum, _mm_srli_si128(x, 4));  // piece 3 times x^32 is itself
}

// The same for a block ahead of the last, X * x^160.
VR_CARRYLESS inline __m128i CongruentAhead64(__m128i x)
{
    const __m128i k = _mm_set_epi64x(int64_t(Ahead1), int64_t(Ahead0)), l = _mm_set_epi64x(int64_t(Ahead3), int64_t(Ahead2));
    const __m128i first = FirstPieces(x), second = SecondPieces(x);
    __m128i sum = _mm_xor_si128(_mm_clmulepi64_si128(first, k, 0x00), _mm_clmulepi64_si128(second, k, 0x10));
    return _mm_xor_si128(sum, _mm_xor_si128(_mm_clmulepi64_si128(first, l, 0x01), _mm_clmulepi64_si128(second, l, 0x11)));
}

// W mod P for the 64 bits W in the upper lane: the quotient q = floor(W / x^32 * Q / x^32) and the
// remainder W + q * P, whose low 32 bits are all that is left. Products of the parts not wanted
// fall outside the bits read.
VR_CARRYLESS inline uint32_t Barrett(__m128i w)
{
    const __m128i barrett = _mm_set_epi64x(int64_t(Divisor), int64_t(Quotient));
    __m128i q = _mm_slli_epi64(_mm_clmulepi64_si128(w, barrett, 0x01), 1);
    __m128i r = _mm_clmulepi64_si128(q, barrett, 0x10);
    return uint32_t(_mm_extract_epi32(r, 2)) ^ uint32_t(_mm_extract_epi32(w, 3));
}

// The pending block X and the first `tail` bytes of T (0 to 15) that end the stream: the last
// 16 bytes, and X's first `tail` bytes as a block ahead of them.
VR_CARRYLESS inline uint32_t FinalCrc(__m128i x, __m128i t, int tail)
{
    if (tail == 0)
        return Barrett(Congruent64(x));
    __m128i last = _mm_or_si128(ShiftDown(x, tail), ShiftUp(t, 16 - tail));
    return Barrett(_mm_xor_si128(Congruent64(last), CongruentAhead64(ShiftUp(x, 16 - tail))));
}

// The first block, whose text starts `lead` units in: the bytes ahead cleared, the register's
// initial ones in the text's first four bytes.
VR_CARRYLESS inline __m128i FirstBlock(__m128i bytes, int lead)
{
    return _mm_xor_si128(_mm_and_si128(bytes, MaskAt(KeepMasks, 16 - lead)), MaskAt(InitialMasks, 16 - lead));
}

// Where the NUL is, in units from the block's start, given its bits in the block's two halves.
inline int NulAt(unsigned firstBits, unsigned secondBits)
{
    return firstBits ? __builtin_ctz(firstBits) / 2 : 8 + __builtin_ctz(secondBits) / 2;
}

} // namespace

bool ProcessorHasCarryLess()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    const bool sse2 = edx & (1u << 26), pclmul = ecx & (1u << 1), ssse3 = ecx & (1u << 9), sse41 = ecx & (1u << 19);
    return sse2 && pclmul && ssse3 && sse41;
}

// Loads blocks that begin before the text and end after its NUL, within their 16-byte
// alignment (see the top of the file): the address sanitizer would take that for an overflow.
// A text whose NUL lies in the first 16-unit block is left to the table: for so few units the
// multiplications' latency costs more than the table's lookups.
__attribute__((no_sanitize("address"))) VR_CARRYLESS uint64_t CarryLessKey(const char16_t* text)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(text);
    if (address & 1)
        return 0;
    const __m128i* const start = reinterpret_cast<const __m128i*>(address & ~uintptr_t(15));
    const int lead = int(address & 15) / 2;
    const __m128i* p = start;
    __m128i first = _mm_load_si128(p), second;
    unsigned firstBits = NulBits(first) >> (2 * lead) << (2 * lead), secondBits = 0;
    if (firstBits || (secondBits = NulBits(second = _mm_load_si128(p + 1))))
        return 0;  // under 16 units: the table is as quick
    __m128i x = FirstBlock(LowBytes(first, second), lead);
    for (;;) {
        p += 2;
        first = _mm_load_si128(p);
        second = _mm_setzero_si128();
        firstBits = NulBits(first);
        if (!firstBits && !(secondBits = NulBits(second = _mm_load_si128(p + 1)))) {
            x = Fold(x, LowBytes(first, second));
            continue;
        }
        const int tail = NulAt(firstBits, secondBits);
        const uint32_t length = uint32_t(uintptr_t(p - start) * 8 + uintptr_t(tail) - uintptr_t(lead));
        return ComposeKey(length, ~FinalCrc(x, LowBytes(first, second), tail));
    }
}

} // namespace vr

#else

namespace vr {

bool ProcessorHasCarryLess() { return false; }

uint64_t CarryLessKey(const char16_t*) { return 0; }

} // namespace vr

#endif
