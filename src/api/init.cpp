// The exports that start the library and report on it, and the DLL's entry point.
#include <windows.h>

#include "runtime/diagnostics.h"
#include "start/start.h"

extern "C" {
#include "vrRTLu.h"
}

using namespace vr;

extern "C" int __stdcall _VrInit(const wchar_t* messageFile, const wchar_t* passPhrase,
                                 unsigned int startLanguage, const unsigned short* languageFilter,
                                 unsigned int options, const void* codeAddress, void* slotAddress)
{
    return Start(messageFile, passPhrase, startLanguage, languageFilter, options, codeAddress, slotAddress);
}

extern "C" int __stdcall VrDebug(wchar_t* report, int* isUtf8) { return WriteDebugReport(report, isUtf8); }

// Thread notifications hook the thread for a whole program (WholeProgram) and for the texts set
// from code (TranslateCodeTexts); nothing is read before VrInit. When the process ends
// (reserved not null) the texts vrrun --record saw are written, and nothing is undone: the other threads are gone, one may have died holding
// a lock of the library, and the hooks and slots end with the process. When the DLL is freed,
// the hooks go and the redirected slots get their former loaders back while the state they call
// into still exists; the static destructors run after this.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_THREAD_ATTACH)
        ThreadStarted();
    if (reason == DLL_THREAD_DETACH)
        ThreadEnded();
    if (reason == DLL_PROCESS_DETACH && reserved != nullptr)
        ProcessEnding();
    if (reason != DLL_PROCESS_DETACH || reserved != nullptr)
        return TRUE;
    Unload();
    return TRUE;
}
