// String keys as a host gets them from the DLL, VrGetStringKey (the way chosen when it was
// loaded), and from the catalogue's StringKeyOf in either way, against the bytewise reference,
// on real texts that nobody here wrote: every string of the string tables, in every language,
// of programs and libraries that ship with Wine.
#include <doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/string_key.h"
#include "support/host_support.h"
#include "vrRTLu.h"

namespace {

const wchar_t* const Modules[] = {L"notepad.exe", L"regedit.exe", L"winecfg.exe", L"wordpad.exe",
                                  L"comdlg32.dll", L"comctl32.dll", L"shell32.dll", L"user32.dll"};

struct Collected {
    HMODULE module;
    std::vector<std::wstring>* texts;
};

// A string-table block holds 16 strings, each its length in code units followed by its units.
void AddBlock(const Collected& collected, HRSRC resource)
{
    const WORD* at = static_cast<const WORD*>(LockResource(LoadResource(collected.module, resource)));
    const WORD* end = at ? at + SizeofResource(collected.module, resource) / sizeof(WORD) : at;
    for (int n = 0; n < 16 && at < end; ++n) {
        const WORD length = *at++;
        if (length > end - at)
            return;
        collected.texts->push_back(std::wstring(reinterpret_cast<const wchar_t*>(at), length));
        at += length;
    }
}

BOOL CALLBACK AddLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR collected)
{
    if (HRSRC resource = FindResourceExW(module, type, name, language))
        AddBlock(*reinterpret_cast<Collected*>(collected), resource);
    return TRUE;
}

BOOL CALLBACK AddName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR collected)
{
    EnumResourceLanguagesW(module, type, name, AddLanguage, collected);
    return TRUE;
}

std::vector<std::wstring> StringTableTexts()
{
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    std::vector<std::wstring> texts;
    for (const wchar_t* name : Modules) {
        const std::wstring path = std::wstring(system) + L"\\" + name;
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!module)
            continue;
        Collected collected{module, &texts};
        EnumResourceNamesW(module, RT_STRING, AddName, reinterpret_cast<LONG_PTR>(&collected));
        FreeLibrary(module);
    }
    return texts;
}

} // namespace

TEST_CASE("VrGetStringKey gives the bytewise key of every string of Wine's string tables")
{
    static const vr::CrcTable& table = vr::KeyCrcTable;
    const std::vector<std::wstring> texts = StringTableTexts();
    MESSAGE(texts.size(), " texts");
    REQUIRE(texts.size() > 1000);
    const bool carryLess = vr::CarryLessAvailable();
    const std::string processor = carryLess ? "with a carry-less multiply" : "without a carry-less multiply";
    MESSAGE(processor);
    int differing = 0;
    for (const std::wstring& text : texts) {
        const char16_t* units = reinterpret_cast<const char16_t*>(text.c_str());
        const vr::StringKey reference = vr::BytewiseKeyOf(table, units);
        vr::UseKeyMethod(vr::KeyMethod::Table);
        const vr::StringKey byTable = vr::StringKeyOf(table, units);
        vr::UseKeyMethod(vr::KeyMethod::CarryLess);
        const vr::StringKey byCarryLess = carryLess ? vr::StringKeyOf(table, units) : reference;
        const vr::StringKey fromDll = VrGetStringKey(text.c_str());
        if ((fromDll != reference || byTable != reference || byCarryLess != reference) && ++differing <= 10) {
            INFO(vrtest::Utf8(text));
            CHECK(fromDll == reference);
            CHECK(byTable == reference);
            CHECK(byCarryLess == reference);
        }
    }
    CHECK(differing == 0);
}
