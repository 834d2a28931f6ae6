// Arbitrary bytes as a program file: the PE reader, then the texts of the resources it found.
#include <cstdint>
#include <cstddef>

#include "resource_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    vr::pe::Module module = vr::pe::ReadModule(data, size);
    vr::pe::ReadResourceTexts(module, data);
    return 0;
}
