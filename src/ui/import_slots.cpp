// The import slots of a module mapped in this process, each with the DLL and function it names:
// those of the import table, and those of the delay-load descriptors, bound or not yet. Some
// linkers write delay-load descriptors without listing them in the delay-import directory
// (Wine's own programs, for one); those are found by a search of the image, made once per module,
// for a descriptor of relative addresses whose name field holds the place of a DLL name sought.
// The image lies mapped as the loader made it; every offset read is checked against its size.
#include "ui/import_slots.h"

#include <algorithm>
#include <cstring>

namespace vr {

namespace {

struct Image {
    const BYTE* base;
    DWORD size;
};

// The bytes [rva, rva + count * sizeof(T)) of the image, or null outside it.
template <class T>
T* At(const Image& image, DWORD rva, DWORD count = 1)
{
    if (rva == 0 || rva > image.size || count > (image.size - rva) / sizeof(T))
        return nullptr;
    return reinterpret_cast<T*>(const_cast<BYTE*>(image.base) + rva);
}

const IMAGE_NT_HEADERS* HeadersOf(const Image& image)
{
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 ||
        dos->e_lfanew > static_cast<LONG>(image.size - sizeof(IMAGE_NT_HEADERS)))
        return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image.base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
        return nullptr;
    return nt;
}

// The NUL-terminated name at rva, of at most 255 characters inside the image, or null.
const char* NameAt(const Image& image, DWORD rva)
{
    const char* name = At<const char>(image, rva);
    if (!name)
        return nullptr;
    const DWORD room = std::min<DWORD>(image.size - rva, 256);
    return std::memchr(name, 0, room) ? name : nullptr;
}

// The function a name-table entry names, or null for one by ordinal.
const char* FunctionNamed(const Image& image, uintptr_t entry)
{
    if ((entry & IMAGE_ORDINAL_FLAG) || entry > image.size - 2)
        return nullptr;
    return NameAt(image, static_cast<DWORD>(entry) + 2);  // behind the hint
}

bool InImage(const Image& image, const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address), start = reinterpret_cast<uintptr_t>(image.base);
    return at >= start && at - start < image.size;
}

// One table of slots up to its null end, with its name table when there is one.
void VisitTable(const Image& image, const char* dll, DWORD slotsRva, DWORD namesRva, bool delayed,
                const SlotVisitor& visit)
{
    for (DWORD offset = 0;; offset += sizeof(void*)) {
        auto* slot = At<void*>(image, slotsRva + offset);
        const uintptr_t* name = namesRva ? At<const uintptr_t>(image, namesRva + offset) : nullptr;
        if (!slot || !*slot || (namesRva && (!name || !*name)))
            return;
        const bool unbound = delayed && InImage(image, *slot);  // still leads to binding code of the module
        visit(ImportSlot{slot, dll, name ? FunctionNamed(image, *name) : nullptr, unbound});
    }
}

void VisitImports(const Image& image, const IMAGE_DATA_DIRECTORY& directory, const SlotVisitor& visit)
{
    const DWORD count = directory.Size / sizeof(IMAGE_IMPORT_DESCRIPTOR);
    const auto* descriptors = At<const IMAGE_IMPORT_DESCRIPTOR>(image, directory.VirtualAddress, count);
    for (DWORD i = 0; descriptors && i < count && descriptors[i].Name; ++i)
        VisitTable(image, NameAt(image, descriptors[i].Name), descriptors[i].FirstThunk,
                   descriptors[i].OriginalFirstThunk, false, visit);
}

// Only the form whose fields are relative addresses (attribute 1) is read.
void VisitDelayDescriptor(const Image& image, const IMAGE_DELAYLOAD_DESCRIPTOR& descriptor, const SlotVisitor& visit)
{
    if (descriptor.Attributes.AllAttributes & 1)
        VisitTable(image, NameAt(image, descriptor.DllNameRVA), descriptor.ImportAddressTableRVA,
                   descriptor.ImportNameTableRVA, true, visit);
}

void VisitListedDelayImports(const Image& image, const IMAGE_DATA_DIRECTORY& directory, const SlotVisitor& visit)
{
    const DWORD count = directory.Size / sizeof(IMAGE_DELAYLOAD_DESCRIPTOR);
    const auto* descriptors = At<const IMAGE_DELAYLOAD_DESCRIPTOR>(image, directory.VirtualAddress, count);
    for (DWORD i = 0; descriptors && i < count && descriptors[i].DllNameRVA; ++i)
        VisitDelayDescriptor(image, descriptors[i], visit);
}

// The search for unlisted descriptors: the image's readable parts (a page may be guarded or
// without access), the places of the DLL name, then each aligned word compared with them.
constexpr int RegionCapacity = 64;
constexpr int PlacesSought = 4;
constexpr int FoundCapacity = 8;

struct Region {
    DWORD start, end;
};

