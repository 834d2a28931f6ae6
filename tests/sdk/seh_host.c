/* An MSVC-ABI host (clang for the MSVC target, linked by lld-link against vrRTLu.lib) whose
 * lookup is unwound by a structured exception: VrGetStr is given a text that runs into a page
 * without access, faults inside the library, and __except takes over. The lookup never ends, so
 * the library must not wait for it: 100 switches follow, each with the right text. It uses
 * KERNEL32 and, for __except, msvcrt.dll's exception handler only; prints each check and exits
 * with the number of failures. */
#include "vrRTLu.h"

typedef void *Handle;
__declspec(dllimport) Handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(Handle file, const void *data, unsigned long size,
                                              unsigned long *written, void *overlapped);
__declspec(dllimport) Handle __stdcall CreateFileW(const wchar_t *name, unsigned long access, unsigned long share,
                                                   void *security, unsigned long creation, unsigned long flags,
                                                   Handle templateFile);
__declspec(dllimport) int __stdcall CloseHandle(Handle handle);
__declspec(dllimport) int __stdcall DeleteFileW(const wchar_t *name);
__declspec(dllimport) void *__stdcall VirtualAlloc(void *address, unsigned long size, unsigned long type,
                                                   unsigned long protect);
__declspec(dllimport) int __stdcall VirtualProtect(void *address, unsigned long size, unsigned long protect,
                                                   unsigned long *old);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);

static const unsigned long StdOutput = (unsigned long)-11;
static const wchar_t FileName[] = L"seh_host.vr";
/* "abc" in German and in French; 003352441C2 is the key of "abc". */
static const char FileText[] = "#define U0407_003352441C2 \"abc de\"\r\n"
                               "#define U040C_003352441C2 \"abc fr\"\r\n";
static int failures;

static void Print(const char *text)
{
    unsigned long length = 0, written;
    while (text[length])
        ++length;
    WriteFile(GetStdHandle(StdOutput), text, length, &written, 0);
}

static void PrintNumber(unsigned long value)
{
    char digits[12];
    int i = 11;
    digits[i] = 0;
    do
        digits[--i] = (char)('0' + value % 10);
    while ((value /= 10) && i > 0);
    Print(digits + i);
}

static void Check(const char *what, unsigned long got, unsigned long expected)
{
    Print(got == expected ? "ok     " : "FAILED ");
    Print(what);
    Print(": got ");
    PrintNumber(got);
    Print(", expected ");
    PrintNumber(expected);
    Print("\r\n");
    failures += got != expected;
}

static int SameText(const wchar_t *a, const wchar_t *b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

static int WriteMessageFile(void)
{
    unsigned long written = 0;
    Handle file = CreateFileW(FileName, 0x40000000 /* GENERIC_WRITE */, 0, 0, 2 /* CREATE_ALWAYS */, 0x80, 0);
    if (file == (Handle)-1)
        return 0;
    WriteFile(file, FileText, sizeof FileText - 1, &written, 0);
    CloseHandle(file);
    return written == sizeof FileText - 1;
}

/* A page of 'x' with no NUL, followed by a page that cannot be read. */
static const wchar_t *TextIntoNoAccess(void)
{
    unsigned long old, i;
    wchar_t *pages = (wchar_t *)VirtualAlloc(0, 8192, 0x3000 /* MEM_COMMIT | MEM_RESERVE */, 4 /* PAGE_READWRITE */);
    if (!pages)
        return 0;
    for (i = 0; i < 4096 / sizeof(wchar_t); ++i)
        pages[i] = L'x';
    VirtualProtect((char *)pages + 4096, 4096, 1 /* PAGE_NOACCESS */, &old);
    return pages;
}

static int FaultingLookup(const wchar_t *text)
{
    int caught = 0;
    __try {
        VrGetStr(text);
    } __except (1 /* EXCEPTION_EXECUTE_HANDLER */) {
        caught = 1;
    }
    return caught;
}

void __stdcall HostStart(void)
{
    const wchar_t *texts[2] = {L"abc de", L"abc fr"};
    const unsigned languages[2] = {0x0407, 0x040C};
    int round, switched = 0;
    const wchar_t *text = TextIntoNoAccess();
    Check("message file written", WriteMessageFile(), 1);
    Check("VrInit", VrInit(FileName, 0, 0x0407, 0, IgnoreStoredLanguage | NoHook | NoStringRedirect, 0, 0) != 0, 1);
    Check("the text before the page without access", text != 0, 1);
    Check("the faulting lookup unwound by __except", text && FaultingLookup(text), 1);
    for (round = 0; round < 100; ++round)
        switched += VrSetCurrentLang(languages[round % 2], 1) == 1 && SameText(VrGetStr(L"abc"), texts[round % 2]);
    Check("switches after the unwound lookup, each with its text", (unsigned long)switched, 100);
    DeleteFileW(FileName);
    ExitProcess((unsigned)failures);
}
