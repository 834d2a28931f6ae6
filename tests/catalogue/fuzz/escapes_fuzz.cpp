// Arbitrary UTF-16 text through DecodeEscapes: it must never grow, never read or write outside
// the text, and decoding must stop at the text's NUL.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"

using namespace vr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::size_t units = size / 2;
    // Exactly the text and its NUL, so the sanitizer sees any step outside.
    auto* text = static_cast<char16_t*>(std::malloc((units + 1) * sizeof(char16_t)));
    std::memcpy(text, data, units * sizeof(char16_t));
    text[units] = 0;
    std::size_t before = 0;
    while (text[before])
        ++before;
    DecodeEscapes(text);
    std::size_t after = 0;
    while (text[after])
        ++after;
    if (after > before)
        std::abort();
    std::free(text);
    return 0;
}
