// A host that does not link the library: it loads vrRTLu.dll with LoadLibraryW, finds every
// export by its name, calls a few, and unloads it again, with and without VrInit;
// after the unload nothing of the host leads into the library's code any more.
#include <doctest.h>
#include <windows.h>

#include <cwchar>
#include <string>

#include "support/host_support.h"
#include "vrRTLu.h"

// This program's import slot of LoadStringW, by its linker name.
#ifdef _WIN64
extern void* LoadStringImportSlot __asm__("__imp_LoadStringW");
#else
extern void* LoadStringImportSlot __asm__("__imp__LoadStringW@16");
#endif

namespace {

using DebugFunction = int(__stdcall*)(wchar_t*, int*);
using GetStrFunction = const wchar_t*(__stdcall*)(const wchar_t*);
using GetStringKeyFunction = unsigned long long(__stdcall*)(const wchar_t*);
using CountFunction = int(__stdcall*)();

const void* Address(HMODULE module, const char* name)
{
    return reinterpret_cast<const void*>(GetProcAddress(module, name));
}

template <class Function>
Function Resolve(HMODULE module, const std::string& name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name.c_str())));
}

void CallSome(HMODULE module)
{
    const auto debug = Resolve<DebugFunction>(module, vrtest::ExportName("_VrDebug@8"));
    const auto getStr = Resolve<GetStrFunction>(module, vrtest::ExportName("_VrGetStr@4"));
    const auto getKey = Resolve<GetStringKeyFunction>(module, vrtest::ExportName("_VrGetStringKey@4"));
    const auto count = Resolve<CountFunction>(module, vrtest::ExportName("_VrGetMessageCount@0"));
    REQUIRE((debug && getStr && getKey && count));
    wchar_t report[141];
    CHECK(debug(report, nullptr) == 0x410);
    CHECK(std::wcslen(report) == 126);
    const wchar_t* text = L"abc";
    CHECK(getStr(text) == text);
    CHECK(getKey(text) == 0x00000003352441C2ull);
    CHECK(count() == 0);
}

} // namespace

TEST_CASE("loaded by name, every export found by its name, unloaded without VrInit")
{
    REQUIRE(GetModuleHandleW(L"vrRTLu.dll") == nullptr); // this host does not import it
    const HMODULE module = LoadLibraryW(L"vrRTLu.dll");
    REQUIRE(module != nullptr);
    for (const std::string& name : vrtest::ExportNames) {
        CAPTURE(name);
        CHECK(Address(module, name.c_str()) != nullptr);
    }
    // No other form of a name is exported: not the other architecture's, not a half-decorated one.
    for (const char* other : {"VrGetStr", "VrGetStr@4", "_VrGetStr@4"}) {
        CAPTURE(other);
        if (other != vrtest::ExportName("_VrGetStr@4"))
            CHECK(Address(module, other) == nullptr);
    }
    CallSome(module);

    CHECK(FreeLibrary(module) != 0);
    CHECK(GetModuleHandleW(L"vrRTLu.dll") == nullptr);
}

TEST_CASE("loaded and unloaded again: the library starts afresh")
{
    for (int round = 0; round < 2; ++round) {
        CAPTURE(round);
        const HMODULE module = LoadLibraryW(L"vrRTLu.dll");
        REQUIRE(module != nullptr);
        CallSome(module);
        CHECK(FreeLibrary(module) != 0);
    }
}

namespace {

using InitFunction = int(__stdcall*)(const wchar_t*, const wchar_t*, unsigned, const unsigned short*,
                                     unsigned, const void*, void*);

INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// A dialog of this thread: its WM_INITDIALOG would reach a hook that was left behind.
void OpenAndCloseDialog()
{
    struct {
        DLGTEMPLATE head;
        WORD menu, windowClass, title;
    } dialog = {{WS_POPUP | WS_CAPTION, 0, 0, 0, 0, 100, 50}, 0, 0, 0};
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialog.head, nullptr, QuietDialog, 0);
    CHECK(window != nullptr);
    DestroyWindow(window);
}

} // namespace

// The hook procedure lives in the library's code: an unload that left it installed would send
// the next dialog of this thread into unmapped memory.
TEST_CASE("unloading a started library removes its hook first")
{
    const HMODULE module = LoadLibraryW(L"vrRTLu.dll");
    REQUIRE(module != nullptr);
    const auto init = Resolve<InitFunction>(module, vrtest::ExportName("__VrInit@28"));
    REQUIRE(static_cast<bool>(init));
    const int result = init(L"", nullptr, 0, nullptr, 0x0002 /* NoStringRedirect */, nullptr, nullptr);
    REQUIRE(result != 0);
    OpenAndCloseDialog();

    CHECK(FreeLibrary(module) != 0);
    CHECK(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(static_cast<intptr_t>(result))) == FALSE);
    OpenAndCloseDialog();
}

