// The whole program (WholeProgram): which modules are the program's own, and every LoadStringW
// import slot of every module in the process, redirected to the translating loader. A module
// is the program's own unless it was loaded from the Windows folder (the system's DLLs); the
// executable always is, wherever it lies (Wine's own programs live in the system folder). Every
// slot that holds USER32's LoadStringW is redirected, the system DLLs' too, since a common
// control loads the program's strings by the program's instance handle; the translating loader
// translates only strings of the program's own modules. The library's own slot is left alone:
// it is the way to the loader itself. A delay-load slot of USER32's LoadStringW is found by its
// name before it is bound; slots of DLLs loaded later are found by the walks that follow: at
// each DLL load and at each top-level window.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cwchar>

#include "runtime/diagnostics.h"
#include "ui/import_slots.h"
#include "ui/ui.h"

namespace vr {

namespace {

SRWLOCK walkLock = SRWLOCK_INIT;  // one walk at a time: two would redirect a slot twice

// The library's own image, from the linker: asking the loader would take its lock, which a DLL
// load holds while its notification waits for a walk.
extern "C" IMAGE_DOS_HEADER __ImageBase;
HMODULE LibraryModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }

// USER32's LoadStringW, as the slots that import it hold it once bound.
void* RealLoadString()
{
    static void* const address = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "LoadStringW"));
    return address;
}

// A slot that holds the loader is redirected whatever it names; an unbound delay-load slot by
// its name. Only the program's own modules are searched for unlisted descriptors: the search
// reads the whole image, once. Whose module it is, is asked before the walk lock is taken, since
// the answer takes the loader's lock.
int RedirectModule(HMODULE module, bool programModule)
{
    if (module == LibraryModule())
        return 0;
    int redirected = 0;
    const char* searched = programModule ? "user32.dll" : nullptr;
    ForEachImportSlot(module, searched, [&](const ImportSlot& slot) {
        if (*slot.slot == RealLoadString())
            redirected += RedirectImportSlot(slot.slot) ? 1 : 0;
        else if (slot.unbound && NamesFunction(slot, "user32.dll", "LoadStringW"))
            redirected += RedirectUnboundImportSlot(slot.slot, *slot.slot) ? 1 : 0;
    });
    return redirected;
}

bool StartsWith(const wchar_t* text, const wchar_t* prefix)
{
    return _wcsnicmp(text, prefix, std::wcslen(prefix)) == 0;
}

// What ntdll hands a DLL-load notification (the loaded and the unloaded share the layout).
struct DllLoadData {
    ULONG flags;
    const void* fullName;  // UNICODE_STRING
    const void* baseName;
    void* base;
    ULONG size;
};
using DllLoadCallback = VOID(NTAPI*)(ULONG reason, const DllLoadData* data, PVOID context);
using RegisterFunction = LONG(NTAPI*)(ULONG flags, DllLoadCallback callback, PVOID context, PVOID* cookie);
using UnregisterFunction = LONG(NTAPI*)(PVOID cookie);
constexpr ULONG DllLoaded = 1;

void* dllLoadCookie = nullptr;

// Runs under the loader's lock, with the new DLL's imports bound: its own slots are redirected.
VOID NTAPI DllLoadedCallback(ULONG reason, const DllLoadData* data, PVOID)
{
    if (reason != DllLoaded || !data || !data->base)
        return;
    const auto module = static_cast<HMODULE>(data->base);
    const bool programModule = IsProgramModule(reinterpret_cast<HINSTANCE>(module));
    AcquireSRWLockExclusive(&walkLock);
    RedirectModule(module, programModule);
    ReleaseSRWLockExclusive(&walkLock);
}

void* NtdllFunction(const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name));
}

} // namespace

void WatchDllLoads()
{
    const auto registerFunction = reinterpret_cast<RegisterFunction>(NtdllFunction("LdrRegisterDllNotification"));
    if (!registerFunction || registerFunction(0, DllLoadedCallback, nullptr, &dllLoadCookie) != 0) {
        dllLoadCookie = nullptr;
        Diagnose(L"string resources: DLLs loaded later are not watched: the system gives no notification; "
                 L"their slots are found when a top-level window is created");
    }
}

void StopWatchingDllLoads()
{
    const auto unregisterFunction = reinterpret_cast<UnregisterFunction>(NtdllFunction("LdrUnregisterDllNotification"));
    if (dllLoadCookie && unregisterFunction)
        unregisterFunction(dllLoadCookie);
    dllLoadCookie = nullptr;
}

DWORD ListProcessModules(HMODULE (&modules)[ModuleCapacity])
{
    DWORD bytes = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes))
        return 0;
    return std::min<DWORD>(bytes / sizeof(HMODULE), ModuleCapacity);
}

int RedirectEveryImportSlot()
{
    HMODULE modules[ModuleCapacity];
    const DWORD count = ListProcessModules(modules);
    bool programModules[ModuleCapacity];
    for (DWORD i = 0; i < count; ++i)
        programModules[i] = IsProgramModule(reinterpret_cast<HINSTANCE>(modules[i]));
    AcquireSRWLockExclusive(&walkLock);
    int redirected = 0;
    for (DWORD i = 0; i < count; ++i)
        redirected += RedirectModule(modules[i], programModules[i]);
    ReleaseSRWLockExclusive(&walkLock);
    return redirected;
}

void RedirectWholeProgram()
{
    const int redirected = RedirectEveryImportSlot();
    Diagnose(L"string resources: %d import slot%ls of LoadStringW in the program's modules now lead to the "
             L"translating loader (WholeProgram)", redirected, PluralEnding(redirected));
}

// A data-file module (its handle marked in the low bits) or one whose path cannot be read is
// taken as the program's: the system's own strings come from modules it loaded as modules.
bool IsProgramModule(HINSTANCE instance)
{
    if (!instance || instance == GetModuleHandleW(nullptr))
        return true;
    wchar_t path[MAX_PATH], windows[MAX_PATH];
    if (!GetModuleFileNameW(instance, path, MAX_PATH) || !GetWindowsDirectoryW(windows, MAX_PATH - 1))
        return true;
    std::wcscat(windows, L"\\");
    return !StartsWith(path, windows);
}

} // namespace vr
