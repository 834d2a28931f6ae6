// A scripted host: loads vrRTLu.dll at run time, as a host that unloads it would, and carries
// out the commands of its command line one by one, writing one line per command, in UTF-8, to
// the file named by the first command ("out|<path>"). Fields of a command are separated by '|'.
// Exit code 0 when every command ran, 2 for a command it does not know, 3 for a call into a
// library that is not loaded.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "support/export_name.h"
#include "vrRTLu.h"

namespace {

struct Library {
    HMODULE module = nullptr;
    decltype(&_VrInit) init = nullptr;
    decltype(&VrGetStr) getStr = nullptr;
    decltype(&VrGetLangCount) langCount = nullptr;
    decltype(&VrGetLang) lang = nullptr;
    decltype(&VrGetCurrentLang) currentLang = nullptr;
    decltype(&VrGetLangName) langName = nullptr;
    decltype(&VrGetLangNameAbbr) langNameAbbr = nullptr;
    decltype(&VrIsLangAvailable) isLangAvailable = nullptr;
    decltype(&VrSetCurrentLang) setCurrentLang = nullptr;
    decltype(&VrOnLangSelCmdRange) onLangSelCmdRange = nullptr;
};

Library library;
std::FILE* output = nullptr;
std::vector<unsigned short> filter;

template <class Function>
void Resolve(Function& function, const std::string& name)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library.module, name.c_str())));
}

void LoadVr()
{
    library.module = LoadLibraryW(L"vrRTLu.dll");
    Resolve(library.init, vrtest::ExportName("__VrInit@28"));
    Resolve(library.getStr, vrtest::ExportName("_VrGetStr@4"));
    Resolve(library.langCount, vrtest::ExportName("_VrGetLangCount@0"));
    Resolve(library.lang, vrtest::ExportName("_VrGetLang@4"));
    Resolve(library.currentLang, vrtest::ExportName("_VrGetCurrentLang@0"));
    Resolve(library.langName, vrtest::ExportName("_VrGetLangName@8"));
    Resolve(library.langNameAbbr, vrtest::ExportName("_VrGetLangNameAbbr@8"));
    Resolve(library.isLangAvailable, vrtest::ExportName("_VrIsLangAvailable@4"));
    Resolve(library.setCurrentLang, vrtest::ExportName("_VrSetCurrentLang@8"));
    Resolve(library.onLangSelCmdRange, vrtest::ExportName("_VrOnLangSelCmdRange@4"));
}

void Print(const std::wstring& line)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, &bytes[0], size, nullptr, nullptr);
    if (output)
        std::fprintf(output, "%s\n", bytes.c_str());
}

std::wstring Hex(unsigned value)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%04X", value);
    return text;
}

std::vector<std::wstring> Fields(const std::wstring& command)
{
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (size_t bar; (bar = command.find(L'|', start)) != std::wstring::npos; start = bar + 1)
        fields.push_back(command.substr(start, bar - start));
    fields.push_back(command.substr(start));
    return fields;
}

unsigned HexField(const std::wstring& field) { return std::wcstoul(field.c_str(), nullptr, 16); }
int IntField(const std::wstring& field) { return std::wcstol(field.c_str(), nullptr, 10); }

// "-" for none, otherwise identifiers in hexadecimal separated by commas, a 0 appended.
const unsigned short* FilterField(const std::wstring& field)
{
    if (field == L"-")
        return nullptr;
    filter.clear();
    wchar_t* cursor = const_cast<wchar_t*>(field.c_str());
    while (*cursor) {
        wchar_t* end = nullptr;
        unsigned long language = std::wcstoul(cursor, &end, 16);
        if (end == cursor)
            break;
        filter.push_back(static_cast<unsigned short>(language));
        cursor = *end == L',' ? end + 1 : end;
    }
    filter.push_back(0);
    return filter.data();
}

// "-" for none, "#<number>" for a resource identifier, anything else a path.
const wchar_t* MessageFileField(const std::wstring& field)
{
    if (field == L"-")
        return nullptr;
    if (field[0] == L'#')
        return MAKEINTRESOURCEW(IntField(field.substr(1)));
    return field.c_str();
}

// The names of the temporary files that an extraction may have written, sorted.
std::wstring TempFiles()
{
    wchar_t directory[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, directory);
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(directory) + L"vr*.tmp").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
        names.push_back(found.cFileName);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    std::sort(names.begin(), names.end());
    std::wstring joined;
    for (const std::wstring& name : names)
        joined += (joined.empty() ? L"" : L",") + name;
    return joined;
}

// Maps HKEY_CURRENT_USER of this process onto a key of its own, so that a scenario sees only
// the registry its driver prepared.
std::wstring Isolate(const std::wstring& subkey)
{
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, subkey.c_str(), &key) != ERROR_SUCCESS)
        return L"no key";
    LONG result = RegOverridePredefKey(HKEY_CURRENT_USER, key);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? L"isolated" : L"not isolated";
}

std::wstring NameTwice(decltype(&VrGetLangName) name, int first, int second)
{
    const wchar_t* a = name(first, nullptr);
    const wchar_t* b = name(second, nullptr);
    return std::wstring(a == b ? L"same " : L"different ") + a;
}

std::wstring NameInBuffer(decltype(&VrGetLangName) name, int index)
{
    wchar_t buffer[200] = L"untouched";
    const wchar_t* result = name(index, buffer);
    if (result == buffer)
        return std::wstring(L"buffer ") + result;
    return std::wstring(L"other ") + result + L", buffer " + buffer;
}