namespace {

constexpr UINT OpenFileId = 101;
constexpr unsigned short German = 0x0407;
using Loader = int(WINAPI*)(HINSTANCE, UINT, LPWSTR, int);

// The host's own code, calling LoadStringW through its import slot.
__attribute__((noinline)) int LoadHostString(UINT id, wchar_t* buffer, int length)
{
    return LoadStringW(GetModuleHandleW(nullptr), id, buffer, length);
}

std::wstring LoadFromHost()
{
    wchar_t buffer[100] = {};
    const int got = LoadHostString(OpenFileId, buffer, 100);
    return std::wstring(buffer, got > 0 ? got : 0);
}

std::wstring LoadThrough(void* const volatile& slot)
{
    wchar_t buffer[100] = {};
    const int got = reinterpret_cast<Loader>(slot)(GetModuleHandleW(nullptr), OpenFileId, buffer, 100);
    return std::wstring(buffer, got > 0 ? got : 0);
}

// Volatile: the compiler takes import slots for constants and would not read them again.
void* SlotValue(void* const volatile& slot) { return slot; }

DWORD Protection(const void* address)
{
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(address, &region, sizeof region);
    return region.Protect;
}

int WINAPI HostsOwnLoader(HINSTANCE instance, UINT id, LPWSTR buffer, int length)
{
    return LoadStringW(instance, id, buffer, length);
}

// How VrInit is asked to redirect: by the code scan, by naming the import slot, or both, the
// named slot then being a function pointer of the host's own.
struct RedirectRow {
    const char* name;
    bool scan;
    bool nameImportSlot;
    bool nameOwnSlot;
};
const RedirectRow RedirectRows[] = {
    {"code scan", true, false, false},
    {"the import slot named", false, true, false},
    {"code scan and a slot of the host's own", true, false, true},
};

} // namespace

// A slot left holding TranslatingLoadString would make the host's next LoadStringW run code
// that is no longer there.
TEST_CASE("unloading a started library gives every redirected slot its former loader back")
{
    vrtest::ScratchDirectory directory;
    const std::wstring file = directory.Write(L"unload.vr", {{German, u"Open file", u"Datei \u00F6ffnen"}});
    void* const original = SlotValue(LoadStringImportSlot);
    const DWORD protection = Protection(&LoadStringImportSlot);
    for (const RedirectRow& row : RedirectRows) {
        const std::string rowName = row.name;
        CAPTURE(rowName);
        void* volatile ownSlot = original;
        const HMODULE module = LoadLibraryW(L"vrRTLu.dll");
        REQUIRE(module != nullptr);
        const auto init = Resolve<InitFunction>(module, vrtest::ExportName("__VrInit@28"));
        void* slot = row.nameImportSlot ? &LoadStringImportSlot : row.nameOwnSlot ? const_cast<void**>(&ownSlot) : nullptr;
        init(file.c_str(), nullptr, German, nullptr, IgnoreStoredLanguage | NoHook,
             row.scan ? reinterpret_cast<const void*>(&LoadHostString) : nullptr, slot);
        CHECK(LoadFromHost() == L"Datei \u00F6ffnen");
        if (row.nameOwnSlot)
            CHECK(LoadThrough(ownSlot) == L"Datei \u00F6ffnen");

        CHECK(FreeLibrary(module) != 0);
        REQUIRE(GetModuleHandleW(L"vrRTLu.dll") == nullptr);
        REQUIRE(SlotValue(LoadStringImportSlot) == original);
        CHECK(SlotValue(ownSlot) == original);
        CHECK(Protection(&LoadStringImportSlot) == protection);
        CHECK(LoadFromHost() == L"Open file");
        CHECK(LoadThrough(ownSlot) == L"Open file");
    }
}

TEST_CASE("a redirected slot that the host changed since is left as the host set it")
{
    vrtest::ScratchDirectory directory;
    const std::wstring file = directory.Write(L"unload.vr", {{German, u"Open file", u"Datei \u00F6ffnen"}});
    void* const original = SlotValue(LoadStringImportSlot);
    void* volatile ownSlot = original;
    const HMODULE module = LoadLibraryW(L"vrRTLu.dll");
    REQUIRE(module != nullptr);
    const auto init = Resolve<InitFunction>(module, vrtest::ExportName("__VrInit@28"));
    init(file.c_str(), nullptr, German, nullptr, IgnoreStoredLanguage | NoHook,
         reinterpret_cast<const void*>(&LoadHostString), const_cast<void**>(&ownSlot));
    REQUIRE(SlotValue(ownSlot) != original);
    ownSlot = reinterpret_cast<void*>(&HostsOwnLoader);

    CHECK(FreeLibrary(module) != 0);
    REQUIRE(SlotValue(LoadStringImportSlot) == original);
    CHECK(SlotValue(ownSlot) == reinterpret_cast<void*>(&HostsOwnLoader));
    CHECK(LoadFromHost() == L"Open file");
    CHECK(LoadThrough(ownSlot) == L"Open file");
}
