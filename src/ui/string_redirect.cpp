// Redirecting the host's string-resource loading: the slot through which the host's code calls
// LoadStringW is made to hold TranslatingLoadString, which calls the displaced loader and
// translates what it delivers. A slot holds one address, pointer-sized. The code search looks
// for the encodings of the process's own architecture: on x86 an instruction's 32-bit operand
// is the slot's absolute address; on x86-64 it is a displacement from the end of the
// instruction (RIP-relative), the only form of a memory operand without a register there.
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "runtime/diagnostics.h"
#include "runtime/lookup.h"  // TranslateText
#include "runtime/record.h"
#include "runtime/state.h"   // WithTranslation
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

namespace {

using LoadStringFunction = int(WINAPI*)(HINSTANCE, UINT, LPWSTR, int);

constexpr bool RipRelative = sizeof(void*) == 8;
constexpr size_t ScanWindow = 4000;
constexpr size_t OperandSize = 4;  // every form ends in a 32-bit address or displacement
constexpr size_t SlotSize = sizeof(void*);

// A slot that holds TranslatingLoadString, and what it held before, to be put back at unload.
struct RedirectedSlot {
    void* slot;
    void* formerContent;
};
// One found by the code scan, one named by the host, and with WholeProgram every slot of
// every module that holds LoadStringW (import_slots.cpp).
constexpr int RedirectedSlotCapacity = 1024;

RedirectedSlot redirectedSlots[RedirectedSlotCapacity] = {};
int redirectedSlotCount = 0;
void* previousLoadString = nullptr;  // what TranslatingLoadString calls

// An instruction that calls through a slot or loads its content into a register: the bytes
// before its operand. FF 15 is call [slot]; 8B with the ModRMs 0D 15 1D 2D 35 3D loads ECX,
// EDX, EBX, EBP, ESI or EDI (never EAX or ESP). On x86-64 the loads carry REX.W (48) for the
// same registers at full width, or REX.W and REX.R (4C) for r9, r10, r11, r13, r14 and r15,
// which the same ModRMs name then (r8 and r12 go with EAX's and ESP's, left out like them).
struct SlotForm {
    uint8_t opcode[3];
    uint8_t length;
};

constexpr SlotForm X86Forms[] = {
    {{0xFF, 0x15}, 2}, {{0x8B, 0x0D}, 2}, {{0x8B, 0x15}, 2}, {{0x8B, 0x1D}, 2},
    {{0x8B, 0x2D}, 2}, {{0x8B, 0x35}, 2}, {{0x8B, 0x3D}, 2},
};
constexpr SlotForm X64Forms[] = {
    {{0xFF, 0x15}, 2},
    {{0x48, 0x8B, 0x0D}, 3}, {{0x48, 0x8B, 0x15}, 3}, {{0x48, 0x8B, 0x1D}, 3},
    {{0x48, 0x8B, 0x2D}, 3}, {{0x48, 0x8B, 0x35}, 3}, {{0x48, 0x8B, 0x3D}, 3},
    {{0x4C, 0x8B, 0x0D}, 3}, {{0x4C, 0x8B, 0x15}, 3}, {{0x4C, 0x8B, 0x1D}, 3},
    {{0x4C, 0x8B, 0x2D}, 3}, {{0x4C, 0x8B, 0x35}, 3}, {{0x4C, 0x8B, 0x3D}, 3},
};
constexpr SlotForm ImportJump = {{0xFF, 0x25}, 2};  // jmp [slot], the form of an import stub
constexpr size_t LongestForm = RipRelative ? 3 + OperandSize : 2 + OperandSize;

bool IsReadableProtection(DWORD protection)
{
    if (protection & (PAGE_GUARD | PAGE_NOACCESS))
        return false;
    return (protection & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                          PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

bool IsExecutableProtection(DWORD protection)
{
    return (protection & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                          PAGE_EXECUTE_WRITECOPY)) != 0;
}

// How many of the `wanted` bytes from `start` on lie in committed, readable pages without a gap.
// Asking the system instead of touching the bytes means a bad address never faults.
size_t ReadableLength(const void* start, size_t wanted)
{
    const uintptr_t begin = reinterpret_cast<uintptr_t>(start);
    const uintptr_t end = begin + (wanted < UINTPTR_MAX - begin ? wanted : UINTPTR_MAX - begin);
    uintptr_t at = begin;
    MEMORY_BASIC_INFORMATION region;
    while (at < end && VirtualQuery(reinterpret_cast<void*>(at), &region, sizeof region) &&
           region.State == MEM_COMMIT && IsReadableProtection(region.Protect)) {
        const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        at = regionEnd > at ? regionEnd : end;  // a region that reaches the top wraps to 0
    }
    return (at < end ? at : end) - begin;
}

bool IsReadable(const void* start, size_t size) { return ReadableLength(start, size) == size; }

// The page's protection, or 0 when the address is not committed memory.
DWORD PageProtection(const void* address)
{
    MEMORY_BASIC_INFORMATION region;
    if (!VirtualQuery(address, &region, sizeof region) || region.State != MEM_COMMIT)
        return 0;
    return region.Protect;
}

// The caller has made sure the slot's bytes are readable; they need not be aligned.
void* ReadSlot(const void* slot)
{
    void* value;
    std::memcpy(&value, slot, sizeof value);
    return value;
}

bool HoldsAddress(const void* slot, const void* address)
{
    return IsReadable(slot, SlotSize) && ReadSlot(slot) == address;
}

// The slot an instruction of `length` bytes before its operand names, read from its readable
// bytes at `at`. A displacement is counted from the end of the instruction, in unsigned
// arithmetic, so that one pointing outside the address space wraps instead of overflowing.
void* OperandTarget(const uint8_t* at, size_t length)
{
    uint32_t operand;
    std::memcpy(&operand, at + length, sizeof operand);
    if (!RipRelative)
        return reinterpret_cast<void*>(static_cast<uintptr_t>(operand));
    const uintptr_t end = reinterpret_cast<uintptr_t>(at) + length + OperandSize;
    const auto displacement = static_cast<uintptr_t>(static_cast<intptr_t>(static_cast<int32_t>(operand)));
    return reinterpret_cast<void*>(end + displacement);
}

bool HasOpcode(const uint8_t* at, const SlotForm& form)
{
    return std::memcmp(at, form.opcode, form.length) == 0;
}

// Stores an address into a slot whose page(s) VirtualProtect can make writable, and gives every
// page touched its former protection back. A page that held code stays executable meanwhile,
// since the slot may share it with code that is running. False when nothing was stored.
bool StoreAddress(void* slot, void* address)
{
    uint8_t* const first = static_cast<uint8_t*>(slot);
    uint8_t* const last = first + SlotSize - 1;  // the slot may straddle two pages
    const DWORD firstProtection = PageProtection(first);
    const DWORD lastProtection = PageProtection(last);
    if (!firstProtection || !lastProtection)
        return false;
    const bool executable = IsExecutableProtection(firstProtection) || IsExecutableProtection(lastProtection);
    DWORD old;
    if (!VirtualProtect(slot, SlotSize, executable ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE, &old))
        return false;
    std::memcpy(slot, &address, sizeof address);
    VirtualProtect(first, 1, firstProtection, &old);
    VirtualProtect(last, 1, lastProtection, &old);
    return true;
}

// The opcode length of the form of `forms` found at `at`, of which `available` bytes can be
// read, or 0 for none.
template <size_t Count>
size_t FormAt(const SlotForm (&forms)[Count], const uint8_t* at, size_t available)
{
    for (const SlotForm& form : forms)
        if (form.length + OperandSize <= available && HasOpcode(at, form))
            return form.length;
    return 0;
}

size_t SlotFormAt(const uint8_t* at, size_t available)
{
    return RipRelative ? FormAt(X64Forms, at, available) : FormAt(X86Forms, at, available);
}

// An import jump stub (FF 25, jmp through a pointer) at the start is followed once, to the code
// it jumps to. A stub whose pointer cannot be read is scanned as it stands.
const uint8_t* FollowImportJump(const uint8_t* start)
{
    if (!IsReadable(start, ImportJump.length + OperandSize) || !HasOpcode(start, ImportJump))
        return start;
    const void* pointer = OperandTarget(start, ImportJump.length);
    if (!IsReadable(pointer, SlotSize))
        return start;
    return static_cast<const uint8_t*>(ReadSlot(pointer));
}

// LoadStringW as this library imports it from USER32: through dllimport, taking the address
// reads the library's own import slot, which holds what the host's import slot holds too.
void* ImportedLoadString() { return reinterpret_cast<void*>(&LoadStringW); }

void* TranslatingLoader() { return reinterpret_cast<void*>(&TranslatingLoadString); }

void RememberSlot(void* slot, void* formerContent)
{
    if (redirectedSlotCount < RedirectedSlotCapacity)
        redirectedSlots[redirectedSlotCount++] = {slot, formerContent};
}

// Stores the translating loader into a slot and remembers what the slot held.
bool Redirect(void* slot, void* formerContent)
{
    if (!StoreAddress(slot, TranslatingLoader()))
        return false;
    RememberSlot(slot, formerContent);
    return true;
}

// A slot that cannot be read, holds no address, or holds TranslatingLoadString already (taking
// that as the previous loader would make it call itself) is left alone, and so is
// previousLoadString; so is a slot that cannot be made writable. Null when redirected, else
// the reason, for the diagnostics.
const wchar_t* RedirectSlotOrSayWhyNot(void* slotAddress)
{
    if (!IsReadable(slotAddress, SlotSize))
        return L"it cannot be read";
    void* previous = ReadSlot(slotAddress);
    if (!previous)
        return L"it holds no address";
    if (previous == TranslatingLoader())
        return L"it leads to the translating loader already";
    void* const formerPrevious = previousLoadString;
    previousLoadString = previous;  // in place before any call can arrive through the slot
    if (Redirect(slotAddress, previous))
        return nullptr;
    previousLoadString = formerPrevious;
    return L"it cannot be made writable";
}

} // namespace

bool RedirectImportSlot(void* slot)
{
    if (!HoldsAddress(slot, ImportedLoadString()))
        return false;
    if (!previousLoadString)
        previousLoadString = ImportedLoadString();
    return previousLoadString == ImportedLoadString() && Redirect(slot, ImportedLoadString());
}

void RedirectStringLoader(const void* codeAddress, void* slotAddress)
{
    if (!codeAddress && !slotAddress)
        Diagnose(L"string resources: not redirected: no code address and no slot address given");
    if (codeAddress)
        RedirectByCodeScan(codeAddress);
    if (slotAddress)
        RedirectSlot(slotAddress);
}

// Patterns are tested at every byte offset of the window, instruction boundaries unknown. Only
// the bytes that can be read are scanned: code near the end of a mapping ends the window early.
void RedirectByCodeScan(const void* codeAddress)
{
    const uint8_t* start = FollowImportJump(static_cast<const uint8_t*>(codeAddress));
    previousLoadString = ImportedLoadString();
    const size_t readable = ReadableLength(start, ScanWindow + LongestForm - 1);
    for (size_t offset = 0; offset < ScanWindow && offset < readable; ++offset) {
        const size_t length = SlotFormAt(start + offset, readable - offset);
        if (!length)
            continue;
        void* candidate = OperandTarget(start + offset, length);
        if (HoldsAddress(candidate, previousLoadString) && Redirect(candidate, previousLoadString)) {
            Diagnose(L"string resources: the code scan from 0x%llX found the slot 0x%llX of LoadStringW; it now leads "
                     L"to the translating loader", AddressValue(start), AddressValue(candidate));
            return;
        }
    }
    Diagnose(L"string resources: no call to LoadStringW found in the code scan of the %u bytes from 0x%llX",
             static_cast<unsigned>(readable < ScanWindow ? readable : ScanWindow), AddressValue(start));
}

void RedirectSlot(void* slotAddress)
{
    const wchar_t* why = RedirectSlotOrSayWhyNot(slotAddress);
    if (why)
        Diagnose(L"string resources: the slot 0x%llX named by the host is left alone: %ls", AddressValue(slotAddress),
                 why);
    else
        Diagnose(L"string resources: the slot 0x%llX named by the host now leads to the translating loader, which "
                 L"calls the loader it held, 0x%llX", AddressValue(slotAddress), AddressValue(previousLoadString));
}

// Once the library is unloaded, a call through a slot that still led to TranslatingLoadString
// would run freed code: each such slot gets back what it held. A slot that holds something else
// now was changed by someone else since, and is left as it is; so is one no longer readable.
void RestoreStringLoader()
{
    for (int i = 0; i < redirectedSlotCount; ++i) {
        const RedirectedSlot& redirected = redirectedSlots[i];
        if (HoldsAddress(redirected.slot, TranslatingLoader()))
            StoreAddress(redirected.slot, redirected.formerContent);
    }
    redirectedSlotCount = 0;
}

namespace {

// WholeProgram: a string of a system DLL, loaded for itself, is left as it is.
bool TranslatesFor(HINSTANCE instance)
{
    return !(state.InitOptions & WholeProgram) || IsProgramModule(instance);
}

// With a buffer length of 0 the loader hands back, in the buffer, a read-only pointer to the
// resource text, which has no NUL of its own. With WholeProgram a text that has a translation
// gets a pointer to the translation in its place, which lives as long as a VrGetStr answer does.
int PointToTranslation(HINSTANCE instance, UINT id, LPWSTR buffer, int length)
{
    const wchar_t* resource = *reinterpret_cast<const wchar_t* const*>(buffer);
    if (!(state.InitOptions & WholeProgram) || !resource || length >= 4096)
        return length;
    wchar_t text[4096];
    std::memcpy(text, resource, length * sizeof(wchar_t));
    text[length] = 0;
    if (MarkOf(text) != TextMark::None)
        return length;
    RecordString(instance, id, text);
    const wchar_t* answer = TranslateText(text);
    if (answer == text)
        return length;
    *reinterpret_cast<const wchar_t**>(buffer) = answer;
    return static_cast<int>(std::wcslen(answer));
}

} // namespace

// Keeps LoadStringW's contract: the text in the caller's buffer, terminated, its length as the
// result. A result that claims more characters than the buffer can hold passes through.
int WINAPI TranslatingLoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength)
{
    const auto previous = reinterpret_cast<LoadStringFunction>(previousLoadString);
    const int length = previous ? previous(instance, id, buffer, bufferLength) : 0;
    if (length <= 0 || !buffer || !TranslatesFor(instance))
        return length;
    if (bufferLength == 0)
        return PointToTranslation(instance, id, buffer, length);
    if (bufferLength < 0 || length >= bufferLength)
        return length;
    const TextMark mark = MarkOf(buffer);
    if (mark == TextMark::NotTranslated) {  // shown as written, less the marker
        std::memmove(buffer, buffer + 1, length * sizeof(wchar_t));
        return length - 1;
    }
    if (mark == TextMark::Copyright)
        return length;
    RecordString(instance, id, buffer);
    return WithTranslation(buffer, [&](const wchar_t* answer) {
        if (answer == buffer)
            return length;
        const size_t count = wcsnlen(answer, bufferLength - 1);
        std::memcpy(buffer, answer, count * sizeof(wchar_t));
        buffer[count] = 0;
        return static_cast<int>(count);
    });
}

} // namespace vr
