// VrInit in real host processes: where the message file comes from, the start language, the
// options, the filter, long paths and the default pass phrase. VrInit acts once per process, so
// every scenario runs in a child process of its own.
#include <doctest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/host_support.h"
#include "vrRTLu.h"

using namespace vrtest;

namespace {

const unsigned short German = 0x0407, French = 0x040C, Spanish = 0x0C0A;
const wchar_t OpenFileSource[] = L"Open file";

std::vector<vr::MessageRecord> Records(std::initializer_list<unsigned short> languages)
{
    std::vector<vr::MessageRecord> records;
    for (unsigned short language : languages) {
        const char16_t* text = language == German ? u"Datei \u00F6ffnen"
                               : language == French ? u"Ouvrir un fichier" : u"Abrir archivo";
        records.push_back({language, u"Open file", text});
    }
    return records;
}

std::wstring Translated() { return VrGetStr(OpenFileSource); }

// The language VrInit takes when nothing else decides: the user's default, else the first listed.
unsigned short DefaultChoice()
{
    unsigned short user = static_cast<unsigned short>(GetUserDefaultLCID() & 0xFFFF);
    return VrIsLangAvailable(user) ? user : VrGetLang(0);
}

const std::wstring DefaultFileName = L"init_test.vr";

std::vector<std::wstring> ExtractedCopies(const std::string& content)
{
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((TempDirectory() + L"vr*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        std::wstring path = TempDirectory() + entry.cFileName;
        if (ReadBytes(path) == content)
            found.push_back(path);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

std::string EmbeddedBytes()
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(1), L"VERBARIUM");
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
    return std::string(bytes, SizeofResource(nullptr, resource));
}

std::wstring MakeDirectory(const std::wstring& name)
{
    std::wstring path = TempDirectory() + Unique(name);
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

} // namespace

// The resource is read where it lies, at the start and at every switch: no copy is written.
TEST_CASE("child: an embedded message file is read where it lies" * doctest::skip())
{
    CHECK(VrInit(MAKEINTRESOURCEW(1), nullptr, German, nullptr, IgnoreStoredLanguage, nullptr, nullptr) != 0);
    CHECK(Translated() == L"Datei \u00F6ffnen");
    CHECK(VrGetLangCount() == 2);
    CHECK(VrSetCurrentLang(French, 1) == 1);  // French is read from the resource now
    CHECK(Translated() == L"Ouvrir un fichier");
    CHECK(VrSetCurrentLang(German, 1) == 1);
    CHECK(Translated() == L"Datei \u00F6ffnen");
    DWORD stored = 0;
    CHECK(StoredLanguage(L"init_test.res", stored));
    CHECK(stored == German);
    ForgetStoredLanguage(L"init_test.res");
    CHECK(ExtractedCopies(EmbeddedBytes()).empty());
}

// Parameter: the messageFile argument: "null", "missing resource" (identifier 7) or "empty".
// The child runs in a directory without init_test.vr; the parent put one beside the program.
TEST_CASE("child: the default message file beside the executable" * doctest::skip())
{
    const std::wstring which = ScenarioParameter();
    const wchar_t* messageFile = which == L"null" ? nullptr : which == L"empty" ? L"" : MAKEINTRESOURCEW(7);
    VrInit(messageFile, nullptr, 0, nullptr, IgnoreStoredLanguage, nullptr, nullptr);
    CAPTURE(Utf8(which));
    if (which == L"empty") {  // only null asks for the default
        CHECK(VrGetLangCount() == 0);
        CHECK(Translated() == OpenFileSource);
        return;
    }
    CHECK(VrGetCurrentLang() == French);
    CHECK(Translated() == L"Ouvrir un fichier");
    DWORD stored = 0;
    CHECK(StoredLanguage(ExeDirectory() + DefaultFileName, stored));  // filed under the full path
    CHECK(stored == French);
    ForgetStoredLanguage(ExeDirectory() + DefaultFileName);
}

TEST_CASE("child: the default message file in the current directory comes first" * doctest::skip())
{
    VrInit(nullptr, nullptr, 0, nullptr, IgnoreStoredLanguage, nullptr, nullptr);
    CHECK(VrGetCurrentLang() == German);
    CHECK(Translated() == L"Datei \u00F6ffnen");
    DWORD stored = 0;
    CHECK(StoredLanguage(DefaultFileName, stored));  // filed under the relative name
    CHECK(stored == German);
    ForgetStoredLanguage(DefaultFileName);
}

// Parameter: "stored" (Spanish stored, nothing else decides), "ignored" (IgnoreStoredLanguage),
// "start" (startLanguage German wins), "none" (0xFFFF stored counts as nothing).
TEST_CASE("child: the start language" * doctest::skip())
{
    const std::wstring which = ScenarioParameter();
    ScratchFile file(TempDirectory() + Unique(L"start.vr"), MessageFileBytes(Records({German, French, Spanish})));
    REQUIRE(StoreLanguage(file.path, which == L"none" ? 0xFFFF : Spanish));
    const unsigned options = which == L"ignored" ? IgnoreStoredLanguage : 0;
    VrInit(file.path.c_str(), nullptr, which == L"start" ? German : 0, nullptr, options, nullptr, nullptr);
    CAPTURE(Utf8(which));
    const unsigned short expected = which == L"stored" ? Spanish : which == L"start" ? German : DefaultChoice();
    CHECK(VrGetCurrentLang() == expected);
    DWORD stored = 0;
    CHECK(StoredLanguage(file.path, stored));  // the selection is stored in its turn
    CHECK(stored == expected);
}

TEST_CASE("child: a second VrInit changes nothing and returns 1" * doctest::skip())
{
    ScratchFile first(TempDirectory() + Unique(L"first.vr"), MessageFileBytes(Records({German, French})));
    ScratchFile second(TempDirectory() + Unique(L"second.vr"), MessageFileBytes(Records({Spanish})));
    const unsigned short filter[] = {German, French, 0};
    CHECK(VrInit(first.path.c_str(), nullptr, German, filter, IgnoreStoredLanguage | NoHook, nullptr, nullptr) != 0);
    CHECK(VrInit(second.path.c_str(), L"other", Spanish, nullptr, 0, nullptr, nullptr) == 1);
    CHECK(VrGetCurrentLang() == German);
    CHECK(VrGetLangCount() == 2);
    CHECK(Translated() == L"Datei \u00F6ffnen");
    CHECK(VrSetCurrentLang(French, 1) == 1);  // reloads the first call's file
    CHECK(Translated() == L"Ouvrir un fichier");
    DWORD stored = 0;
    CHECK_FALSE(StoredLanguage(second.path, stored));
}

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Parameter: the options word in decimal. The result is a hook handle when a hook is installed,
// which UnhookWindowsHookEx accepts; with both NoHook bits it is another non-zero value.
TEST_CASE("child: the NoHook bits" * doctest::skip())
{
    const unsigned options = std::stoul(Utf8(ScenarioParameter())) | IgnoreStoredLanguage;
    ScratchFile file(TempDirectory() + Unique(L"hook.vr"), MessageFileBytes(Records({German})));
    const int result = VrInit(file.path.c_str(), nullptr, German, nullptr, options, nullptr, nullptr);
    const bool hooked = (options & NoHook) != NoHook;
    CAPTURE(options);
    CHECK(result != 0);
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(200), nullptr, QuietDialog, 0);
    REQUIRE(dialog);
    wchar_t label[64] = {};
    GetDlgItemTextW(dialog, 201, label, 64);
    CHECK(std::wstring(label) == (hooked ? L"Datei \u00F6ffnen" : OpenFileSource));
    DestroyWindow(dialog);
    CHECK((UnhookWindowsHookEx(reinterpret_cast<HHOOK>(static_cast<intptr_t>(result))) != 0) == hooked);
}

// Parameter: "null", "short" (Spanish, German, 0) or "long" (120 non-zero entries, German the
// 100th and French the 101st, which is not copied).
TEST_CASE("child: the language filter is copied" * doctest::skip())
{
    const std::wstring which = ScenarioParameter();
    ScratchFile file(TempDirectory() + Unique(L"filter.vr"), MessageFileBytes(Records({German, French, Spanish})));
    std::vector<unsigned short> filter;
    if (which == L"short")
        filter = {Spanish, German, 0};
    for (int i = 0; which == L"long" && i < 120; ++i)
        filter.push_back(i == 99 ? German : i == 100 ? French : static_cast<unsigned short>(0x0401 + 0x400 * (i % 8) + (i / 8) % 3));
    VrInit(file.path.c_str(), nullptr, 0, filter.empty() ? nullptr : filter.data(), IgnoreStoredLanguage, nullptr, nullptr);
    CAPTURE(Utf8(which));
    std::vector<unsigned short> listed;
    for (int i = 0; i < VrGetLangCount(); ++i)
        listed.push_back(VrGetLang(i));
    const std::vector<unsigned short> expected =
        which == L"short" ? std::vector<unsigned short>{Spanish, German}
        : which == L"long" ? std::vector<unsigned short>{German}
                           : std::vector<unsigned short>{French, German, Spanish};  // by English name
    CHECK(listed == expected);
}

// A path is opened whole or not at all. Parameter: "cut" (the first 259 characters name a real
// file, the 41 behind them do not: nothing is translated) or "long" (a path of over 600
// characters in the \\?\ form, through directories of its own, is read).
TEST_CASE("child: a message-file path is opened whole or not at all" * doctest::skip())
{
    const std::wstring directory = TempDirectory();
    const bool cut = ScenarioParameter() == L"cut";
    std::wstring path = directory + Unique(L"long_");
    if (cut) {
        path += std::wstring(259 - path.size() - 3, L'a') + L".vr";
    } else {
        path = L"\\\\?\\" + path;
        for (int depth = 0; depth < 3; ++depth) {
            path += std::wstring(200, wchar_t(L'a' + depth));
            REQUIRE(CreateDirectoryW(path.c_str(), nullptr));
            path += L"\\";
        }
        path += L"file.vr";
    }
    ScratchFile file(path, MessageFileBytes(Records({German})));
    REQUIRE(file.written);
    const std::wstring given = cut ? file.path + std::wstring(41, L'x') : file.path;
    VrInit(given.c_str(), nullptr, German, nullptr, IgnoreStoredLanguage, nullptr, nullptr);
    CHECK(Translated() == (cut ? OpenFileSource : L"Datei \u00F6ffnen"));
    CHECK(VrGetLangCount() == (cut ? 0 : 1));
    if (cut)
        return;
    DWORD stored = 0;
    CHECK(StoredLanguage(file.path, stored));
    for (int depth = 0; depth < 3; ++depth) {
        _wunlink(path.c_str());
        path = path.substr(0, path.rfind(L'\\'));
        RemoveDirectoryW(path.c_str());
    }
}

// Parameter: the pass phrase the file is enciphered with, a colon, the one given to VrInit
// ("null" for none), a colon, whether it loads.
TEST_CASE("child: enciphered message files and the default pass phrase" * doctest::skip())
{
    const std::wstring parameter = ScenarioParameter();
    const size_t first = parameter.find(L':'), second = parameter.rfind(L':');
    const std::wstring enciphering = parameter.substr(0, first);
    const std::wstring given = parameter.substr(first + 1, second - first - 1);
    const bool loads = parameter.substr(second + 1) == L"1";
    ScratchFile file(TempDirectory() + Unique(L"enciphered.vr"), EncipheredMessageFile(Records({German, French}), AsText(enciphering)));
    VrInit(file.path.c_str(), given == L"null" ? nullptr : given.c_str(), German, nullptr, IgnoreStoredLanguage, nullptr, nullptr);
    CAPTURE(Utf8(parameter));
    CHECK(VrGetLangCount() == (loads ? 2 : 0));
    CHECK(Translated() == (loads ? L"Datei \u00F6ffnen" : OpenFileSource));
}

TEST_CASE("an embedded message file is read from the resource, at the start and at every switch")
{
    CheckScenario("child: an embedded message file is read where it lies");
}

TEST_CASE("the default message file: current directory first, then beside the executable")
{
    const std::wstring beside = ExeDirectory() + DefaultFileName;
    const std::wstring elsewhere = MakeDirectory(L"cwd");
    const std::wstring empty = MakeDirectory(L"empty");
    REQUIRE(WriteBytes(beside, MessageFileBytes(Records({French}))));
    REQUIRE(WriteBytes(elsewhere + L"\\" + DefaultFileName, MessageFileBytes(Records({German}))));
    CheckScenario("child: the default message file in the current directory comes first", {L"", elsewhere});
    for (const wchar_t* which : {L"null", L"missing resource", L"empty"})
        CheckScenario("child: the default message file beside the executable", {which, empty});
    CHECK(Exists(beside));  // nothing but an extracted copy is deleted at unload
    _wunlink(beside.c_str());
    _wunlink((elsewhere + L"\\" + DefaultFileName).c_str());
    RemoveDirectoryW(elsewhere.c_str());
    RemoveDirectoryW(empty.c_str());
}

TEST_CASE("VrInit scenarios, one host process each")
{
    for (const wchar_t* which : {L"stored", L"ignored", L"start", L"none"})
        CheckScenario("child: the start language", {which});
    CheckScenario("child: a second VrInit changes nothing and returns 1");
    for (const wchar_t* options : {L"0", L"1", L"4", L"5"})
        CheckScenario("child: the NoHook bits", {options});
    for (const wchar_t* which : {L"null", L"short", L"long"})
        CheckScenario("child: the language filter is copied", {which});
    for (const wchar_t* which : {L"cut", L"long"})
        CheckScenario("child: a message-file path is opened whole or not at all", {which});
    for (const wchar_t* cipher : {L"OpenQuill:null:1", L"Other:null:0", L"Other:Other:1", L"OpenQuill:Other:0"})
        CheckScenario("child: enciphered message files and the default pass phrase", {cipher});
}
