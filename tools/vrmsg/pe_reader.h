// Reading the resource directory of a PE file (EXE or DLL, 32- or 64-bit) from its bytes, on any
// system: no <windows.h>, nothing mapped, every field checked before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vr::pe {

// A resource type or name: an integer identifier, or a name when name is not empty.
struct ResourceName {
    uint16_t id = 0;
    std::u16string name;
};

// One leaf of the directory: its data are the bytes [offset, offset + size) of the file.
struct Resource {
    ResourceName type;
    ResourceName name;
    uint16_t language = 0;
    uint32_t rva = 0;  // where the data lie once loaded; templates align their fields by it
    size_t offset = 0;
    size_t size = 0;
};

struct Module {
    uint16_t machine = 0;  // the file header's machine field (0x014C i386, 0x8664 x86-64, ...)
    bool is64 = false;     // a PE32+ optional header
    size_t directoryOffset = 0;  // file offset of the root resource directory, 0 when none
    std::vector<Resource> resources;  // in the directory's order: type, then name, then language
    std::string error;     // empty when the file was read; otherwise what is wrong with it
};

// The resources of the PE file held in bytes[0, size). A file without a resource directory has
// no resources and no error.
Module ReadModule(const uint8_t* bytes, size_t size);

// "DIALOG", "MENU", ... for the standard integer types, the decimal identifier or the name else.
std::string TypeName(const ResourceName& type);
// The decimal identifier, or the name (as UTF-8).
std::string NameText(const ResourceName& name);

} // namespace vr::pe
