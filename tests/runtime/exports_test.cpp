// Every export called through the import library, before any VrInit.
#include <doctest.h>
#include <windows.h>

#include <cwchar>
#include <string>

#include "vrRTLu.h"

TEST_CASE("before VrInit every export answers as with an empty catalogue")
{
    const wchar_t* text = L"abc";
    CHECK(VrGetStr(text) == text);
    CHECK(VrGetStringKey(L"abc") == 0x00000003352441C2ull);
    CHECK(VrGetMessageCount() == 0);
    CHECK(VrGetFirstMessage() == 0);
    CHECK(VrGetCurrentLang() == 0);
    CHECK(VrGetLangCount() == 0);
    CHECK(VrGetLang(-1) == 0);
    CHECK(VrIsLangAvailable(0x0409) == 0);
    CHECK(VrSetCurrentLang(0x0409, 0) == 0);
    CHECK(VrOnLangSelCmdRange(0) == 0);

    wchar_t report[141];
    int utf8 = 7;
    CHECK(VrDebug(report, &utf8) == 0x410);
    CHECK(utf8 == 0);
    CHECK(std::wstring(report) ==
          L"VERBAR RUNTIME\r\nInternal version: 410\r\nRuntime type: UNICODE\r\nMsgFile type: ANSI\r\n"
          L"Message count: 0\r\nLang count: 0\r\nCur Lang: 0");
    CHECK(std::wcslen(report) == 126);
}
