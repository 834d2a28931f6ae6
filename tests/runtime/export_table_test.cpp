// The export and import directories of vrRTLu.dll, read from its mapped image. Every offset is
// checked against the image size before it is followed, so a damaged table fails a check
// instead of crashing the test.
#include <doctest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "support/host_support.h"

namespace {

struct Image {
    const BYTE* base = nullptr;
    DWORD size = 0;
};

// A pointer to count objects of T at rva, or null when they do not lie wholly in the image.
template <class T>
const T* At(const Image& image, DWORD rva, DWORD count = 1)
{
    if (!image.base || rva > image.size || count > (image.size - rva) / sizeof(T))
        return nullptr;
    return reinterpret_cast<const T*>(image.base + rva);
}

// The NUL-terminated text at rva; "<outside the image>" when it does not end inside.
std::string TextAt(const Image& image, DWORD rva)
{
    if (!image.base || rva >= image.size)
        return "<outside the image>";
    const char* text = reinterpret_cast<const char*>(image.base + rva);
    const char* end = static_cast<const char*>(std::memchr(text, 0, image.size - rva));
    return end ? std::string(text, end) : "<outside the image>";
}

const IMAGE_NT_HEADERS* NtHeaders(const Image& image)
{
    const auto* dos = At<IMAGE_DOS_HEADER>(image, 0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0)
        return nullptr;
    const auto* nt = At<IMAGE_NT_HEADERS>(image, static_cast<DWORD>(dos->e_lfanew));
    if (!nt || nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
        return nullptr;
    return nt;
}

// The mapped image of the loaded library; its size comes from its own headers.
Image LoadedImage(HMODULE module)
{
    Image image{reinterpret_cast<const BYTE*>(module), sizeof(IMAGE_DOS_HEADER)};
    const auto* dos = At<IMAGE_DOS_HEADER>(image, 0);
    image.size = dos ? static_cast<DWORD>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS) : 0;
    const IMAGE_NT_HEADERS* nt = NtHeaders(image);
    image.size = nt ? nt->OptionalHeader.SizeOfImage : 0;
    return image;
}

const IMAGE_DATA_DIRECTORY* Directory(const Image& image, int index)
{
    const IMAGE_NT_HEADERS* nt = NtHeaders(image);
    if (!nt || nt->OptionalHeader.NumberOfRvaAndSizes <= static_cast<DWORD>(index))
        return nullptr;
    return &nt->OptionalHeader.DataDirectory[index];
}

// Whether rva lies in a section of code: an export there is a function, not data.
bool InCodeSection(const Image& image, DWORD rva)
{
    const IMAGE_NT_HEADERS* nt = NtHeaders(image);
    if (!nt)
        return false;
    const DWORD first = static_cast<DWORD>(reinterpret_cast<const BYTE*>(IMAGE_FIRST_SECTION(nt)) -
                                           image.base);
    const auto* sections = At<IMAGE_SECTION_HEADER>(image, first, nt->FileHeader.NumberOfSections);
    for (int i = 0; sections && i < nt->FileHeader.NumberOfSections; ++i)
        if (rva >= sections[i].VirtualAddress &&
            rva - sections[i].VirtualAddress < sections[i].Misc.VirtualSize)
            return (sections[i].Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0;
    return false;
}

struct Export {
    std::string name;
    DWORD ordinal;
    DWORD rva;
};

struct ExportTable {
    std::string dllName;
    DWORD functionCount = 0;
    std::vector<Export> named;
};

Export NamedExport(const Image& image, const IMAGE_EXPORT_DIRECTORY& dir, DWORD i)
{
    const auto* names = At<DWORD>(image, dir.AddressOfNames, dir.NumberOfNames);
    const auto* ordinals = At<WORD>(image, dir.AddressOfNameOrdinals, dir.NumberOfNames);
    const auto* functions = At<DWORD>(image, dir.AddressOfFunctions, dir.NumberOfFunctions);
    if (!names || !ordinals || !functions || ordinals[i] >= dir.NumberOfFunctions)
        return {"<table outside the image>", 0, 0};
    return {TextAt(image, names[i]), dir.Base + ordinals[i], functions[ordinals[i]]};
}

ExportTable ReadExports(const Image& image)
{
    ExportTable table;
    const IMAGE_DATA_DIRECTORY* entry = Directory(image, IMAGE_DIRECTORY_ENTRY_EXPORT);
    const auto* dir = entry ? At<IMAGE_EXPORT_DIRECTORY>(image, entry->VirtualAddress) : nullptr;
    if (!dir)
        return table;
    table.dllName = TextAt(image, dir->Name);
    table.functionCount = dir->NumberOfFunctions;
    for (DWORD i = 0; i < dir->NumberOfNames; ++i)
        table.named.push_back(NamedExport(image, *dir, i));
    return table;
}

// The names of the DLLs the image imports from, as its import directory gives them.
std::vector<std::string> ReadImportedDlls(const Image& image)
{
    std::vector<std::string> dlls;
    const IMAGE_DATA_DIRECTORY* entry = Directory(image, IMAGE_DIRECTORY_ENTRY_IMPORT);
    const DWORD first = entry ? entry->VirtualAddress : 0;
    for (DWORD rva = first; rva; rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(image, rva);
        if (!descriptor) {
            dlls.push_back("<descriptor outside the image>");
            break;
        }
        if (!descriptor->Name)
            break;
        dlls.push_back(TextAt(image, descriptor->Name));
    }
    return dlls;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What a Windows installation itself provides; libgcc, libstdc++ and winpthread are linked in.
const char* const SystemDlls[] = {"kernel32.dll", "user32.dll", "advapi32.dll", "msvcrt.dll",
                                  "gdi32.dll",    "ntdll.dll",  "version.dll"};

const void* Address(FARPROC function)
{
    return reinterpret_cast<const void*>(function);
}

struct LoadedLibrary {
    HMODULE module = LoadLibraryExW(L"vrRTLu.dll", nullptr, 0);
    ~LoadedLibrary() { FreeLibrary(module); }
};

} // namespace

// The 19 functions of the public header, numbered 1 to 19, VrGetPluralStr, added to the header
// later, numbered 20, and _VrRun, the entry vrrun starts a program through, numbered 21.
TEST_CASE("the export directory names the DLL and exactly the 21 functions, by their ordinals")
{
    LoadedLibrary library;
    REQUIRE(library.module != nullptr);
    const Image image = LoadedImage(library.module);
    REQUIRE(image.size != 0);
    const ExportTable table = ReadExports(image);
    CHECK(table.dllName == "vrRTLu.dll");
    CHECK(table.functionCount == 21);
    REQUIRE(table.named.size() == 21);
    const IMAGE_DATA_DIRECTORY* dir = Directory(image, IMAGE_DIRECTORY_ENTRY_EXPORT);
    for (DWORD i = 0; i < 21; ++i) {
        const Export& e = table.named[i];
        CAPTURE(i);
        CHECK(e.name == vrtest::ExportNames[i]);
        CHECK(e.ordinal == vrtest::ExportOrdinals[i]);
        // Not a forwarder (its address would point into the export directory) and not data.
        CHECK_FALSE((e.rva >= dir->VirtualAddress && e.rva - dir->VirtualAddress < dir->Size));
        CHECK(InCodeSection(image, e.rva));
        const void* byName = Address(GetProcAddress(library.module, e.name.c_str()));
        CHECK(byName == Address(GetProcAddress(library.module, MAKEINTRESOURCEA(e.ordinal))));
        CHECK(byName == image.base + e.rva);
    }
}

TEST_CASE("the DLL imports from Windows system DLLs only")
{
    LoadedLibrary library;
    REQUIRE(library.module != nullptr);
    const std::vector<std::string> dlls = ReadImportedDlls(LoadedImage(library.module));
    CHECK_FALSE(dlls.empty());
    for (const std::string& dll : dlls) {
        CAPTURE(dll);
        const std::string name = Lower(dll);
        CHECK(std::find(std::begin(SystemDlls), std::end(SystemDlls), name) != std::end(SystemDlls));
        CHECK(name.find("libstdc++") == std::string::npos);
        CHECK(name.find("libgcc") == std::string::npos);
        CHECK(name.find("winpthread") == std::string::npos);
    }
}
