// String keys: a source text is known by its length and the CRC-32 of the low bytes of its
// code units. Source texts are never stored and never compared; only keys are.
#pragma once

#include <cstdint>

namespace vr {

using StringKey = uint64_t;

// The CRC of several code units is taken in one step (slicing): slices[0] is the standard table,
// and slices[k][b] is the register after the byte b followed by k zero bytes, so that each byte
// of a step is carried past the bytes behind it by one lookup of its own.
constexpr int CrcSlices = 8;

struct CrcTable {
    uint32_t slices[CrcSlices][256];
};

// The lowest `bits` bits of value in reverse order; higher bits 0.
constexpr uint32_t Reflect(uint32_t value, int bits)
{
    uint32_t result = 0;
    for (int i = 0; i < bits; ++i)
        if (value & (uint32_t(1) << i))
            result |= uint32_t(1) << (bits - 1 - i);
    return result;
}

// The standard table of the reflected polynomial 0xEDB88320, built the long way round
// (reflect, shift left through 0x04C11DB7, reflect back) as the message-file tools do; each
// further slice carries the one before it through one more zero byte.
constexpr void BuildCrcTable(CrcTable& table)
{
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t v = Reflect(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
            v = (v & 0x80000000u) ? (v << 1) ^ 0x04C11DB7u : v << 1;
        table.slices[0][i] = Reflect(v, 32);
    }
    for (int k = 1; k < CrcSlices; ++k)
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t previous = table.slices[k - 1][i];
            table.slices[k][i] = (previous >> 8) ^ table.slices[0][previous & 0xFFu];
        }
}

constexpr CrcTable MakeCrcTable()
{
    CrcTable table{};
    BuildCrcTable(table);
    return table;
}

uint32_t TextCrc(const CrcTable& table, const char16_t* text);

// How StringKeyOf and TextCrc take keys: by the processor's carry-less multiply where it has one
// (string_key_carryless.h), chosen once when the program starts, else through the table. Both
// give the same keys; the table's way is also the reference the other is tested against.
enum class KeyMethod { Table, CarryLess };

bool CarryLessAvailable();
KeyMethod CurrentKeyMethod();

// For tests and the key benchmark only, which compare the two ways: false, and nothing changed,
// when the processor has no carry-less multiply. Keys taken meanwhile on other threads stay right.
bool UseKeyMethod(KeyMethod method);

// A null text has the key 0, like the empty text.
StringKey StringKeyOf(const CrcTable& table, const char16_t* text);

// The same key, one code unit per step: the plain form of the algorithm, kept as the reference
// that the tests and the key benchmark hold StringKeyOf against. Nothing else uses it.
StringKey BytewiseKeyOf(const CrcTable& table, const char16_t* text);

// Key of `length` code units whose CRC is already known; the length is taken modulo 2^32.
constexpr StringKey ComposeKey(uint32_t length, uint32_t crc)
{
    return (StringKey(length) << 32) | crc;
}

} // namespace vr
