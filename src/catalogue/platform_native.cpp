// The catalogue's platform services for the native build (tests, fuzzing, tools on the build
// machine). Paths are converted to UTF-8; UTF-8 text is decoded as MultiByteToWideChar decodes
// valid input, with U+FFFD for each malformed sequence.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <random>
#include <thread>
#include <string>

#include "catalogue/platform.h"
#include "catalogue/utf8.h"

namespace vr::platform {

std::FILE* OpenForReading(const char16_t* path)
{
    std::string utf8;
    if (!AppendUtf8(utf8, path))
        return nullptr;
    return std::fopen(utf8.c_str(), "rb");
}

int Utf8ToUtf16(const char* text, char16_t* out, int capacity)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + std::strlen(text);
    int count = 0;
    for (;;) {
        char32_t c = 0;
        bool wellFormed;
        if (*p)
            p += DecodeUtf8(p, end, c, wellFormed);
        int units = c >= 0x10000 ? 2 : 1;
        if (out) {
            if (count + units > capacity)
                return 0;
            if (units == 2) {
                out[count] = char16_t(0xD800 + ((c - 0x10000) >> 10));
                out[count + 1] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                out[count] = char16_t(c);
            }
        }
        count += units;
        if (c == 0)
            return count;
    }
}

std::size_t PassPhraseToBytes(const char16_t* passPhrase, char* out, std::size_t max)
{
    std::wstring wide;
    for (const char16_t* p = passPhrase; *p; ++p)
        wide += wchar_t(*p);
    return std::wcstombs(out, wide.c_str(), max);
}

uint64_t RandomSeed()
{
    std::random_device device;
    return (uint64_t(device()) << 32) ^ device();
}

void YieldThread() { std::this_thread::yield(); }

} // namespace vr::platform
