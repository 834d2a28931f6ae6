// String-resource redirection seen from a host: the slot through which its code calls
// LoadStringW is found in that code, or named, and loaded strings arrive translated. Each
// scenario runs in a process of its own, since VrInit acts once per process.
#include <doctest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

#include "support/host_support.h"
#include "vrRTLu.h"

using namespace vrtest;

// The import slots of this program, by their linker names: stdcall-decorated with the leading
// underscore of C names on x86, undecorated on x86-64.
#ifdef _WIN64
extern void* LoadStringImportSlot __asm__("__imp_LoadStringW");
extern void* GetModuleHandleImportSlot __asm__("__imp_GetModuleHandleW");
#else
extern void* LoadStringImportSlot __asm__("__imp__LoadStringW@16");
extern void* GetModuleHandleImportSlot __asm__("__imp__GetModuleHandleW@4");
#endif

namespace {

using Loader = int(WINAPI*)(HINSTANCE, UINT, LPWSTR, int);

enum StringId : UINT {
    OpenFileId = 101, OpenFileMarked = 102, Copyright = 103, SmallCopyright = 104, Save = 105,
    Cancel = 106, Help = 107, OpenFileAndMore = 108, MarkerOnly = 109, Missing = 999
};

const unsigned short German = 0x0407, French = 0x040C;

// The host's own code: GetModuleHandleW and LoadStringW both called through their import slots
// (FF 15), GetModuleHandleW's first, so that the scan passes over a slot of another function.
__attribute__((noinline)) int LoadHostString(UINT id, wchar_t* buffer, int length)
{
    return LoadStringW(GetModuleHandleW(nullptr), id, buffer, length);
}

// LoadStringW's address as this program imports it, read from its import slot before any VrInit:
// afterwards the slot, and so &LoadStringW, may hold the translating loader. Volatile, since the
// compiler takes import slots for constants and would read the slot again at every use.
void* volatile loadStringAddress = LoadStringImportSlot;
void* ImportedLoadStringW() { return loadStringAddress; }

int countedLoads = 0;
int WINAPI CountingLoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int length)
{
    ++countedLoads;
    return LoadStringW(instance, id, buffer, length);
}

std::wstring LoadThrough(void* slot, UINT id, int length = 100)
{
    wchar_t buffer[100] = {};
    Loader loader = *static_cast<Loader*>(slot);
    int got = loader(GetModuleHandleW(nullptr), id, buffer, length);
    return std::wstring(buffer, got > 0 ? got : 0);
}

std::wstring LoadFromHost(UINT id, int length = 100)
{
    wchar_t buffer[100] = {};
    int got = LoadHostString(id, buffer, length);
    return std::wstring(buffer, got > 0 ? got : 0);
}

const std::vector<vr::MessageRecord>& Records()
{
    static const std::vector<vr::MessageRecord> records = {
        {German, u"Open file", u"Datei \u00F6ffnen"},
        {French, u"Open file", u"Ouvrir un fichier"},
        {German, u"Copyright (C) 2024 Example", u"Urheberrecht"},
        {German, u"(c) Example", u"Beispiel"},
        {German, u"Save", u"Speichern unter neuem Namen"},
        {German, u"Cancel", u""},
        // The German text as a source of its own: a text translated twice would come out as this.
        {German, u"Datei \u00F6ffnen", u"zweimal \u00FCbersetzt"},
    };
    return records;
}

// Starts the library with German current and the given redirection arguments; the message
// file and its stored language go when the child ends.
int Start(const void* codeAddress, void* slotAddress, unsigned options = IgnoreStoredLanguage)
{
    static ScratchFile file(TempDirectory() + Unique(L"redirect.vr"), MessageFileBytes(Records()));
    return VrInit(file.path.c_str(), nullptr, German, nullptr, options, codeAddress, slotAddress);
}

