#include "program_file.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vr::run {

namespace {

constexpr size_t HeaderBytes = 4096;  // the DOS stub, the PE headers and more, in every real program

std::vector<unsigned char> ReadStart(const std::wstring& path, std::wstring& why)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = L"cannot be read (error " + std::to_wstring(GetLastError()) + L")";
        return {};
    }
    std::vector<unsigned char> bytes(HeaderBytes);
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), HeaderBytes, &read, nullptr))
        why = L"cannot be read (error " + std::to_wstring(GetLastError()) + L")";
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

template <class T>
bool ReadAt(const std::vector<unsigned char>& bytes, size_t offset, T& value)
{
    if (offset > bytes.size() || sizeof value > bytes.size() - offset)
        return false;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return true;
}

// The PE header's offset, or 0 when the file has no "MZ" and "PE\0\0" where they belong.
size_t PeHeaderOffset(const std::vector<unsigned char>& bytes)
{
    uint16_t mz = 0;
    uint32_t peOffset = 0, signature = 0;
    if (!ReadAt(bytes, 0, mz) || mz != IMAGE_DOS_SIGNATURE || !ReadAt(bytes, 0x3C, peOffset) ||
        !ReadAt(bytes, peOffset, signature) || signature != IMAGE_NT_SIGNATURE)
        return 0;
    return peOffset;
}

std::wstring WidthOf(const IMAGE_FILE_HEADER& header, uint16_t magic, Width& width)
{
    if (header.Characteristics & IMAGE_FILE_DLL)
        return L"is a DLL, not a program";
    if (!(header.Characteristics & IMAGE_FILE_EXECUTABLE_IMAGE))
        return L"is not marked executable";
    if (header.Machine == IMAGE_FILE_MACHINE_I386 && magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        width = Width::X86;
    else if (header.Machine == IMAGE_FILE_MACHINE_AMD64 && magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        width = Width::X64;
    else
        return L"is a program for a machine other than x86 and x64";
    return L"";
}

} // namespace

ProgramFile ReadProgramFile(const std::wstring& path)
{
    ProgramFile program;
    const std::vector<unsigned char> bytes = ReadStart(path, program.error);
    if (!program.error.empty())
        return program;
    const size_t pe = PeHeaderOffset(bytes);
    IMAGE_FILE_HEADER header;
    uint16_t magic = 0;
    if (!pe || !ReadAt(bytes, pe + 4, header) || !ReadAt(bytes, pe + 4 + sizeof header, magic)) {
        program.error = L"is not a Windows program (no PE header)";
        return program;
    }
    program.error = WidthOf(header, magic, program.width);
    return program;
}

} // namespace vr::run
