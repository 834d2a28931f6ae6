// Enciphered message files that this project's cipher did not make: openssl enciphered them
// with RC4 under the MD5 digest of the pass phrase (known_answer/make.sh), from a plain text
// written by hand whose keys come from zlib's CRC-32. A host loads each through the DLL, so the
// key derivation, the cipher, the text forms and the string keys are all held against an outside
// implementation. VrInit acts once per process: each file is a scenario of its own.
#include <doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/host_support.h"
#include "vrRTLu.h"

using namespace vrtest;

namespace {

const wchar_t PassPhrase[] = L"Known answer 2024";

struct Expected {
    const wchar_t* source;
    const wchar_t* translation;
};

struct LanguageCase {
    unsigned short language;
    int messages;
    std::vector<Expected> translations;
};

const LanguageCase Cases[] = {
    {0x0409, 4, {{L"abc", L"xyz"},
                 {L"Open file", L"Open the file\tnow"},
                 {L"Gr\u00F6\u00DFe", L"Size"},
                 {L"\u6587\u4EF6", L"File \"quoted\" \\ back"}}},
    {0x0407, 3, {{L"abc", L"\u00E4bc"},
                 {L"Open file", L"Datei \u00F6ffnen"},
                 {L"Gr\u00F6\u00DFe", L"Gr\u00F6\u00DFe"},
                 {L"\u6587\u4EF6", L"\u6587\u4EF6"}}},
};

} // namespace

// Parameter: the file's name in known_answer/, a colon, the index of the case.
TEST_CASE("child: a known-answer file in one language" * doctest::skip())
{
    const std::wstring parameter = ScenarioParameter();
    const std::wstring name = parameter.substr(0, parameter.find(L':'));
    const LanguageCase& c = Cases[std::stoi(parameter.substr(parameter.find(L':') + 1))];
    const std::wstring path = ExeDirectory() + L"known_answer\\" + name;
    REQUIRE(Exists(path));
    VrInit(path.c_str(), PassPhrase, c.language, nullptr, NoHook | NoStringRedirect | IgnoreStoredLanguage, nullptr,
           nullptr);
    ForgetStoredLanguage(path);
    CHECK(VrGetCurrentLang() == c.language);
    CHECK(VrGetLangCount() == 3);
    CHECK(VrGetMessageCount() == c.messages);
    int isUtf8 = -1;
    wchar_t report[141] = {};
    VrDebug(report, &isUtf8);
    CHECK(isUtf8 == (name == L"utf8.vr" ? 1 : 0));
    for (const Expected& e : c.translations) {
        CAPTURE(Utf8(e.source));
        CHECK(Utf8(VrGetStr(e.source)) == Utf8(e.translation));
    }
}

TEST_CASE("enciphered files made by openssl load through the DLL, UTF-8 and UTF-16LE")
{
    for (const wchar_t* file : {L"utf8.vr", L"utf16le.vr"})
        for (int index = 0; index < 2; ++index)
            CheckScenario("child: a known-answer file in one language", {file + std::wstring(L":") + std::to_wstring(index)});
}