// Committed pages filled with NOPs, which form no pattern; freed when the scenario ends.
struct Pages {
    uint8_t* base;
    explicit Pages(size_t count, DWORD protection = PAGE_EXECUTE_READWRITE)
        : base(static_cast<uint8_t*>(VirtualAlloc(nullptr, count * 4096, MEM_COMMIT | MEM_RESERVE, protection)))
    {
        if (base && protection != PAGE_NOACCESS && protection != PAGE_READONLY)
            std::memset(base, 0x90, count * 4096);
    }
    ~Pages() { VirtualFree(base, 0, MEM_RELEASE); }
};

void Put(uint8_t* at, std::initializer_list<uint8_t> bytes) { std::memcpy(at, bytes.begin(), bytes.size()); }

constexpr bool RipRelative = sizeof(void*) == 8;

void PutWord(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

// A slot holds an address, pointer-sized.
void PutSlot(void* slot, const void* value) { std::memcpy(slot, &value, sizeof value); }

void* SlotValue(const void* slot)
{
    void* value;
    std::memcpy(&value, slot, sizeof value);
    return value;
}

// The 32-bit operand that names the slot: its absolute address on x86, its displacement from
// the end of the instruction (which the operand ends) on x86-64. False when the slot lies
// beyond a displacement's reach.
bool PutOperand(uint8_t* operand, const void* slot)
{
    const uintptr_t target = reinterpret_cast<uintptr_t>(slot);
    if (!RipRelative) {
        PutWord(operand, static_cast<uint32_t>(target));
        return true;
    }
    const intptr_t displacement = static_cast<intptr_t>(target - reinterpret_cast<uintptr_t>(operand + 4));
    PutWord(operand, static_cast<uint32_t>(displacement));
    return displacement == static_cast<int32_t>(displacement);
}

// A load of the slot's content into ESI (RSI on x86-64); returns its length.
size_t PutLoadIntoEsi(uint8_t* at, const void* slot)
{
    if (RipRelative)
        Put(at, {0x48, 0x8B, 0x35});
    else
        Put(at, {0x8B, 0x35});
    const size_t opcode = RipRelative ? 3 : 2;
    PutOperand(at + opcode, slot);
    return opcode + 4;
}

DWORD Protection(const void* address)
{
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(address, &region, sizeof region);
    return region.Protect;
}

uint8_t Hex(const std::wstring& text, size_t at) { return static_cast<uint8_t>(std::wcstoul(text.substr(at, 2).c_str(), nullptr, 16)); }

} // namespace

TEST_CASE("child: the code scan redirects the import slot the host's code calls through" * doctest::skip())
{
    void* original = LoadStringImportSlot;
    void* otherSlot = GetModuleHandleImportSlot;
    REQUIRE(original == ImportedLoadStringW());
    CHECK(Start(reinterpret_cast<const void*>(&LoadHostString), nullptr) != 0);
    CHECK(LoadStringImportSlot != original);
    CHECK(GetModuleHandleImportSlot == otherSlot);
    CHECK(LoadFromHost(OpenFileId) == L"Datei \u00F6ffnen");
    CHECK(VrSetCurrentLang(French, 1) == 1);
    CHECK(LoadFromHost(OpenFileId) == L"Ouvrir un fichier");
}

TEST_CASE("child: the code scan follows one import jump at the start" * doctest::skip())
{
    Pages pages(3);
    uint8_t* stub = pages.base;
    uint8_t* pointer = pages.base + 0x100;
    uint8_t* code = pages.base + 0x200;
    uint8_t* slot = pages.base + 0x2000;
    uint8_t* stubSlot = pages.base + 0x2008;
    Put(stub, {0xFF, 0x25}), PutOperand(stub + 2, pointer);
    Put(stub + 6, {0xFF, 0x15}), PutOperand(stub + 8, stubSlot);  // behind the jump: never scanned
    PutSlot(pointer, code);
    Put(code, {0xFF, 0x15}), PutOperand(code + 2, slot);
    PutSlot(slot, ImportedLoadStringW());
    PutSlot(stubSlot, ImportedLoadStringW());

    Start(stub, nullptr);
    CHECK(SlotValue(slot) != ImportedLoadStringW());
    CHECK(SlotValue(stubSlot) == ImportedLoadStringW());
    CHECK(LoadThrough(slot, OpenFileId) == L"Datei \u00F6ffnen");
}

