// The texts vrmsg extract finds in programs that ship with Wine, 32- and 64-bit, against what
// the platform itself shows of the same resources: each module is loaded as a data file, every
// dialog is created from its template (per resource language) and its windows read with
// GetWindowTextW, every menu is loaded from its template and read with GetMenuStringW at every
// depth, and the strings come from LoadStringW. Per resource, the two sets of texts that the
// library translates must be equal. Creating a dialog costs milliseconds and these modules hold
// thousands, so dialogs are created in four languages of different scripts (English, German,
// Japanese, Arabic, in whichever sublanguages the module has); menus and strings are read in
// every language.
#include <windows.h>
#include <commctrl.h>

#include <doctest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "resource_texts.h"
#include "support/host_support.h"

namespace {

using TextSet = std::set<std::u16string>;
using TextsByResource = std::map<std::string, TextSet>;

const wchar_t* const kModules[] = {
    L"comdlg32.dll", L"notepad.exe", L"regedit.exe", L"winecfg.exe", L"wordpad.exe", L"taskmgr.exe",
    L"shell32.dll", L"comctl32.dll", L"user32.dll", L"cmd.exe", L"winefile.exe", L"wineconsole.exe",
};

// What the runtime translates at all: the extracted template leaves out the rest.
void Add(TextSet& set, const std::wstring& text)
{
    std::u16string t = vrtest::AsText(text);
    if (vr::pe::Translated(t))
        set.insert(t);
}

std::string Key(const char* type, LPCWSTR name, WORD language)
{
    std::string id = IS_INTRESOURCE(name) ? std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name)))
                                          : vrtest::Utf8(name);
    return std::string(type) + ":" + id + ":" + vr::pe::LanguageText(language);
}

// The language of "DIALOG:101:0409".
WORD LanguageOf(const std::string& resource)
{
    return WORD(std::stoul(resource.substr(resource.rfind(':') + 1), nullptr, 16));
}

bool DialogLanguage(WORD language)
{
    WORD primary = PRIMARYLANGID(language);
    return primary == LANG_ENGLISH || primary == LANG_GERMAN || primary == LANG_JAPANESE || primary == LANG_ARABIC;
}

TextsByResource Extracted(const std::wstring& path)
{
    std::string bytes = vrtest::ReadBytes(path);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    vr::pe::Module module = vr::pe::ReadModule(data, bytes.size());
    vr::pe::TextsResult texts = vr::pe::ReadResourceTexts(module, data);
    CHECK_MESSAGE(module.error.empty(), module.error);
    CHECK_MESSAGE(texts.error.empty(), texts.error);
    TextsByResource out;
    for (const vr::pe::ResourceText& t : texts.texts)
        if (vr::pe::Translated(t.text) && (t.resource.rfind("DIALOG:", 0) != 0 || DialogLanguage(LanguageOf(t.resource))))
            out[t.resource].insert(t.text);
    return out;
}

std::wstring WindowText(HWND window)
{
    std::wstring text(10000, L'\0');
    text.resize(GetWindowTextW(window, text.data(), int(text.size())));
    return text;
}

BOOL CALLBACK AddChildText(HWND child, LPARAM set)
{
    Add(*reinterpret_cast<TextSet*>(set), WindowText(child));
    return TRUE;
}

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

const void* Template(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language)
{
    HRSRC found = FindResourceExW(module, type, name, language);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    return loaded ? LockResource(loaded) : nullptr;
}

struct Oracle {
    HMODULE module;
    HWND parent;  // property pages fail to create without one
    TextsByResource texts;
    std::vector<std::string> notCreated;
};

// A copy of a dialog template without WS_VISIBLE: under Xvfb, hiding or destroying a dialog that
// was shown takes two seconds, and what a window shows as its text does not depend on it.
std::vector<DWORD> HiddenDialog(HMODULE module, LPCWSTR name, WORD language)
{
    HRSRC found = FindResourceExW(module, RT_DIALOG, name, language);
    const void* bytes = Template(module, RT_DIALOG, name, language);
    DWORD size = found && bytes ? SizeofResource(module, found) : 0;
    std::vector<DWORD> copy((size + 3) / 4 + 1);
    if (size < 16)
        return {};
    std::memcpy(copy.data(), bytes, size);
    bool extended = (copy[0] & 0xFFFF) == 1 && copy[0] >> 16 == 0xFFFF;
    copy[extended ? 3 : 0] &= ~DWORD(WS_VISIBLE);
    return copy;
}

void ReadDialog(Oracle& o, LPCWSTR name, WORD language)
{
    if (!DialogLanguage(language))
        return;
    std::string key = Key("DIALOG", name, language);
    std::vector<DWORD> dialogTemplate = HiddenDialog(o.module, name, language);
    HWND dialog = dialogTemplate.empty() ? nullptr
                                         : CreateDialogIndirectParamW(o.module, reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                                                                      o.parent, QuietDialog, 0);
    if (!dialog) {
        o.notCreated.push_back(key);
        return;
    }
    TextSet& set = o.texts[key];
    Add(set, WindowText(dialog));
    EnumChildWindows(dialog, AddChildText, reinterpret_cast<LPARAM>(&set));
    DestroyWindow(dialog);
}

void AddMenuTexts(HMENU menu, TextSet& set)
{
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        std::wstring text(4096, L'\0');
        text.resize(GetMenuStringW(menu, i, text.data(), int(text.size()), MF_BYPOSITION));
        Add(set, text);
        if (HMENU sub = GetSubMenu(menu, i))
            AddMenuTexts(sub, set);
    }
}

