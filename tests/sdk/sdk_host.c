/* A host built only from the SDK: its header and one of its import libraries. It is linked two
 * ways, by MinGW through find_package(vrRTLu) and by an MSVC-style linker against vrRTLu.lib
 * with no C run-time at all, so it uses nothing but KERNEL32 and the library. Every import
 * must lead to the export of the decorated name the library documents, and a few calls must
 * answer as before VrInit. It prints each check and exits with the number of failures. */
#include "vrRTLu.h"

typedef void *Handle;
__declspec(dllimport) Handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(Handle file, const void *data, unsigned long size,
                                              unsigned long *written, void *overlapped);
__declspec(dllimport) Handle __stdcall GetModuleHandleW(const wchar_t *name);
__declspec(dllimport) void *__stdcall GetProcAddress(Handle module, const char *name);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);

static const unsigned long StdOutput = (unsigned long)-11;
static int failures;

static void Print(const char *text)
{
    unsigned long length = 0, written;
    while (text[length])
        ++length;
    WriteFile(GetStdHandle(StdOutput), text, length, &written, 0);
}

static void PrintHex(unsigned long value)
{
    char digits[11] = "0x00000000";
    int i;
    for (i = 9; i >= 2; --i, value >>= 4)
        digits[i] = "0123456789ABCDEF"[value & 15];
    Print(digits);
}

static void CheckNamed(const char *name, const char *what, unsigned long got,
                       unsigned long expected)
{
    Print(got == expected ? "ok     " : "FAILED ");
    Print(name);
    Print(what);
    Print(": got ");
    PrintHex(got);
    Print(", expected ");
    PrintHex(expected);
    Print("\r\n");
    failures += got != expected;
}

static void Check(const char *what, unsigned long got, unsigned long expected)
{
    CheckNamed("", what, got, expected);
}

/* The name the library exports a function under: decorated on x86 (_VrGetStr@4), as declared
 * on x86-64 (VrGetStr), where there is no stdcall decoration. name holds 32 characters. */
static const char *ExportName(const char *x86Name, char *name)
{
    int i = 0;
    if (sizeof(void *) == 4)
        return x86Name;
    for (++x86Name; *x86Name && *x86Name != '@' && i < 31; ++x86Name)
        name[i++] = *x86Name;
    name[i] = 0;
    return name;
}

/* Compares an import slot of this host with the export of the documented name, given in its
 * x86 form. */
static void CheckImport(Handle library, const char *x86Name, const void *imported)
{
    char buffer[32];
    const char *exportName = ExportName(x86Name, buffer);
    const void *exported = GetProcAddress(library, exportName);
    CheckNamed(exportName, " imported from the export of that name", exported && exported == imported,
               1);
}

/* One call per function rather than a table: without a C run-time, a local table of
 * addresses would need memcpy to be set up. */
static void CheckImports(void)
{
    Handle library = GetModuleHandleW(L"vrRTLu.dll");
    Check("vrRTLu.dll loaded", library != 0, 1);
    CheckImport(library, "_VrDebug@8", (const void *)&VrDebug);
    CheckImport(library, "_VrGetCurrentLang@0", (const void *)&VrGetCurrentLang);
    CheckImport(library, "_VrGetFirstMessage@0", (const void *)&VrGetFirstMessage);
    CheckImport(library, "_VrGetLang@4", (const void *)&VrGetLang);
    CheckImport(library, "_VrGetLangCount@0", (const void *)&VrGetLangCount);
    CheckImport(library, "_VrGetLangName@8", (const void *)&VrGetLangName);
    CheckImport(library, "_VrGetLangNameAbbr@8", (const void *)&VrGetLangNameAbbr);
    CheckImport(library, "_VrGetMessageCount@0", (const void *)&VrGetMessageCount);
    CheckImport(library, "_VrGetNextMessage@12", (const void *)&VrGetNextMessage);
    CheckImport(library, "_VrGetStr@4", (const void *)&VrGetStr);
    CheckImport(library, "_VrGetStringKey@4", (const void *)&VrGetStringKey);
    CheckImport(library, "_VrIsLangAvailable@4", (const void *)&VrIsLangAvailable);
    CheckImport(library, "_VrOnLangSelCmdRange@4", (const void *)&VrOnLangSelCmdRange);
    CheckImport(library, "_VrSetCurrentLang@8", (const void *)&VrSetCurrentLang);
    CheckImport(library, "_VrSetupDlg@4", (const void *)&VrSetupDlg);
    CheckImport(library, "_VrSetupMenu@4", (const void *)&VrSetupMenu);
    CheckImport(library, "_VrSetupMenuForce@4", (const void *)&VrSetupMenuForce);
    CheckImport(library, "_VrUpdateWndMenu@4", (const void *)&VrUpdateWndMenu);
    CheckImport(library, "__VrInit@28", (const void *)&_VrInit);
}

static unsigned long ReportLength(void)
{
    wchar_t report[141];
    unsigned long length = 0;
    Check("VrDebug result", (unsigned long)VrDebug(report, 0), 0x410);
    while (report[length])
        ++length;
    return length;
}

static unsigned int RunChecks(void)
{
    static const wchar_t text[] = L"abc";
    const unsigned long long key = VrGetStringKey(text);
    CheckImports();
    Check("VrGetStr(\"abc\") is its argument", VrGetStr(text) == text, 1);
    Check("VrGetStringKey(\"abc\"), length", (unsigned long)(key >> 32), 3);
    Check("VrGetStringKey(\"abc\"), CRC-32", (unsigned long)key, 0x352441C2);
    Check("VrGetLangCount", (unsigned long)VrGetLangCount(), 0);
    Check("VrGetCurrentLang", VrGetCurrentLang(), 0);
    Check("VrDebug report length", ReportLength(), 126);
    Print(failures ? "sdk host: FAILED\r\n" : "sdk host: all checks passed\r\n");
    return (unsigned int)failures;
}

#ifdef __MINGW32__
int main(void)
{
    return (int)RunChecks();
}
#else
/* The entry point of the host linked without a C run-time. */
void HostStart(void)
{
    ExitProcess(RunChecks());
}
#endif