// Parameter: the opcode bytes in hexadecimal, @, the offset in the code, :, 1 when the slot
// they name must be redirected. E8 is a relative call to a jump stub (FF 25) through the slot.
TEST_CASE("child: the code scan recognises exactly its patterns within its window" * doctest::skip())
{
    const std::wstring parameter = ScenarioParameter();
    const size_t at = parameter.find(L'@'), colon = parameter.find(L':');
    const std::wstring opcode = parameter.substr(0, at);
    const size_t offset = std::wcstoul(parameter.substr(at + 1, colon - at - 1).c_str(), nullptr, 10);
    const bool expected = parameter.substr(colon + 1) == L"1";
    Pages pages(3);
    uint8_t* code = pages.base;
    uint8_t* stub = pages.base + 0xE00;
    uint8_t* slot = pages.base + 0x2010;
    PutSlot(slot, ImportedLoadStringW());
    Put(stub, {0xFF, 0x25}), PutOperand(stub + 2, slot);
    uint8_t* operand = code + offset + opcode.size() / 2;
    for (size_t i = 0; i < opcode.size(); i += 2)
        code[offset + i / 2] = Hex(opcode, i);
    if (opcode == L"E8")
        PutWord(operand, static_cast<uint32_t>(stub - (operand + 4)));
    else
        PutOperand(operand, slot);

    Start(code, nullptr);
    CAPTURE(parameter);
    CHECK((SlotValue(slot) != ImportedLoadStringW()) == expected);
    CHECK(LoadThrough(slot, OpenFileId) == (expected ? L"Datei \u00F6ffnen" : L"Open file"));
}

// Page 0 holds the code, page 1 is read-write, page 2 inaccessible, page 3 a guard page. The
// candidates in order: a low address, an inaccessible one, a guard page, a slot whose last bytes
// lie in the inaccessible page, a slot straddling the code page and page 1, which holds
// LoadStringW but is not aligned, and an aligned slot in page 1, which is the one.
TEST_CASE("child: the code scan passes over candidates it cannot read or write" * doctest::skip())
{
    uint8_t* base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 4 * 4096, MEM_RESERVE, PAGE_NOACCESS));
    REQUIRE(base);
    VirtualAlloc(base, 4096, MEM_COMMIT, PAGE_EXECUTE_READWRITE);
    VirtualAlloc(base + 4096, 4096, MEM_COMMIT, PAGE_READWRITE);
    VirtualAlloc(base + 2 * 4096, 4096, MEM_COMMIT, PAGE_NOACCESS);
    VirtualAlloc(base + 3 * 4096, 4096, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD);
    std::memset(base, 0x90, 4096);
    uint8_t* straddling = base + 4096 - 2;
    uint8_t* cutShort = base + 2 * 4096 - 2;
    uint8_t* aligned = base + 4096 + 64;
    const void* candidates[] = {reinterpret_cast<void*>(0x10), base + 2 * 4096 + 16, base + 3 * 4096 + 16,
                                cutShort, straddling, aligned};
    // A displacement reaches 2 GB either way: code above that names the lowest address it can.
    if (!PutOperand(base + 2, candidates[0]))
        PutWord(base + 2, 0x80000000u);
    Put(base, {0xFF, 0x15});
    for (size_t i = 1; i < 6; ++i)
        Put(base + 6 * i, {0xFF, 0x15}), PutOperand(base + 6 * i + 2, candidates[i]);
    PutSlot(straddling, ImportedLoadStringW());
    PutSlot(aligned, ImportedLoadStringW());
    Put(cutShort, {0x00, 0x00});

    Start(base, nullptr);
    CHECK(SlotValue(straddling) == ImportedLoadStringW());
    CHECK(SlotValue(aligned) != ImportedLoadStringW());
    CHECK(LoadThrough(aligned, OpenFileId) == L"Datei \u00F6ffnen");
    CHECK(Protection(base) == PAGE_EXECUTE_READWRITE);
    CHECK(Protection(base + 4096) == PAGE_READWRITE);
    CHECK(Protection(base + 3 * 4096) == (PAGE_READWRITE | PAGE_GUARD));
    VirtualFree(base, 0, MEM_RELEASE);
}

