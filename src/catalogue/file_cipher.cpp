#include "catalogue/file_cipher.h"

#include <cstdlib>

#include "catalogue/md5.h"
#include "catalogue/platform.h"
#include "catalogue/rc4.h"
#include "catalogue/wipe.h"

namespace vr {

bool FileKeyOf(const char16_t* passPhrase, uint8_t key[16])
{
    std::size_t length = 0;
    while (passPhrase && passPhrase[length])
        ++length;
    char* bytes = static_cast<char*>(std::calloc(length + 2, 1));
    if (!bytes)
        return false;
    // Characters the locale cannot represent leave whatever the conversion wrote, zeros beyond.
    if (length > 0)
        platform::PassPhraseToBytes(passPhrase, bytes, length);
    Md5State md5;
    Md5Init(md5);
    Md5Update(md5, bytes, length);
    Md5Final(md5, key);
    WipeBytes(bytes, length + 2);
    std::free(bytes);
    return true;
}

bool ApplyFileCipher(const char16_t* passPhrase, uint8_t* bytes, std::size_t count)
{
    uint8_t key[16];
    if (!FileKeyOf(passPhrase, key))
        return false;
    Rc4State rc4;
    DecipherWithKey(rc4, key, bytes, count);
    WipeBytes(key, sizeof key);
    return true;
}

} // namespace vr
