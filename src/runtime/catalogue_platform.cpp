// The catalogue's platform services in the DLL: the C run-time's wide file access, the
// platform's UTF-8 decoder and the C run-time's multibyte conversion.
#include <windows.h>

#include <cstdlib>

#include "catalogue/platform.h"

namespace vr::platform {

std::FILE* OpenForReading(const char16_t* path)
{
    return _wfopen(reinterpret_cast<const wchar_t*>(path), L"rb");
}

int Utf8ToUtf16(const char* text, char16_t* out, int capacity)
{
    return MultiByteToWideChar(CP_UTF8, 0, text, -1, reinterpret_cast<wchar_t*>(out), out ? capacity : 0);
}

std::size_t PassPhraseToBytes(const char16_t* passPhrase, char* out, std::size_t max)
{
    return std::wcstombs(out, reinterpret_cast<const wchar_t*>(passPhrase), max);
}

} // namespace vr::platform
