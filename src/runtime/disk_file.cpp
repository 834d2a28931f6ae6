#include "runtime/disk_file.h"

#include <cstdlib>
#include <cwchar>

#include "runtime/state.h"

namespace vr {

bool IsDevicePath(const wchar_t* path)
{
    auto* full = static_cast<wchar_t*>(std::malloc(LongestPath * sizeof(wchar_t)));
    if (!full)
        return true;  // unknown: refused, as a device would be
    DWORD length = GetFullPathNameW(path, LongestPath, full, nullptr);
    bool device = length > 0 && length < LongestPath && std::wcsncmp(full, L"\\\\.\\", 4) == 0;
    std::free(full);
    return device;
}

HANDLE OpenDiskFile(const wchar_t* path)
{
    if (IsDevicePath(path))
        return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

} // namespace vr
