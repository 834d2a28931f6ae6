#include "catalogue/string_key.h"

namespace vr {

// One pass gives both halves of a key; only the low byte of each code unit enters the CRC.
static uint32_t CrcAndLength(const CrcTable& table, const char16_t* text, uint32_t& length)
{
    uint32_t crc = 0xFFFFFFFFu;
    length = 0;
    for (const char16_t* p = text; *p; ++p, ++length)
        crc = (crc >> 8) ^ table.entries[(crc ^ (*p & 0xFFu)) & 0xFFu];
    return crc ^ 0xFFFFFFFFu;
}

uint32_t TextCrc(const CrcTable& table, const char16_t* text)
{
    uint32_t length;
    return CrcAndLength(table, text, length);
}

StringKey StringKeyOf(const CrcTable& table, const char16_t* text)
{
    if (!text)
        return 0;
    uint32_t length;
    uint32_t crc = CrcAndLength(table, text, length);
    return ComposeKey(length, crc);
}

} // namespace vr
