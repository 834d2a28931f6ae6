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
#include <cstring>
#include <cwchar>

#include "runtime/diagnostics.h"
#include "ui/ui.h"

namespace vr {

namespace {

constexpr DWORD ModuleCapacity = 1024;

SRWLOCK walkLock = SRWLOCK_INIT;  // one walk at a time: two would redirect a slot twice

// The library's own image, from the linker: asking the loader would take its lock, which a DLL
// load holds while its notification waits for a walk.
extern "C" IMAGE_DOS_HEADER __ImageBase;
HMODULE LibraryModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }

// The bytes [rva, rva + size) of a mapped image whose headers give its size, or null outside it.
template <class T>
T* InImage(HMODULE module, DWORD imageSize, DWORD rva, DWORD count = 1)
{
    if (rva == 0 || rva > imageSize || count > (imageSize - rva) / sizeof(T))
        return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

const IMAGE_NT_HEADERS* HeadersOf(HMODULE module)
{
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 || dos->e_lfanew > 4096)
        return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(module) + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
        return nullptr;
    return nt;
}

// USER32's LoadStringW, as the slots that import it hold it once bound.
void* RealLoadString()
{
    static void* const address = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "LoadStringW"));
    return address;
}

// Each slot of one import address table, up to its null end or the image's end. The table lies
// in the mapped image, so it is read as it is; only a slot that holds the loader goes the
// checked way, which asks the system about its page (walks happen at each top-level window).
int RedirectTable(HMODULE module, DWORD imageSize, DWORD tableRva)
{
    int redirected = 0;
    for (DWORD rva = tableRva; auto* slot = InImage<void*>(module, imageSize, rva); rva += sizeof(void*)) {
        if (!*slot)
            break;
        if (*slot == RealLoadString())
            redirected += RedirectImportSlot(slot) ? 1 : 0;
    }
    return redirected;
}

int RedirectImports(HMODULE module, DWORD imageSize, const IMAGE_DATA_DIRECTORY& directory)
{
    int redirected = 0;
    const DWORD count = directory.Size / sizeof(IMAGE_IMPORT_DESCRIPTOR);
    const auto* descriptors = InImage<IMAGE_IMPORT_DESCRIPTOR>(module, imageSize, directory.VirtualAddress, count);
    for (DWORD i = 0; descriptors && i < count && descriptors[i].Name; ++i)
        redirected += RedirectTable(module, imageSize, descriptors[i].FirstThunk);
    return redirected;
}

// Whether the NUL-terminated name at rva, inside the image, is `name` (in any case).
bool NameAt(HMODULE module, DWORD imageSize, DWORD rva, const char* name)
{
    const size_t length = std::strlen(name);
    const char* at = InImage<char>(module, imageSize, rva, static_cast<DWORD>(length + 1));
    return at && _strnicmp(at, name, length) == 0 && at[length] == 0;
}

// An unbound slot leads to binding code of its own module; anything else is left to the walks.
bool InModule(HMODULE module, DWORD imageSize, const void* address)
{
    const auto start = reinterpret_cast<uintptr_t>(module), at = reinterpret_cast<uintptr_t>(address);
    return at >= start && at - start < imageSize;
}

// A delay-load slot of USER32's LoadStringW, found by its name whether bound or not: redirected
// before its first call, it also serves a program that loads its strings before any window.
int RedirectUnboundLoadString(HMODULE module, DWORD imageSize, const IMAGE_DELAYLOAD_DESCRIPTOR& descriptor)
{
    if (!(descriptor.Attributes.AllAttributes & 1) || !NameAt(module, imageSize, descriptor.DllNameRVA, "user32.dll"))
        return 0;  // only the form whose fields are relative addresses
    int redirected = 0;
    for (DWORD offset = 0;; offset += sizeof(void*)) {
        auto* name = InImage<uintptr_t>(module, imageSize, descriptor.ImportNameTableRVA + offset);
        auto* slot = InImage<void*>(module, imageSize, descriptor.ImportAddressTableRVA + offset);
        if (!name || !slot || !*name)
            return redirected;
        const bool byName = !(*name & IMAGE_ORDINAL_FLAG) && *name < imageSize;
        if (byName && InModule(module, imageSize, *slot) &&
            NameAt(module, imageSize, static_cast<DWORD>(*name) + 2, "LoadStringW"))  // behind the hint
            redirected += RedirectUnboundImportSlot(slot, *slot) ? 1 : 0;
    }
}

// The slots of delay-loaded DLLs: the bound ones by their content, USER32's unbound by name.
int RedirectDelayImports(HMODULE module, DWORD imageSize, const IMAGE_DATA_DIRECTORY& directory)
{
    int redirected = 0;
    const DWORD count = directory.Size / sizeof(IMAGE_DELAYLOAD_DESCRIPTOR);
    const auto* descriptors = InImage<IMAGE_DELAYLOAD_DESCRIPTOR>(module, imageSize, directory.VirtualAddress, count);
    for (DWORD i = 0; descriptors && i < count && descriptors[i].DllNameRVA; ++i) {
        redirected += RedirectTable(module, imageSize, descriptors[i].ImportAddressTableRVA);
        redirected += RedirectUnboundLoadString(module, imageSize, descriptors[i]);
    }
    return redirected;
}

