// Arbitrary bytes as a message file on disk, loaded through the one loading entry: the peek
// decides plain or enciphered, as for a real file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "catalogue/catalogue.h"

using namespace vr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string path = "/tmp/vr_load_fuzz_" + std::to_string(getpid()) + ".vr";
    const std::u16string widePath(path.begin(), path.end());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Catalogue catalogue;
    catalogue.messages.SetBucketCount(MessageBucketCount, true);  // the library's map
    LoadMessageFile(catalogue, 0x0409, widePath.c_str(), u"OpenQuill");
    std::remove(path.c_str());
    return 0;
}
