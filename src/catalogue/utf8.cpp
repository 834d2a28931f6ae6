#include "catalogue/utf8.h"

#include <cstdint>

namespace vr {

static void AppendCodePoint(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool AppendUtf8(std::string& out, std::u16string_view text)
{
    for (std::size_t n = 0; n < text.size(); ++n) {
        uint32_t c = text[n];
        if (c >= 0xD800 && c < 0xE000) {
            if (c >= 0xDC00 || n + 1 == text.size() || text[n + 1] < 0xDC00 || text[n + 1] >= 0xE000)
                return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++n] - 0xDC00);
        }
        AppendCodePoint(out, c);
    }
    return true;
}

// Continuation bytes that a lead byte announces; -1 for a byte that cannot lead (a
// continuation byte, the overlong leads C0 and C1, and F5 to FF, beyond U+10FFFF).
static int ContinuationCount(unsigned char lead)
{
    if (lead >= 0xC2 && lead < 0xE0)
        return 1;
    if (lead >= 0xE0 && lead < 0xF0)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return -1;
}

std::size_t DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& c, bool& wellFormed)
{
    const unsigned char lead = *p;
    wellFormed = lead < 0x80;
    c = wellFormed ? lead : 0xFFFD;
    int more = lead < 0x80 ? 0 : ContinuationCount(lead);
    if (more <= 0)
        return 1;
    char32_t value = lead & (0x3F >> more);
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    std::size_t taken = 1;
    for (int i = 0; i < more; ++i, ++taken, low = 0x80, high = 0xBF) {
        if (p + taken >= end || p[taken] < low || p[taken] > high)
            return taken;
        value = (value << 6) | (p[taken] & 0x3F);
    }
    c = value;
    wellFormed = true;
    return taken;
}

bool IsUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = p + bytes.size();
    char32_t c;
    bool wellFormed = true;
    while (p < end && wellFormed)
        p += DecodeUtf8(p, end, c, wellFormed);
    return wellFormed;
}

void AppendUtf16LE(std::string& out, std::u16string_view text)
{
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
}

} // namespace vr