// Some linkers write delay-load descriptors without naming them in the delay-import directory
// (Wine's own programs, for one). They are found, once per module, as a descriptor of relative
// addresses whose name field holds the place of a "user32.dll" of the image; the search reads
// each byte of the image a bounded number of times.
constexpr int NamePlacesSought = 4;
constexpr int RegionCapacity = 64;

struct Region {
    DWORD start, end;  // relative to the image
};

// The parts of the image that can be read (a page may be guarded or without access).
int ReadableRegions(HMODULE module, DWORD imageSize, Region (&regions)[RegionCapacity])
{
    const auto* base = reinterpret_cast<const BYTE*>(module);
    int count = 0;
    MEMORY_BASIC_INFORMATION info;
    for (DWORD at = 0; at < imageSize && count < RegionCapacity && VirtualQuery(base + at, &info, sizeof info);) {
        const DWORD end = static_cast<DWORD>(std::min<uintptr_t>(
            imageSize, reinterpret_cast<const BYTE*>(info.BaseAddress) - base + info.RegionSize));
        const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                               PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        if (info.State == MEM_COMMIT && (info.Protect & readable) && !(info.Protect & PAGE_GUARD))
            regions[count++] = {at, end};
        if (end <= at)
            break;
        at = end;
    }
    return count;
}

int FindNamePlaces(const char* bytes, const Region* regions, int regionCount, DWORD (&places)[NamePlacesSought])
{
    static const char name[] = "user32.dll";
    int found = 0;
    for (int r = 0; r < regionCount; ++r)
        for (DWORD at = regions[r].start; at + sizeof name <= regions[r].end && found < NamePlacesSought; ++at)
            if ((bytes[at] | 0x20) == 'u' && _strnicmp(bytes + at, name, sizeof name) == 0)
                places[found++] = at;
    return found;
}

// Each aligned word of the readable regions is compared with the few places found.
int RedirectUnlistedDescriptors(HMODULE module, DWORD imageSize)
{
    Region regions[RegionCapacity];
    const int regionCount = ReadableRegions(module, imageSize, regions);
    DWORD places[NamePlacesSought];
    const int count = FindNamePlaces(reinterpret_cast<const char*>(module), regions, regionCount, places);
    const auto* bytes = reinterpret_cast<const BYTE*>(module);
    int redirected = 0;
    for (int r = 0; count && r < regionCount; ++r)
        for (DWORD at = regions[r].start; at + sizeof(IMAGE_DELAYLOAD_DESCRIPTOR) <= regions[r].end; at += 4) {
            const auto* candidate = reinterpret_cast<const IMAGE_DELAYLOAD_DESCRIPTOR*>(bytes + at);
            for (int k = 0; k < count; ++k)
                if (candidate->DllNameRVA == places[k] && candidate->Attributes.AllAttributes == 1)
                    redirected += RedirectUnboundLoadString(module, imageSize, *candidate);
        }
    return redirected;
}

HMODULE searchedModules[ModuleCapacity];  // under walkLock: each module is searched once
DWORD searchedCount = 0;

bool FirstSearchOf(HMODULE module)
{
    for (DWORD i = 0; i < searchedCount; ++i)
        if (searchedModules[i] == module)
            return false;
    if (searchedCount < ModuleCapacity)
        searchedModules[searchedCount++] = module;
    return true;
}

int RedirectModule(HMODULE module)
{
    const IMAGE_NT_HEADERS* nt = HeadersOf(module);
    if (!nt || module == LibraryModule())
        return 0;
    const DWORD size = nt->OptionalHeader.SizeOfImage;
    const IMAGE_DATA_DIRECTORY* directories = nt->OptionalHeader.DataDirectory;
    const DWORD present = nt->OptionalHeader.NumberOfRvaAndSizes;
    int redirected = 0;
    if (present > IMAGE_DIRECTORY_ENTRY_IMPORT)
        redirected += RedirectImports(module, size, directories[IMAGE_DIRECTORY_ENTRY_IMPORT]);
    const bool listed = present > IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT &&
                        directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress;
    if (listed)
        redirected += RedirectDelayImports(module, size, directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT]);
    else if (FirstSearchOf(module) && IsProgramModule(reinterpret_cast<HINSTANCE>(module)))
        redirected += RedirectUnlistedDescriptors(module, size);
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
    AcquireSRWLockExclusive(&walkLock);
    RedirectModule(static_cast<HMODULE>(data->base));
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

int RedirectEveryImportSlot()
{
    HMODULE modules[ModuleCapacity];
    DWORD bytes = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes))
        return 0;
    AcquireSRWLockExclusive(&walkLock);
    int redirected = 0;
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < ModuleCapacity; ++i)
        redirected += RedirectModule(modules[i]);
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
