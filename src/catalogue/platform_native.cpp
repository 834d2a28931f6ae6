// The catalogue's platform services for the native build (tests, fuzzing, tools on the build
// machine). Paths are converted to UTF-8; UTF-8 text is decoded as MultiByteToWideChar decodes
// valid input, with U+FFFD for each malformed sequence.
#include <cstdlib>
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

// Decodes one sequence at p; advances p past it. Malformed sequences give U+FFFD and consume
// the lead byte and any continuation bytes that were valid so far.
static char32_t DecodeOne(const unsigned char*& p)
{
    unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    int more = ContinuationCount(lead);
    if (more < 0)
        return 0xFFFD;
    char32_t c = lead & (0x3F >> more);
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    for (int i = 0; i < more; ++i) {
        if (*p < low || *p > high)
            return 0xFFFD;
        c = (c << 6) | (*p++ & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return c;
}

int Utf8ToUtf16(const char* text, char16_t* out, int capacity)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int count = 0;
    for (;;) {
        char32_t c = *p ? DecodeOne(p) : 0;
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
