// Real-world dialogs and menus: the English ones of programs that ship with Wine, read from their
// resources. Their texts are gathered first, a message file is written for every other one of
// them, and after VrSetupDlg and VrSetupMenuForce every text must be exactly what the rules
// give: translated where it has a record, unchanged where it has none.
#include <doctest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "ui_support.h"
#include "vrRTLu.h"

using namespace uitest;

namespace {

struct Resource {
    std::wstring program;
    std::wstring name;
    const void* data;
};

// A menu flattened depth first: each item with its text and whether the translation reaches it
// (items below an item without a text are never visited).
struct MenuItemText {
    std::wstring text;
    bool reached;
};

WORD English() { return MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT); }

std::wstring ResourceName(LPCWSTR name)
{
    return IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<uintptr_t>(name)) : std::wstring(name);
}

LPCWSTR AsResourceName(const std::wstring& name)
{
    return name[0] == L'#' ? MAKEINTRESOURCEW(std::stoi(name.substr(1))) : name.c_str();
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names)
{
    reinterpret_cast<std::vector<std::wstring>*>(names)->push_back(ResourceName(name));
    return TRUE;
}

// The English form of each resource of a type, or the language-neutral one.
std::vector<Resource> EnglishResources(HMODULE module, const std::wstring& program, LPCWSTR type)
{
    std::vector<std::wstring> names;
    EnumResourceNamesW(module, type, CollectName, reinterpret_cast<LONG_PTR>(&names));
    std::vector<Resource> resources;
    for (const std::wstring& name : names) {
        HRSRC found = FindResourceExW(module, type, AsResourceName(name), English());
        if (!found)
            found = FindResourceExW(module, type, AsResourceName(name), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
        if (found)
            resources.push_back({program, name, LockResource(LoadResource(module, found))});
    }
    return resources;
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

HWND hiddenParent;

HWND OpenDialog(const Resource& dialog)
{
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), static_cast<LPCDLGTEMPLATEW>(dialog.data),
                                      hiddenParent, QuietDialogProc, 0);
}

std::vector<std::wstring> WindowTexts(HWND dialog)
{
    std::vector<std::wstring> texts = {TextOf(dialog)};
    for (HWND window : Descendants(dialog))
        texts.push_back(TextOf(window));
    return texts;
}

void FlattenMenu(HMENU menu, bool reached, std::vector<MenuItemText>& items)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        std::wstring text = MenuText(menu, position);
        items.push_back({text, reached});
        if (HMENU submenu = GetSubMenu(menu, position))
            FlattenMenu(submenu, reached && !text.empty(), items);
    }
}

std::vector<MenuItemText> MenuTexts(HMENU menu)
{
    std::vector<MenuItemText> items;
    FlattenMenu(menu, true, items);
    return items;
}

// The record's translation: the text between guillemets.
std::wstring Marked(const std::wstring& text) { return L"\u00ab" + text + L"\u00bb"; }

bool IsCopyright(const std::wstring& text)
{
    return text.find(L"(c) ") != std::wstring::npos || text.find(L"(C) ") != std::wstring::npos;
}

struct Catalogue {
    std::map<std::wstring, bool> hasRecord;  // every text seen; every other one gets a record

    void Add(const std::wstring& text)
    {
        if (!text.empty() && text.size() < 4096 && !hasRecord.count(text))
            hasRecord[text] = hasRecord.size() % 2 == 0;
    }
    bool Translated(const std::wstring& text) const
    {
        auto found = hasRecord.find(text);
        return found != hasRecord.end() && found->second;
    }
    std::vector<Translation> Records() const
    {
        std::vector<Translation> records;
        for (const auto& entry : hasRecord)
            if (entry.second)
                records.push_back({entry.first, Marked(entry.first)});
        return records;
    }

    std::wstring ExpectedWindowText(const std::wstring& text) const
    {
        if (text.empty())
            return text;
        if (text[0] == L'`')
            return text.substr(1);
        return !IsCopyright(text) && Translated(text) ? Marked(text) : text;
    }
    std::wstring ExpectedItemText(const MenuItemText& item) const
    {
        if (!item.reached || !Translated(item.text))
            return item.text;
        return item.text == L"&Language" ? Marked(item.text) + L"/&Language" : Marked(item.text);
    }
};

struct Program {
    std::wstring name;
    HMODULE module;
    std::vector<Resource> dialogs, menus;
};

