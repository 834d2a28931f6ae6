// Enciphered message files that this project's cipher did not make: openssl enciphered them
// with RC4 under the MD5 digest of the pass phrase (known_answer/make.sh), from a plain text
// written by hand whose keys come from zlib's CRC-32. A host loads each through the DLL, so the
// key derivation, the cipher, the text forms and the string keys are all held against an outside
// implementation. VrInit acts once per process: each file is a scenario of its own.
#include <doctest.h>
#include <windows.h>

#include <string>

#include "support/host_support.h"
#include "vrRTLu.h"

using namespace vrtest;

namespace {

const wchar_t PassPhrase[] = L"Known answer 2024";

struct Expected {
    const wchar_t* source;
    const wchar_t* translation;
};

// The file given as the scenario's parameter, under the pass phrase, in the given language.
void LoadKnownAnswer(unsigned short language)
{
    const std::wstring path = ExeDirectory() + L"known_answer\\" + ScenarioParameter();
    REQUIRE(Exists(path));
    VrInit(path.c_str(), PassPhrase, language, nullptr, NoHook | NoStringRedirect | IgnoreStoredLanguage, nullptr,
           nullptr);
    ForgetStoredLanguage(path);
    CHECK(VrGetCurrentLang() == language);
    CHECK(VrGetLangCount() == 3);
    int isUtf8 = -1;
    wchar_t report[141] = {};
    VrDebug(report, &isUtf8);
    CHECK(isUtf8 == (ScenarioParameter() == L"utf8.vr" ? 1 : 0));
}

void CheckTranslations(std::initializer_list<Expected> table)
{
    for (const Expected& e : table) {
        CAPTURE(Utf8(e.source));
        CHECK(Utf8(VrGetStr(e.source)) == Utf8(e.translation));
    }
}

} // namespace

TEST_CASE("child: the English records of a known-answer file" * doctest::skip())
{
    LoadKnownAnswer(0x0409);
    CHECK(VrGetMessageCount() == 4);
    CheckTranslations({{L"abc", L"xyz"},
                       {L"Open file", L"Open the file\tnow"},
                       {L"Gr\u00F6\u00DFe", L"Size"},
                       {L"\u6587\u4EF6", L"File \"quoted\" \\ back"}});
}

TEST_CASE("child: the German records of a known-answer file" * doctest::skip())
{
    LoadKnownAnswer(0x0407);
    CHECK(VrGetMessageCount() == 3);
    CheckTranslations({{L"abc", L"\u00E4bc"},
                       {L"Open file", L"Datei \u00F6ffnen"},
                       {L"Gr\u00F6\u00DFe", L"Gr\u00F6\u00DFe"},
                       {L"\u6587\u4EF6", L"\u6587\u4EF6"}});
}

TEST_CASE("enciphered files made by openssl load through the DLL, UTF-8 and UTF-16LE")
{
    for (const wchar_t* file : {L"utf8.vr", L"utf16le.vr"}) {
        CAPTURE(Utf8(file));
        CheckScenario("child: the English records of a known-answer file", {file});
        CheckScenario("child: the German records of a known-answer file", {file});
    }
}