// The host's own string loading: a call through the import slot, and a function without one.
__attribute__((noinline)) int LoadHostString(UINT id, wchar_t* buffer, int length)
{
    return LoadStringW(GetModuleHandleW(nullptr), id, buffer, length);
}
void* volatile hostSlot = reinterpret_cast<void*>(&LoadStringW);

// "-" for null, otherwise the pass phrase itself.
const wchar_t* PassPhraseField(const std::wstring& field) { return field == L"-" ? nullptr : field.c_str(); }

// A page of returns: code in which no call to LoadStringW can be found.
const void* CodeWithoutStringLoading()
{
    void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!page)
        return nullptr;
    std::memset(page, 0xC3, 4096);
    DWORD old;
    VirtualProtect(page, 4096, PAGE_EXECUTE_READ, &old);
    return page;
}

// A slot one byte past an aligned address that holds LoadStringW's address all the same.
void* MisalignedSlot()
{
    alignas(8) static unsigned char bytes[2 * sizeof(void*)];
    void* loader = reinterpret_cast<void*>(&LoadStringW);
    std::memcpy(bytes + 1, &loader, sizeof loader);
    return bytes + 1;
}

// "-": neither address; "scan": code that loads strings; "scannone": code that does not;
// "slot": a function pointer of the host's; "badslot": an address that cannot be read;
// "misslot": a slot that is not aligned.
std::pair<const void*, void*> RedirectField(const std::wstring& field)
{
    if (field == L"scan")
        return {reinterpret_cast<const void*>(&LoadHostString), nullptr};
    if (field == L"scannone")
        return {CodeWithoutStringLoading(), nullptr};
    if (field == L"slot")
        return {nullptr, const_cast<void**>(&hostSlot)};
    if (field == L"badslot")
        return {nullptr, reinterpret_cast<void*>(0x10)};
    if (field == L"misslot")
        return {nullptr, MisalignedSlot()};
    return {nullptr, nullptr};
}

// "init|<file>|<start>|<filter>|<options>" and optionally "|<pass phrase>|<redirection>".
std::wstring Init(const std::vector<std::wstring>& f)
{
    const wchar_t* phrase = f.size() == 7 ? PassPhraseField(f[5]) : nullptr;
    std::pair<const void*, void*> redirect = f.size() == 7 ? RedirectField(f[6]) : std::pair<const void*, void*>();
    return library.init(MessageFileField(f[1]), phrase, HexField(f[2]), FilterField(f[3]), HexField(f[4]),
                        redirect.first, redirect.second) ? L"1" : L"0";
}

std::wstring LibraryCommand(const std::vector<std::wstring>& f)
{
    const std::wstring& c = f[0];
    if (c == L"init" && (f.size() == 5 || f.size() == 7))
        return Init(f);
    if (c == L"count")
        return std::to_wstring(library.langCount());
    if (c == L"list") {
        std::wstring list;
        for (int i = 0; i < library.langCount(); ++i)
            list += (i ? L"," : L"") + Hex(library.lang(i));
        return list;
    }
    if (c == L"cur")
        return Hex(library.currentLang());
    if (c == L"lang" && f.size() == 2)
        return Hex(library.lang(IntField(f[1])));
    if (c == L"name" && f.size() == 2)
        return NameInBuffer(library.langName, IntField(f[1]));
    if (c == L"abbr" && f.size() == 2)
        return NameInBuffer(library.langNameAbbr, IntField(f[1]));
    if (c == L"namenull" && f.size() == 3)
        return NameTwice(library.langName, IntField(f[1]), IntField(f[2]));
    if (c == L"abbrnull" && f.size() == 3)
        return NameTwice(library.langNameAbbr, IntField(f[1]), IntField(f[2]));
    if (c == L"avail" && f.size() == 2)
        return std::to_wstring(library.isLangAvailable(HexField(f[1])));
    if (c == L"set" && f.size() == 3)
        return std::to_wstring(library.setCurrentLang(HexField(f[1]), IntField(f[2])));
    if (c == L"sel" && f.size() == 2)
        return std::to_wstring(library.onLangSelCmdRange(IntField(f[1])));
    if (c == L"str" && f.size() == 2)
        return library.getStr(f[1].c_str());
    if (c == L"unload") {
        BOOL freed = FreeLibrary(library.module);
        library = Library();
        return freed ? L"unloaded" : L"not unloaded";
    }
    return L"?";
}

// Commands that need no library; an empty result means the command is the library's.
std::wstring HostCommand(const std::vector<std::wstring>& f)
{
    const std::wstring& c = f[0];
    if (c == L"isolate" && f.size() == 2)
        return Isolate(f[1]);
    if (c == L"temps")
        return L"temps " + TempFiles();
    if (c == L"locale") {
        const wchar_t* locale = _wsetlocale(LC_ALL, nullptr);
        return locale ? locale : L"(none)";
    }
    if (c == L"userlang")
        return Hex(GetUserDefaultLCID() & 0xFFFF);
    if (c == L"copy" && f.size() == 3)
        return CopyFileW(f[1].c_str(), f[2].c_str(), FALSE) ? L"copied" : L"not copied";
    return L"";
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 2 || std::wcsncmp(arguments[1], L"out|", 4) != 0)
        return 2;
    output = _wfopen(arguments[1] + 4, L"w");
    LoadVr();
    for (int i = 2; i < count; ++i) {
        std::vector<std::wstring> fields = Fields(arguments[i]);
        std::wstring line = HostCommand(fields);
        if (line.empty() && !library.module)
            return 3;
        if (line.empty())
            line = LibraryCommand(fields);
        if (line == L"?")
            return 2;
        Print(line);
    }
    std::fclose(output);
    return 0;
}
