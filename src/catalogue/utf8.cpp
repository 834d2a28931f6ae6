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

void AppendUtf16LE(std::string& out, std::u16string_view text)
{
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
}

} // namespace vr
