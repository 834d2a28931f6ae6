// Arbitrary bytes as a message-file text, parsed with a few current languages; then the same
// bytes as an enciphered file, deciphered under a fixed key and parsed. Every text entered must
// be readable to its NUL.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/file_cipher.h"
#include "catalogue/md5.h"
#include "catalogue/rc4.h"

using namespace vr;

static unsigned char* Block(const uint8_t* data, std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + BlockPadding));
    if (size)
        std::memcpy(block, data, size);
    std::memset(block + size, 0, BlockPadding);
    return block;
}

static void ReadEveryText(const Catalogue& catalogue)
{
    volatile std::size_t total = 0;
    auto position = catalogue.messages.FirstPosition();
    while (position != MessageMap::PositionEnd) {
        const char16_t* text = catalogue.messages.NextEntry(position)->value;
        while (*text++)
            total = total + 1;
    }
}

// The third current language comes from the input itself, so every input picks its own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const LanguageId languages[] = {0, 0x0409, uint16_t(size ? data[0] | data[size - 1] << 8 : 1)};
    Catalogue catalogue;
    catalogue.messages.SetBucketCount(MessageBucketCount, true);  // the library's map
    for (LanguageId language : languages) {
        ParseMessageText(catalogue, language, Block(data, size));
        ReadEveryText(catalogue);
    }
    uint8_t key[16];
    if (!FileKeyOf(u"OpenQuill", key))
        return 0;
    unsigned char* block = Block(data, size);
    Rc4State rc4;
    DecipherWithKey(rc4, key, block, size);
    ParseMessageText(catalogue, 0x0409, block);
    ReadEveryText(catalogue);
    return 0;
}