void ReadMenu(Oracle& o, LPCWSTR name, WORD language)
{
    std::string key = Key("MENU", name, language);
    HMENU menu = LoadMenuIndirectW(Template(o.module, RT_MENU, name, language));
    if (!menu) {
        o.notCreated.push_back(key);
        return;
    }
    AddMenuTexts(menu, o.texts[key]);
    DestroyMenu(menu);
}

// LoadStringW picks the block's language itself, and Wine's lookup follows neither the thread
// locale nor the thread's UI language: the strings of the language it picks are read through
// LoadStringW, those of the other languages from the block that FindResourceExW gives.
void ReadStrings(Oracle& o, LPCWSTR name, WORD language)
{
    UINT first = (LOWORD(reinterpret_cast<ULONG_PTR>(name)) - 1) * 16;
    TextSet& set = o.texts[Key("STRINGTABLE", name, language)];
    HRSRC chosen = FindResourceW(o.module, name, RT_STRING);
    if (chosen && chosen == FindResourceExW(o.module, RT_STRING, name, language)) {
        for (UINT id = first; id < first + 16; ++id) {
            std::wstring text(10000, L'\0');
            text.resize(LoadStringW(o.module, id, text.data(), int(text.size())));
            Add(set, text);
        }
        return;
    }
    auto* p = static_cast<const WCHAR*>(Template(o.module, RT_STRING, name, language));
    for (int i = 0; p && i < 16; p += 1 + *p, ++i)
        Add(set, std::wstring(p + 1, *p));
}

BOOL CALLBACK OnLanguage(HMODULE, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR oracle)
{
    Oracle& o = *reinterpret_cast<Oracle*>(oracle);
    if (type == RT_DIALOG)
        ReadDialog(o, name, language);
    else if (type == RT_MENU)
        ReadMenu(o, name, language);
    else if (IS_INTRESOURCE(name))
        ReadStrings(o, name, language);
    return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR oracle)
{
    EnumResourceLanguagesW(module, type, name, OnLanguage, oracle);
    return TRUE;
}

Oracle Shown(const std::wstring& path, HWND parent)
{
    Oracle o{LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), parent, {}, {}};
    REQUIRE_MESSAGE(o.module, vrtest::Utf8(path));
    for (LPCWSTR type : {RT_DIALOG, RT_MENU, RT_STRING})
        EnumResourceNamesW(o.module, type, OnName, reinterpret_cast<LONG_PTR>(&o));
    FreeLibrary(o.module);
    return o;
}

// Prints each text found on one side only; returns how many there were.
size_t ReportDifferences(const std::string& module, const TextsByResource& got, const TextsByResource& shown)
{
    size_t differences = 0;
    std::set<std::string> keys;
    for (const auto& [key, set] : got) keys.insert(key);
    for (const auto& [key, set] : shown) keys.insert(key);
    for (const std::string& key : keys) {
        const TextSet none;
        const TextSet& a = got.count(key) ? got.at(key) : none;
        const TextSet& b = shown.count(key) ? shown.at(key) : none;
        for (const std::u16string& t : a)
            if (!b.count(t) && ++differences < 20)
                std::printf("%s %s: extracted, not shown: \"%s\"\n", module.c_str(), key.c_str(),
                            vrtest::Utf8(vrtest::AsWide(t)).c_str());
        for (const std::u16string& t : b)
            if (!a.count(t) && ++differences < 20)
                std::printf("%s %s: shown, not extracted: \"%s\"\n", module.c_str(), key.c_str(),
                            vrtest::Utf8(vrtest::AsWide(t)).c_str());
    }
    return differences;
}

// Regedit's binary-value dialog holds a control of a class that regedit registers itself.
void RegisterProgramClasses()
{
    WNDCLASSW hexEdit{};
    hexEdit.style = CS_GLOBALCLASS;  // found whatever instance the dialog is created with
    hexEdit.lpfnWndProc = DefWindowProcW;
    hexEdit.hInstance = GetModuleHandleW(nullptr);
    hexEdit.lpszClassName = L"HexEdit";
    RegisterClassW(&hexEdit);
}

void CompareModules(const wchar_t* folder)
{
    INITCOMMONCONTROLSEX classes{sizeof classes, 0xFFFF};
    InitCommonControlsEx(&classes);
    LoadLibraryW(L"riched20.dll");
    RegisterProgramClasses();
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    for (const wchar_t* name : kModules) {
        std::wstring path = std::wstring(folder) + name;
        std::string label = vrtest::Utf8(path);
        CAPTURE(label);
        TextsByResource got = Extracted(path);
        Oracle shown = Shown(path, parent);
        size_t texts = 0;
        for (const auto& [key, set] : shown.texts)
            texts += set.size();
        std::printf("%s: %zu resources, %zu texts shown\n", label.c_str(), shown.texts.size(), texts);
        for (const std::string& key : shown.notCreated)
            std::printf("  not created: %s\n", key.c_str());
        std::fflush(stdout);
        CHECK(shown.notCreated.empty());
        CHECK(ReportDifferences(label, got, shown.texts) == 0);
        CHECK(texts > 0);
    }
    DestroyWindow(parent);
}

} // namespace

TEST_CASE("32-bit: every text Wine's programs show from their dialogs, menus and string tables is extracted, and no other")
{
    CompareModules(L"Z:\\usr\\lib\\i386-linux-gnu\\wine\\i386-windows\\");
}

TEST_CASE("64-bit: every text Wine's programs show from their dialogs, menus and string tables is extracted, and no other")
{
    CompareModules(L"Z:\\usr\\lib\\x86_64-linux-gnu\\wine\\x86_64-windows\\");
}
