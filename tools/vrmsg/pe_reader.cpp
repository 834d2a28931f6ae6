// Invariant: no byte of the file is read before Has() has shown that it lies inside the file
// (or inside the resource section, for the directory). The resource tree is read three levels
// deep (type, name, language), each directory and each data entry at most once, and no two
// resources' data may overlap: a directory or data entry reached twice, or data shared, is
// refused instead of being read again, so that the work of reading the resources' bytes is
// bounded by the size of the file whatever the counts say.
#include "pe_reader.h"

#include <algorithm>
#include <set>

#include "catalogue/utf8.h"

namespace vr::pe {

namespace {

constexpr uint32_t kSubdirectory = 0x80000000u;  // in an entry's target: another directory
constexpr uint32_t kNamed = 0x80000000u;         // in an entry's name: offset of a name string
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kDirectoryHeaderSize = 16;
constexpr size_t kDirectoryEntrySize = 8;
constexpr size_t kDataEntrySize = 16;
constexpr unsigned kResourceDirectoryIndex = 2;

struct Section {
    uint32_t address;     // RVA
    uint32_t rawSize;
    uint32_t rawOffset;   // in the file
};

struct Reader {
    const uint8_t* bytes;
    size_t size;
    Module module;
    std::vector<Section> sections;
    size_t treeStart = 0;  // file offset of the root directory
    size_t treeEnd = 0;    // end of the section that holds it
    std::set<uint32_t> directoriesSeen;
    std::set<uint32_t> dataEntriesSeen;

    bool Fail(const std::string& what)
    {
        if (module.error.empty())
            module.error = what;
        return false;
    }
};

std::string Hex(uint64_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[value & 15]);
        value >>= 4;
    } while (value);
    return "0x" + out;
}

bool Has(size_t end, size_t offset, size_t count)
{
    return offset <= end && count <= end - offset;
}

uint16_t U16(const Reader& r, size_t offset)
{
    return uint16_t(r.bytes[offset] | r.bytes[offset + 1] << 8);
}

uint32_t U32(const Reader& r, size_t offset)
{
    return uint32_t(U16(r, offset)) | uint32_t(U16(r, offset + 2)) << 16;
}

// The file offset of the size bytes at rva, when one section's raw data hold all of them.
bool MapRva(const Reader& r, uint32_t rva, uint32_t size, size_t& offset)
{
    for (const Section& s : r.sections) {
        if (rva < s.address || rva - s.address >= s.rawSize)
            continue;
        if (size > s.rawSize - (rva - s.address))
            return false;
        offset = size_t(s.rawOffset) + (rva - s.address);
        return true;
    }
    return false;
}

bool ReadSections(Reader& r, size_t table, unsigned count)
{
    if (!Has(r.size, table, size_t(count) * kSectionHeaderSize))
        return r.Fail("the section table (" + std::to_string(count) + " sections) runs past the end of the file");
    for (unsigned i = 0; i < count; ++i) {
        size_t at = table + i * kSectionHeaderSize;
        Section s{U32(r, at + 12), U32(r, at + 16), U32(r, at + 20)};
        if (!Has(r.size, s.rawOffset, s.rawSize))
            return r.Fail("section " + std::to_string(i + 1) + "'s data (" + Hex(s.rawSize) + " bytes at " +
                          Hex(s.rawOffset) + ") run past the end of the file");
        r.sections.push_back(s);
    }
    return true;
}

// A name string of the directory: a 16-bit count and that many UTF-16 units.
bool ReadName(Reader& r, uint32_t field, ResourceName& out)
{
    if (!(field & kNamed)) {
        out.id = uint16_t(field);
        return true;
    }
    size_t at = r.treeStart + (field & ~kNamed);
    if (!Has(r.treeEnd, at, 2) || !Has(r.treeEnd, at + 2, size_t(U16(r, at)) * 2))
        return r.Fail("a resource name at " + Hex(at) + " runs past the resource section");
    for (size_t i = 0, n = U16(r, at); i < n; ++i)
        out.name += char16_t(U16(r, at + 2 + 2 * i));
    return true;
}

bool ReadLeaf(Reader& r, uint32_t target, Resource resource)
{
    size_t at = r.treeStart + target;
    if (!r.dataEntriesSeen.insert(target).second)
        return r.Fail("the resource data entry at " + Hex(at) + " is reached twice");
    if (!Has(r.treeEnd, at, kDataEntrySize))
        return r.Fail("a resource data entry at " + Hex(at) + " lies outside the resource section");
    uint32_t rva = U32(r, at), size = U32(r, at + 4);
    if (!MapRva(r, rva, size, resource.offset))
        return r.Fail("the data of resource " + TypeName(resource.type) + " " + NameText(resource.name) + " (" +
                      Hex(size) + " bytes at RVA " + Hex(rva) + ") lie outside every section's data");
    resource.rva = rva;
    resource.size = size;
    r.module.resources.push_back(resource);
    return true;
}

