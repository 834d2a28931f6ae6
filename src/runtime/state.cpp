#include "runtime/state.h"

#include <cwchar>

extern "C" {
#include "vrRTLu.h"
}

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

using namespace vr;

extern "C" int __stdcall VrDebug(wchar_t* report, int* isUtf8)
{
    CatalogueLookup lookup(state.catalogues);
    if (isUtf8)
        *isUtf8 = lookup.catalogue.fileIsUtf8 ? 1 : 0;
    swprintf(report, 141,
             L"VERBAR RUNTIME\r\nInternal version: %x\r\nRuntime type: %ls\r\nMsgFile type: %ls\r\n"
             L"Message count: %d\r\nLang count: %d\r\nCur Lang: %x",
             InternalVersion, L"UNICODE", lookup.catalogue.fileIsUtf8 ? L"UTF8" : L"ANSI",
             lookup.catalogue.messages.Count(), state.LanguageCount,
             static_cast<unsigned>(state.CurrentLanguage));
    return InternalVersion;
}
