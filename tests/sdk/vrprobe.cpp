// vrprobe: loads vrRTLu.dll through its import library and prints what the library reports
// about itself before VrInit, for checking an SDK by hand or from a script:
//   VERBAR RUNTIME ... Cur Lang: 0   (VrDebug's report, one line per line)
//   Key of "abc": 0x00000003352441C2
#include <cstdio>

#include "vrRTLu.h"

int main()
{
    wchar_t report[141];
    int isUtf8 = 0;
    const int version = VrDebug(report, &isUtf8);
    // The report separates its lines with CR LF; stdout adds its own line ends.
    for (const wchar_t* c = report; *c; ++c)
        if (*c != L'\r')
            std::putchar(*c < 0x80 ? static_cast<char>(*c) : '?');
    std::printf("\nVrDebug result: 0x%X, UTF-8 message file: %d\n", version, isUtf8);
    const unsigned long long key = VrGetStringKey(L"abc");
    std::printf("Key of \"abc\": 0x%08X%08X\n", static_cast<unsigned>(key >> 32),
                static_cast<unsigned>(key));
    return 0;
}