// Code in the last bytes of a committed page, the next page only reserved: the window ends
// where readable memory ends, and a pattern whose operand would run past it is not read.
TEST_CASE("child: the code scan stops where readable memory ends" * doctest::skip())
{
    uint8_t* base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * 4096, MEM_RESERVE, PAGE_NOACCESS));
    REQUIRE(base);
    VirtualAlloc(base, 4096, MEM_COMMIT, PAGE_EXECUTE_READWRITE);
    std::memset(base, 0x90, 4096);
    uint8_t* slot = base + 16;
    uint8_t* code = base + 4096 - 9;
    PutSlot(slot, ImportedLoadStringW());
    Put(code, {0xFF, 0x15}), PutOperand(code + 2, slot);
    Put(code + 6, {0x90, 0xFF, 0x15});  // its operand would lie in the reserved page

    Start(code, nullptr);
    CHECK(SlotValue(slot) != ImportedLoadStringW());
    VirtualFree(base, 0, MEM_RELEASE);
}

TEST_CASE("child: a slot named by the host is redirected" * doctest::skip())
{
    Start(nullptr, &LoadStringImportSlot);
    CHECK(LoadStringImportSlot != ImportedLoadStringW());
    CHECK(LoadFromHost(OpenFileId) == L"Datei \u00F6ffnen");
    CHECK(LoadFromHost(Help) == L"Help");
}

// Each slot calls what it held: the scanned slot LoadStringW, the named one the counting loader,
// whose read-only page gets its protection back.
TEST_CASE("child: a code address and a slot address together" * doctest::skip())
{
    Pages code(1);
    Pages named(1, PAGE_READWRITE);
    uint8_t* slot = code.base + 0x800;
    PutSlot(slot, ImportedLoadStringW());
    PutLoadIntoEsi(code.base, slot);
    PutSlot(named.base, reinterpret_cast<void*>(&CountingLoadString));
    DWORD old;
    VirtualProtect(named.base, 4096, PAGE_READONLY, &old);

    Start(code.base, named.base);
    CHECK(SlotValue(slot) != ImportedLoadStringW());
    CHECK(SlotValue(named.base) != reinterpret_cast<void*>(&CountingLoadString));
    CHECK(SlotValue(named.base) != SlotValue(slot));
    CHECK(Protection(named.base) == PAGE_READONLY);
    CHECK(LoadThrough(slot, OpenFileId) == L"Datei \u00F6ffnen");
    CHECK(countedLoads == 0);
    CHECK(LoadThrough(named.base, Save, 100) == L"Speichern unter neuem Namen");
    CHECK(countedLoads == 1);
}

// A host's loader that calls LoadStringW through this program's import slot, held by a slot of
// the host's own; it counts how deep it is entered and gives up at 50, where a loader calling
// itself would end.
int wrapperCalls = 0, wrapperDepth = 0, deepestWrapper = 0;
int WINAPI WrappingLoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int length)
{
    ++wrapperCalls;
    if (wrapperDepth == 50)
        return 0;
    ++wrapperDepth;
    deepestWrapper = wrapperDepth > deepestWrapper ? wrapperDepth : deepestWrapper;
    const int got = LoadStringW(instance, id, buffer, length);
    --wrapperDepth;
    return got;
}
void* volatile wrapperSlot = reinterpret_cast<void*>(&WrappingLoadString);

// The import slot found by the scan calls LoadStringW, not the wrapper; a load through the
// wrapper's slot reaches the import slot inside and is translated once, there.
TEST_CASE("child: the import slot and a host's loader that calls through it" * doctest::skip())
{
    Start(reinterpret_cast<const void*>(&LoadHostString), const_cast<void**>(&wrapperSlot));
    CHECK(LoadStringImportSlot != ImportedLoadStringW());
    CHECK(wrapperSlot != reinterpret_cast<void*>(&WrappingLoadString));
    CHECK(LoadFromHost(OpenFileId) == L"Datei \u00F6ffnen");
    CHECK(wrapperCalls == 0);
    CHECK(LoadThrough(const_cast<void**>(&wrapperSlot), OpenFileId) == L"Datei \u00F6ffnen");
    CHECK(wrapperCalls == 1);
    CHECK(deepestWrapper == 1);
    CHECK(LoadThrough(const_cast<void**>(&wrapperSlot), Help) == L"Help");
    CHECK(VrSetCurrentLang(French, 1) == 1);
    CHECK(LoadThrough(const_cast<void**>(&wrapperSlot), OpenFileId) == L"Ouvrir un fichier");
    CHECK(LoadFromHost(OpenFileId) == L"Ouvrir un fichier");
    CHECK(deepestWrapper == 1);
}