int ReadableRegions(const Image& image, Region (&regions)[RegionCapacity])
{
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    int count = 0;
    MEMORY_BASIC_INFORMATION info;
    for (DWORD at = 0; at < image.size && count < RegionCapacity && VirtualQuery(image.base + at, &info, sizeof info);) {
        const uintptr_t regionEnd = reinterpret_cast<const BYTE*>(info.BaseAddress) - image.base + info.RegionSize;
        const DWORD end = static_cast<DWORD>(std::min<uintptr_t>(image.size, regionEnd));
        if (info.State == MEM_COMMIT && (info.Protect & readable) && !(info.Protect & PAGE_GUARD))
            regions[count++] = {at, end};
        if (end <= at)
            break;
        at = end;
    }
    return count;
}

int FindNamePlaces(const Image& image, const Region* regions, int regionCount, const char* dll,
                   DWORD (&places)[PlacesSought])
{
    const size_t length = std::strlen(dll) + 1;
    const auto* bytes = reinterpret_cast<const char*>(image.base);
    int found = 0;
    for (int r = 0; r < regionCount; ++r)
        for (DWORD at = regions[r].start; at + length <= regions[r].end && found < PlacesSought; ++at)
            if ((bytes[at] | 0x20) == (dll[0] | 0x20) && _strnicmp(bytes + at, dll, length) == 0)
                places[found++] = at;
    return found;
}

bool HoldsPlace(const IMAGE_DELAYLOAD_DESCRIPTOR& candidate, const DWORD* places, int count)
{
    for (int k = 0; k < count; ++k)
        if (candidate.DllNameRVA == places[k] && candidate.Attributes.AllAttributes == 1)
            return true;
    return false;
}

struct UnlistedDescriptors {
    const BYTE* module;
    DWORD count;
    DWORD places[FoundCapacity];  // of the descriptors in the image
};
UnlistedDescriptors searched[ImportModuleCapacity];
DWORD searchedCount = 0;
SRWLOCK searchLock = SRWLOCK_INIT;

UnlistedDescriptors Search(const Image& image, const char* dll)
{
    UnlistedDescriptors result = {image.base, 0, {}};
    Region regions[RegionCapacity];
    const int regionCount = ReadableRegions(image, regions);
    DWORD places[PlacesSought];
    const int count = FindNamePlaces(image, regions, regionCount, dll, places);
    for (int r = 0; count && r < regionCount && result.count < FoundCapacity; ++r)
        for (DWORD at = regions[r].start; at + sizeof(IMAGE_DELAYLOAD_DESCRIPTOR) <= regions[r].end; at += 4)
            if (HoldsPlace(*reinterpret_cast<const IMAGE_DELAYLOAD_DESCRIPTOR*>(image.base + at), places, count) &&
                result.count < FoundCapacity)
                result.places[result.count++] = at;
    return result;
}

// What the search found in a module, searched at its first walk.
UnlistedDescriptors UnlistedIn(const Image& image, const char* dll)
{
    AcquireSRWLockExclusive(&searchLock);
    DWORD i = 0;
    while (i < searchedCount && searched[i].module != image.base)
        ++i;
    if (i == searchedCount && searchedCount < ImportModuleCapacity)
        searched[searchedCount++] = Search(image, dll);
    const UnlistedDescriptors result = i < searchedCount ? searched[i] : Search(image, dll);
    ReleaseSRWLockExclusive(&searchLock);
    return result;
}

void VisitUnlistedDelayImports(const Image& image, const char* dll, const SlotVisitor& visit)
{
    const UnlistedDescriptors found = UnlistedIn(image, dll);
    for (DWORD i = 0; i < found.count; ++i) {
        const auto* descriptor = At<const IMAGE_DELAYLOAD_DESCRIPTOR>(image, found.places[i]);
        const char* name = descriptor ? NameAt(image, descriptor->DllNameRVA) : nullptr;
        if (name && _stricmp(name, dll) == 0)  // a module loaded later at the same place is another
            VisitDelayDescriptor(image, *descriptor, visit);
    }
}

} // namespace

void ForEachImportSlot(HMODULE module, const char* unlistedDll, const SlotVisitor& visit)
{
    const Image probe = {reinterpret_cast<const BYTE*>(module), 4096};
    const IMAGE_NT_HEADERS* nt = module ? HeadersOf(probe) : nullptr;
    if (!nt)
        return;
    const Image image = {probe.base, nt->OptionalHeader.SizeOfImage};
    const IMAGE_DATA_DIRECTORY* directories = nt->OptionalHeader.DataDirectory;
    const DWORD present = nt->OptionalHeader.NumberOfRvaAndSizes;
    if (present > IMAGE_DIRECTORY_ENTRY_IMPORT)
        VisitImports(image, directories[IMAGE_DIRECTORY_ENTRY_IMPORT], visit);
    if (present > IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT && directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress)
        VisitListedDelayImports(image, directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT], visit);
    else if (unlistedDll)
        VisitUnlistedDelayImports(image, unlistedDll, visit);
}

bool NamesFunction(const ImportSlot& slot, const char* dll, const char* function)
{
    return slot.dll && slot.function && _stricmp(slot.dll, dll) == 0 && std::strcmp(slot.function, function) == 0;
}

} // namespace vr
