// Reading a compiled gettext catalogue (.mo) for its texts: the real texts of many languages
// and scripts that the key tests take. Natively and under Wine alike.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>

namespace vr::testing {

// A compiled gettext catalogue (.mo): a count and two tables of (length, offset) pairs, for the
// original and the translated texts. Every text is UTF-8 followed by a NUL; a plural entry holds
// its forms one after the other, each ended by a NUL. Every offset and length is checked against
// the file's size before it is used; a file that does not hold together gives nothing.
struct MoFile {
    std::string bytes;
    bool swapped = false;

    uint32_t Word(std::size_t at) const
    {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value |= uint32_t(uint8_t(bytes[at + k])) << (swapped ? 24 - 8 * k : 8 * k);
        return value;
    }
    bool Fits(uint64_t at, uint64_t size) const { return at <= bytes.size() && size <= bytes.size() - at; }
};

inline std::string ReadMoFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

template <class Visit>
inline void VisitTable(const MoFile& mo, uint32_t table, uint32_t count, Visit& visit)
{
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t length = mo.Word(table + 8 * n), offset = mo.Word(table + 8 * n + 4);
        if (!mo.Fits(offset, uint64_t(length) + 1) || mo.bytes[offset + length] != 0)
            return;
        for (const char* form = &mo.bytes[offset]; form <= &mo.bytes[offset + length]; form += std::strlen(form) + 1)
            visit(form);
    }
}

// Calls visit with every text of the catalogue, NUL-terminated UTF-8.
template <class Visit>
inline void VisitMoTexts(const std::string& path, Visit visit)
{
    MoFile mo{ReadMoFile(path)};
    if (!mo.Fits(0, 20))
        return;
    mo.swapped = mo.Word(0) != 0x950412DEu;
    if (mo.swapped && mo.Word(0) != 0x950412DEu)
        return;
    const uint32_t count = mo.Word(8), originals = mo.Word(12), translations = mo.Word(16);
    if (!mo.Fits(originals, uint64_t(count) * 8) || !mo.Fits(translations, uint64_t(count) * 8))
        return;
    VisitTable(mo, originals, count, visit);
    VisitTable(mo, translations, count, visit);
}


} // namespace vr::testing
