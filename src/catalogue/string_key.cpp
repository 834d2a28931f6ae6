// Keys are taken by carry-less multiplication where the processor has it (asked once, when the
// program starts), else through the table: CrcSlices code units a step while no NUL lies among
// the next ones, then four units, then one at a time to the end. Either way the arithmetic is
// that of a 32-bit register, the same in 32-bit and 64-bit builds, and gives the keys of the
// bytewise loop, bit for bit: one message file serves every build.
#include "catalogue/string_key.h"

#include <atomic>

#include "catalogue/string_key_carryless.h"

namespace vr {

namespace {

uint32_t LowByte(char16_t unit) { return unit & 0xFFu; }

// Only the low byte of a code unit enters the CRC.
uint32_t CrcOfUnit(const CrcTable& table, uint32_t crc, char16_t unit)
{
    return (crc >> 8) ^ table.slices[0][(crc ^ LowByte(unit)) & 0xFFu];
}

// Reads no further than the first NUL, so it never looks past the end of the text.
template <int Units>
bool HasStep(const char16_t* p)
{
    for (int k = 0; k < Units; ++k)
        if (!p[k])
            return false;
    return true;
}

// The register's four bytes meet the first four units' low bytes; every byte then takes the
// slice that carries it past the bytes behind it in the step. The lookups do not wait on one
// another, which is where the speed comes from. Units is 4 or CrcSlices.
template <int Units>
uint32_t CrcOfStep(const CrcTable& table, uint32_t crc, const char16_t* p)
{
    uint32_t result = 0;
    for (int k = 0; k < Units; ++k) {
        uint32_t byte = LowByte(p[k]);
        if (k < 4)
            byte ^= (crc >> (8 * k)) & 0xFFu;
        result ^= table.slices[Units - 1 - k][byte];
    }
    return result;
}

// One pass gives both halves of a key: the longest steps while they fit, then one of four units,
// then single units.
uint32_t CrcAndLength(const CrcTable& table, const char16_t* text, uint32_t& length)
{
    uint32_t crc = 0xFFFFFFFFu;
    const char16_t* p = text;
    for (; HasStep<CrcSlices>(p); p += CrcSlices)
        crc = CrcOfStep<CrcSlices>(table, crc, p);
    if (HasStep<4>(p)) {
        crc = CrcOfStep<4>(table, crc, p);
        p += 4;
    }
    for (; *p; ++p)
        crc = CrcOfUnit(table, crc, *p);
    length = uint32_t(p - text);
    return crc ^ 0xFFFFFFFFu;
}

// Until the processor has been asked, keys go through the table, so a key taken by another
// initialiser before this file's is right too.
std::atomic<bool> carryLess{false};
const bool carryLessAtStart = (carryLess.store(ProcessorHasCarryLess(), std::memory_order_relaxed), true);

} // namespace

bool CarryLessAvailable() { return ProcessorHasCarryLess(); }

KeyMethod CurrentKeyMethod()
{
    return carryLess.load(std::memory_order_relaxed) ? KeyMethod::CarryLess : KeyMethod::Table;
}

bool UseKeyMethod(KeyMethod method)
{
    if (method == KeyMethod::CarryLess && !ProcessorHasCarryLess())
        return false;
    carryLess.store(method == KeyMethod::CarryLess, std::memory_order_relaxed);
    return true;
}

uint32_t TextCrc(const CrcTable& table, const char16_t* text)
{
    return uint32_t(StringKeyOf(table, text));
}

StringKey StringKeyOf(const CrcTable& table, const char16_t* text)
{
    if (!text)
        return 0;
    if (carryLess.load(std::memory_order_relaxed))
        if (StringKey key = CarryLessKey(text))
            return key;
    uint32_t length;
    uint32_t crc = CrcAndLength(table, text, length);
    return ComposeKey(length, crc);
}

StringKey BytewiseKeyOf(const CrcTable& table, const char16_t* text)
{
    if (!text)
        return 0;
    uint32_t crc = 0xFFFFFFFFu;
    uint32_t length = 0;
    for (const char16_t* p = text; *p; ++p, ++length)
        crc = CrcOfUnit(table, crc, *p);
    return ComposeKey(length, crc ^ 0xFFFFFFFFu);
}

} // namespace vr
