// A host that does not link the library: it loads vrRTLu.dll with LoadLibraryW, finds every
// export by its decorated name, calls a few, and unloads it again without ever calling VrInit.
#include <doctest.h>
#include <windows.h>

#include <cwchar>
#include <string>

#include "support/host_support.h"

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
Function Resolve(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void CallSome(HMODULE module)
{
    const auto debug = Resolve<DebugFunction>(module, "_VrDebug@8");
    const auto getStr = Resolve<GetStrFunction>(module, "_VrGetStr@4");
    const auto getKey = Resolve<GetStringKeyFunction>(module, "_VrGetStringKey@4");
    const auto count = Resolve<CountFunction>(module, "_VrGetMessageCount@0");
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

TEST_CASE("loaded by name, every export found by its decorated name, unloaded without VrInit")
{
    REQUIRE(GetModuleHandleW(L"vrRTLu.dll") == nullptr); // this host does not import it
    const HMODULE module = LoadLibraryW(L"vrRTLu.dll");
    REQUIRE(module != nullptr);
    for (const char* name : vrtest::ExportNames) {
        CAPTURE(name);
        CHECK(Address(module, name) != nullptr);
    }
    // The undecorated names are not exported.
    CHECK(Address(module, "VrGetStr") == nullptr);
    CHECK(Address(module, "VrGetStr@4") == nullptr);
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
    const auto init = Resolve<InitFunction>(module, "__VrInit@28");
    REQUIRE(static_cast<bool>(init));
    const int result = init(L"", nullptr, 0, nullptr, 0x0002 /* NoStringRedirect */, nullptr, nullptr);
    REQUIRE(result != 0);
    OpenAndCloseDialog();

    CHECK(FreeLibrary(module) != 0);
    CHECK(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(static_cast<intptr_t>(result))) == FALSE);
    OpenAndCloseDialog();
}