// Slots one byte off an aligned address, named or found by the scan, are never written.
TEST_CASE("child: a slot that is not aligned is left alone" * doctest::skip())
{
    Pages code(1);
    uint8_t* scanned = code.base + 0x801;
    uint8_t* named = code.base + 0x901;
    PutSlot(scanned, ImportedLoadStringW());
    PutSlot(named, reinterpret_cast<void*>(&CountingLoadString));
    Put(code.base, {0xFF, 0x15}), PutOperand(code.base + 2, scanned);

    Start(code.base, named);
    CHECK(SlotValue(scanned) == ImportedLoadStringW());
    CHECK(SlotValue(named) == reinterpret_cast<void*>(&CountingLoadString));
    CHECK(LoadThrough(named, OpenFileId) == L"Open file");
}

// The scan redirects the import slot, which the host names as well: the slot is left as the
// scan made it, and loading still ends in LoadStringW instead of calling itself.
TEST_CASE("child: a slot that holds the translating loader already is left alone" * doctest::skip())
{
    Start(reinterpret_cast<const void*>(&LoadHostString), &LoadStringImportSlot);
    CHECK(LoadStringImportSlot != ImportedLoadStringW());
    CHECK(LoadFromHost(OpenFileId) == L"Datei \u00F6ffnen");
}

// A read-only view of a file mapping cannot be made writable: its slot stays as it is, and the
// loader the code scan displaced stays the one called.
TEST_CASE("child: a slot that cannot be made writable is not written" * doctest::skip())
{
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
    uint8_t* writable = static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 4096));
    PutSlot(writable, reinterpret_cast<void*>(&CountingLoadString));
    HANDLE readOnly = nullptr;
    DuplicateHandle(GetCurrentProcess(), mapping, GetCurrentProcess(), &readOnly, FILE_MAP_READ, FALSE, 0);
    uint8_t* view = static_cast<uint8_t*>(MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 4096));
    REQUIRE(view);
    DWORD old;
    INFO("VirtualProtect of the read-only view: " << VirtualProtect(view, 4, PAGE_READWRITE, &old));
    VirtualProtect(view, 4, PAGE_READONLY, &old);

    Start(reinterpret_cast<const void*>(&LoadHostString), view);
    CHECK(SlotValue(view) == reinterpret_cast<void*>(&CountingLoadString));
    CHECK(LoadFromHost(OpenFileId) == L"Datei \u00F6ffnen");
    CHECK(countedLoads == 0);
}

TEST_CASE("child: NoStringRedirect leaves the slots alone" * doctest::skip())
{
    Start(reinterpret_cast<const void*>(&LoadHostString), &LoadStringImportSlot,
          NoStringRedirect | IgnoreStoredLanguage);
    CHECK(LoadStringImportSlot == ImportedLoadStringW());
    CHECK(LoadFromHost(OpenFileId) == L"Open file");
}

TEST_CASE("child: no code address and no slot address redirect nothing" * doctest::skip())
{
    Start(nullptr, nullptr);
    CHECK(LoadStringImportSlot == ImportedLoadStringW());
    CHECK(VrGetStr(L"Open file") == std::wstring(L"Datei \u00F6ffnen"));
}

