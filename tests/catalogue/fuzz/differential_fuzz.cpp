// Arbitrary bytes as a message-file text, through the chunked reader and through the whole-file
// reader: both must give the same catalogue, text for text, in the same order. The first byte
// chooses the chunk size and the current language, so every boundary and language is reached.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalogue/catalogue.h"
#include "reference/reference_reader.h"

using namespace vr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 37;
    const LanguageId languages[] = {0, 0x0409, 0x0407};
    const LanguageId language = languages[data[0] / 37 % 3];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    auto* block = static_cast<unsigned char*>(std::calloc(bytes.size() + BlockPadding, 1));
    std::copy(bytes.begin(), bytes.end(), block);
    Catalogue catalogue;
    catalogue.messages.SetBucketCount(MessageBucketCount, false);
    bool replaced = ParseMessageText(catalogue, language, block, nullptr, chunk);
    if (!(reference::ViewOf(catalogue, replaced) == reference::ParseWhole(bytes, language, MessageBucketCount)))
        std::abort();
    return 0;
}