// The machine a program loaded as a data file is built for, from its file header. The system
// directory of a 64-bit host holds Wine's 64-bit programs, that of a 32-bit host its 32-bit ones.
WORD Machine(HMODULE dataFile)
{
    const auto* base = reinterpret_cast<const BYTE*>(reinterpret_cast<uintptr_t>(dataFile) & ~uintptr_t(3));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 || dos->e_lfanew > 4096)
        return 0;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt->FileHeader.Machine : 0;
}

const WORD HostMachine = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;

std::vector<Program> LoadPrograms()
{
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    std::vector<Program> programs;
    for (const wchar_t* name : {L"notepad.exe", L"winemine.exe", L"taskmgr.exe", L"winefile.exe", L"progman.exe",
                                  L"clock.exe", L"oleview.exe", L"winecfg.exe"}) {
        std::wstring path = std::wstring(system) + L"\\" + name;
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (module)
            programs.push_back({name, module, EnglishResources(module, name, RT_DIALOG),
                                EnglishResources(module, name, RT_MENU)});
    }
    return programs;
}

} // namespace

TEST_CASE("dialogs and menus of Wine's own programs come out exactly as the rules give")
{
    hiddenParent = CreatePlainWindow(L"hidden parent");
    std::vector<Program> programs = LoadPrograms();
    REQUIRE(!programs.empty());
    REQUIRE(programs[0].name == L"notepad.exe");
    for (const Program& program : programs) {
        CAPTURE(vrtest::Utf8(program.name));
        CHECK(Machine(program.module) == HostMachine);
    }

    Catalogue catalogue;
    std::map<std::wstring, std::vector<std::wstring>> dialogTexts;
    std::map<std::wstring, std::vector<MenuItemText>> menuTexts;
    for (const Program& program : programs) {
        for (const Resource& dialog : program.dialogs) {
            HWND window = OpenDialog(dialog);
            if (!window)
                continue;
            dialogTexts[program.name + L" dialog " + dialog.name] = WindowTexts(window);
            DestroyWindow(window);
        }
        for (const Resource& menu : program.menus) {
            HMENU loaded = LoadMenuIndirectW(menu.data);
            if (!loaded)
                continue;
            menuTexts[program.name + L" menu " + menu.name] = MenuTexts(loaded);
            DestroyMenu(loaded);
        }
    }
    for (const auto& dialog : dialogTexts)
        for (const std::wstring& text : dialog.second)
            catalogue.Add(text);
    for (const auto& menu : menuTexts)
        for (const MenuItemText& item : menu.second)
            catalogue.Add(item.text);
    MESSAGE("dialogs: " << dialogTexts.size() << ", menus: " << menuTexts.size()
                        << ", distinct texts: " << catalogue.hasRecord.size()
                        << ", records: " << catalogue.Records().size());
    CHECK(dialogTexts.size() >= 3);
    CHECK(menuTexts.size() >= 1);

    StartLibrary(catalogue.Records(), NoHook);

    int translatedTexts = 0;
    for (const Program& program : programs) {
        for (const Resource& dialog : program.dialogs) {
            std::wstring name = program.name + L" dialog " + dialog.name;
            if (!dialogTexts.count(name))
                continue;
            HWND window = OpenDialog(dialog);
            REQUIRE(window);
            VrSetupDlg(window);
            std::vector<std::wstring> before = dialogTexts[name], after = WindowTexts(window);
            REQUIRE(after.size() == before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                CAPTURE(name);
                CAPTURE(before[i]);
                CHECK(after[i] == catalogue.ExpectedWindowText(before[i]));
                translatedTexts += after[i] != before[i];
            }
            DestroyWindow(window);
        }
        for (const Resource& menu : program.menus) {
            std::wstring name = program.name + L" menu " + menu.name;
            if (!menuTexts.count(name))
                continue;
            HMENU loaded = LoadMenuIndirectW(menu.data);
            VrSetupMenuForce(loaded);
            std::vector<MenuItemText> before = menuTexts[name], after = MenuTexts(loaded);
            REQUIRE(after.size() == before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                CAPTURE(name);
                CAPTURE(before[i].text);
                CHECK(after[i].text == catalogue.ExpectedItemText(before[i]));
                translatedTexts += after[i].text != before[i].text;
            }
            DestroyMenu(loaded);
        }
    }
    MESSAGE("texts that came out translated: " << translatedTexts);
    CHECK(translatedTexts > 20);
    for (const Program& program : programs)
        FreeLibrary(program.module);
    DestroyWindow(hiddenParent);
}