// The directory at offset (from the root) on level 0 (types), 1 (names) or 2 (languages).
bool ReadDirectory(Reader& r, uint32_t offset, int level, Resource resource)
{
    size_t at = r.treeStart + offset;
    if (!r.directoriesSeen.insert(offset).second)
        return r.Fail("the resource directory at " + Hex(at) + " is reached twice (a loop)");
    if (!Has(r.treeEnd, at, kDirectoryHeaderSize))
        return r.Fail("a resource directory at " + Hex(at) + " lies outside the resource section");
    size_t count = size_t(U16(r, at + 12)) + U16(r, at + 14);
    if (!Has(r.treeEnd, at + kDirectoryHeaderSize, count * kDirectoryEntrySize))
        return r.Fail("the resource directory at " + Hex(at) + " claims " + std::to_string(count) +
                      " entries, more than the resource section holds");
    for (size_t i = 0; i < count; ++i) {
        size_t entry = at + kDirectoryHeaderSize + i * kDirectoryEntrySize;
        uint32_t name = U32(r, entry), target = U32(r, entry + 4);
        Resource next = resource;
        bool ok = level == 0 ? ReadName(r, name, next.type) : level == 1 ? ReadName(r, name, next.name) : true;
        next.language = uint16_t(name);
        if (!ok)
            return false;
        if ((level < 2) != bool(target & kSubdirectory))
            return r.Fail("the resource directory entry at " + Hex(entry) +
                          (level < 2 ? " holds data where a directory belongs" : " holds a directory where data belong"));
        if (level < 2 ? !ReadDirectory(r, target & ~kSubdirectory, level + 1, next) : !ReadLeaf(r, target, next))
            return false;
    }
    return true;
}

// The RVA and size of the resource directory from the optional header, or false on a fault.
bool FindResourceDirectory(Reader& r, size_t optional, size_t optionalSize, uint32_t& rva, uint32_t& size)
{
    if (!Has(r.size, optional, 2) || optionalSize < 2)
        return r.Fail("the optional header is missing");
    uint16_t magic = U16(r, optional);
    if (magic != 0x10B && magic != 0x20B)
        return r.Fail("the optional header's magic " + Hex(magic) + " is neither PE32 nor PE32+");
    r.module.is64 = magic == 0x20B;
    size_t countField = r.module.is64 ? 108 : 92;
    size_t directory = countField + 4 + kResourceDirectoryIndex * 8;
    rva = size = 0;
    if (optionalSize < countField + 4 || !Has(r.size, optional, countField + 4))
        return r.Fail("the optional header is shorter than its fixed fields");
    if (U32(r, optional + countField) <= kResourceDirectoryIndex)
        return true;
    if (optionalSize < directory + 8 || !Has(r.size, optional, directory + 8))
        return r.Fail("the optional header is too short for the data directories it counts");
    rva = U32(r, optional + directory);
    size = U32(r, optional + directory + 4);
    return true;
}

bool ReadHeaders(Reader& r, uint32_t& rva, uint32_t& size)
{
    if (!Has(r.size, 0, 64) || r.bytes[0] != 'M' || r.bytes[1] != 'Z')
        return r.Fail("not a PE file (no MZ header)");
    size_t pe = U32(r, 0x3C);
    if (!Has(r.size, pe, 24) || U32(r, pe) != 0x00004550)
        return r.Fail("not a PE file (no PE signature at " + Hex(pe) + ")");
    r.module.machine = U16(r, pe + 4);
    unsigned sections = U16(r, pe + 6);
    size_t optionalSize = U16(r, pe + 20);
    return FindResourceDirectory(r, pe + 24, optionalSize, rva, size) &&
           ReadSections(r, pe + 24 + optionalSize, sections);
}

std::string Named(const Resource& resource)
{
    return TypeName(resource.type) + " " + NameText(resource.name) + " (" + Hex(resource.language) + ")";
}

// Data that two resources share would be read once for each of them.
bool CheckNoOverlap(Reader& r)
{
    std::vector<const Resource*> byOffset;
    for (const Resource& resource : r.module.resources)
        if (resource.size > 0)
            byOffset.push_back(&resource);
    std::stable_sort(byOffset.begin(), byOffset.end(),
                     [](const Resource* a, const Resource* b) { return a->offset < b->offset; });
    for (size_t i = 1; i < byOffset.size(); ++i)
        if (byOffset[i - 1]->offset + byOffset[i - 1]->size > byOffset[i]->offset)
            return r.Fail("the data of resource " + Named(*byOffset[i - 1]) + " and of resource " + Named(*byOffset[i]) +
                          " overlap");
    return true;
}

} // namespace

Module ReadModule(const uint8_t* bytes, size_t size)
{
    Reader r{bytes, size, {}, {}};
    uint32_t rva = 0, directorySize = 0;
    if (!ReadHeaders(r, rva, directorySize) || rva == 0)
        return r.module;
    for (const Section& s : r.sections)
        if (rva >= s.address && rva - s.address < s.rawSize) {
            r.treeStart = s.rawOffset + size_t(rva - s.address);
            r.treeEnd = size_t(s.rawOffset) + s.rawSize;
        }
    if (r.treeEnd == 0) {
        r.Fail("the resource directory (RVA " + Hex(rva) + ") lies outside every section's data");
        return r.module;
    }
    r.module.directoryOffset = r.treeStart;
    if (!ReadDirectory(r, 0, 0, Resource{}) || !CheckNoOverlap(r))
        r.module.resources.clear();
    return r.module;
}

std::string TypeName(const ResourceName& type)
{
    static const char* const names[] = {nullptr, "CURSOR", "BITMAP", "ICON", "MENU", "DIALOG", "STRINGTABLE",
                                        "FONTDIR", "FONT", "ACCELERATOR", "RCDATA", "MESSAGETABLE", "GROUP_CURSOR",
                                        nullptr, "GROUP_ICON", nullptr, "VERSION"};
    if (type.name.empty() && type.id < sizeof names / sizeof names[0] && names[type.id])
        return names[type.id];
    return NameText(type);
}

std::string NameText(const ResourceName& name)
{
    if (name.name.empty())
        return std::to_string(name.id);
    std::string out;
    AppendUtf8(out, name.name);
    return out;
}

} // namespace vr::pe
