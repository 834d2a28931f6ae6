// The catalogue's platform services in the DLL: files on disk only, through the C run-time, the
// platform's UTF-8 decoder, the C run-time's multibyte conversion, the system's random
// generator and its scheduler.
#include <windows.h>
#include <ntsecapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <cwchar>

#include "catalogue/platform.h"
#include "runtime/disk_file.h"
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

namespace vr::platform {

// A file on disk only, of a path of any length (the \\?\ form beyond MAX_PATH).
std::FILE* OpenForReading(const char16_t* path)
{
    HANDLE file = OpenDiskFile(reinterpret_cast<const wchar_t*>(path));
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, "rb");
    if (!stream)
        _close(descriptor);
    return stream;
}

int Utf8ToUtf16(const char* text, char16_t* out, int capacity)
{
    return MultiByteToWideChar(CP_UTF8, 0, text, -1, reinterpret_cast<wchar_t*>(out), out ? capacity : 0);
}

std::size_t PassPhraseToBytes(const char16_t* passPhrase, char* out, std::size_t max)
{
    return std::wcstombs(out, reinterpret_cast<const wchar_t*>(passPhrase), max);
}

// The system's random generator; should it fail, the clock and the process identifier still
// differ from one process to the next.
uint64_t RandomSeed()
{
    uint64_t seed = 0;
    if (RtlGenRandom(&seed, sizeof seed))
        return seed;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return uint64_t(counter.QuadPart) ^ (uint64_t(GetCurrentProcessId()) << 40);
}

void YieldThread() { SwitchToThread(); }

} // namespace vr::platform