TEST_CASE("child: strings loaded through the redirected slot keep LoadStringW's contract" * doctest::skip())
{
    Start(reinterpret_cast<const void*>(&LoadHostString), nullptr);
    struct Case {
        UINT id;
        int bufferLength;
        const wchar_t* expected;
        int result;
    };
    const Case cases[] = {
        {OpenFileId, 100, L"Datei \u00F6ffnen", 12},
        {OpenFileMarked, 100, L"Open file", 9},                    // marker dropped, not looked up
        {MarkerOnly, 100, L"", 0},
        {Copyright, 100, L"Copyright (C) 2024 Example", 26},      // never translated
        {SmallCopyright, 100, L"(c) Example", 11},
        {Save, 8, L"Speiche", 7},                                   // translation cut to the buffer
        {Cancel, 100, L"", 0},                                      // empty translation
        {Help, 100, L"Help", 4},                                    // no translation
        {OpenFileAndMore, 10, L"Datei \u00F6ff", 9},               // the cut resource text is looked up
        {OpenFileAndMore, 100, L"Open file and more", 18},
        {Missing, 100, L"", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        CAPTURE(c.bufferLength);
        wchar_t buffer[100];
        std::wmemset(buffer, L'#', 100);
        int result = LoadHostString(c.id, buffer, c.bufferLength);
        CHECK(result == c.result);
        if (c.id != Missing)
            CHECK(std::wstring(buffer) == c.expected);
    }

    // Buffer length 0: a read-only pointer to the resource text arrives, untranslated.
    const wchar_t* text = nullptr;
    CHECK(LoadHostString(OpenFileId, reinterpret_cast<wchar_t*>(&text), 0) == 9);
    REQUIRE(text != nullptr);
    CHECK(std::wstring(text, 9) == L"Open file");
}

TEST_CASE("string-resource redirection, one host process per VrInit")
{
    for (const char* name : {
             "child: the code scan redirects the import slot the host's code calls through",
             "child: the code scan follows one import jump at the start",
             "child: the code scan passes over candidates it cannot read or write",
             "child: the code scan stops where readable memory ends",
             "child: a slot named by the host is redirected",
             "child: a code address and a slot address together",
             "child: the import slot and a host's loader that calls through it",
             "child: a slot that is not aligned is left alone",
             "child: a slot that holds the translating loader already is left alone",
             "child: a slot that cannot be made writable is not written",
             "child: NoStringRedirect leaves the slots alone",
             "child: no code address and no slot address redirect nothing",
             "child: strings loaded through the redirected slot keep LoadStringW's contract"})
        CheckScenario(name);
}

// On x86-64 the loads are the REX.W forms (48) of the same registers and the REX.W + REX.R
// forms (4C) that name r9 to r15 with the same ModRMs; without REX.W a load takes 32 bits only.
TEST_CASE("the code scan's patterns and window")
{
    const std::initializer_list<const wchar_t*> x86 = {
        L"FF15@0:1", L"8B0D@0:1", L"8B15@0:1", L"8B1D@0:1", L"8B2D@0:1", L"8B35@0:1", L"8B3D@0:1",
        L"8B05@0:0", L"8B25@0:0", L"A1@0:0",   L"E8@0:0",   L"FF25@7:0", L"FF15@3999:1",
        L"FF15@4000:0", L"8B0D@1234:1"};
    const std::initializer_list<const wchar_t*> x64 = {
        L"FF15@0:1",     L"488B0D@0:1",   L"488B15@0:1",    L"488B1D@0:1",   L"488B2D@0:1",
        L"488B35@0:1",   L"488B3D@0:1",   L"4C8B0D@0:1",    L"4C8B15@0:1",   L"4C8B1D@0:1",
        L"4C8B2D@0:1",   L"4C8B35@0:1",   L"4C8B3D@0:1",    L"488B05@0:0",   L"488B25@0:0",
        L"4C8B05@0:0",   L"4C8B25@0:0",   L"8B0D@0:0",      L"8B35@0:0",     L"E8@0:0",
        L"FF25@7:0",     L"FF15@3999:1",  L"FF15@4000:0",   L"488B0D@3999:1", L"4C8B3D@4000:0",
        L"4C8B15@1234:1"};
    for (const wchar_t* parameter : RipRelative ? x64 : x86)
        CheckScenario("child: the code scan recognises exactly its patterns within its window", {parameter});
}
