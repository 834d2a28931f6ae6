#include "runtime/state.h"

#include <cwchar>

namespace vr {

RuntimeState state;

void CopyCut(wchar_t* buffer, int capacity, const wchar_t* text)
{
    std::wcsncpy(buffer, text, capacity - 1);
    buffer[capacity - 1] = 0;
}

void AppendCut(wchar_t* buffer, int capacity, const wchar_t* text)
{
    std::wcsncat(buffer, text, capacity - 1 - std::wcslen(buffer));
}

} // namespace vr
