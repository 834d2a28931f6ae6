// Redirecting the host's string-resource loading: a slot through which code calls LoadStringW
// is made to lead to a loader of the library's that calls what the slot held (its former
// content) and translates what that delivers. A slot holds one address, pointer-sized. The code
// search looks for the encodings of the process's own architecture: on x86 an instruction's
// 32-bit operand is the slot's absolute address; on x86-64 it is a displacement from the end of
// the instruction (RIP-relative), the only form of a memory operand without a register there.
//
// Invariants:
// - every redirected slot has an entry of its own in `redirectedSlots`, and the slot leads to
//   the compiled loader of the same index (slotLoaders), which calls that entry's former
//   content: a slot never calls what another slot held. An entry is written before its slot
//   leads to its loader and never changes afterwards, so a loader reads it without a lock.
// - a slot is written only when aligned, with one interlocked compare-exchange, so that a thread
//   calling through it meanwhile reads either the whole former address or the whole new one,
//   and a slot someone else changed since it was read is not overwritten.
// - no slot ever holds the address of a loader as its former content: it would call itself.
// - a text is translated once per load: a load through one slot that reaches another (a host's
//   loader in one slot calling LoadStringW through an import slot) is translated by the
//   innermost, and the outer ones hand on what it gave.
#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <utility>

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

// A redirected slot and what it held before: what its loader calls, and what it gets back at unload.
struct RedirectedSlot {
    void* slot;
    void* formerContent;
};

RedirectedSlot redirectedSlots[RedirectedSlotCapacity] = {};
int redirectedSlotCount = 0;
SRWLOCK redirectLock = SRWLOCK_INIT;  // redirecting and restoring, one at a time

// Per thread, how many loads the loaders have translated: a load that sees it grow while its
// former loader ran was translated inside. A count, not a flag set and cleared, so that a load
// unwound by an exception leaves nothing wrong behind. TLS_OUT_OF_INDEXES: every load translates.
DWORD translatedCountIndex = TLS_OUT_OF_INDEXES;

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

bool IsAligned(const void* slot) { return reinterpret_cast<uintptr_t>(slot) % SlotSize == 0; }

// Replaces `expected` by `address` in an aligned slot with one interlocked compare-exchange, its
// page made writable for that moment and given its former protection back. A page that held
// code stays executable meanwhile, since the slot may share it with code that is running. Null
// when stored, else why not.
const wchar_t* ExchangeAddress(void* slot, void* expected, void* address)
{
    const DWORD protection = PageProtection(slot);
    DWORD old;
    if (!protection ||
        !VirtualProtect(slot, SlotSize, IsExecutableProtection(protection) ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE, &old))
        return L"it cannot be made writable";
    void* const found = InterlockedCompareExchangePointer(static_cast<void* volatile*>(slot), address, expected);
    VirtualProtect(slot, SlotSize, old, &old);
    return found == expected ? nullptr : L"it changed while it was being redirected";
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

int LoadAndTranslate(int index, HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength);

// One compiled loader per entry of redirectedSlots: code written at run time would have to stay
// writable and executable.
template <int Index>
int WINAPI SlotLoader(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength)
{
    return LoadAndTranslate(Index, instance, id, buffer, bufferLength);
}

template <int... Indices>
constexpr std::array<LoadStringFunction, sizeof...(Indices)> MakeSlotLoaders(std::integer_sequence<int, Indices...>)
{
    return {{&SlotLoader<Indices>...}};
}

constexpr std::array<LoadStringFunction, RedirectedSlotCapacity> slotLoaders =
    MakeSlotLoaders(std::make_integer_sequence<int, RedirectedSlotCapacity>());

void* SlotLoaderAddress(int index) { return reinterpret_cast<void*>(slotLoaders[index]); }

bool IsSlotLoader(const void* address)
{
    for (LoadStringFunction loader : slotLoaders)
        if (reinterpret_cast<const void*>(loader) == address)
            return true;
    return false;
}

// The counter of translated loads exists from the first redirection on.
void PrepareTranslatedCount()
{
    if (translatedCountIndex == TLS_OUT_OF_INDEXES)
        translatedCountIndex = TlsAlloc();
}

uintptr_t TranslatedCount()
{
    if (translatedCountIndex == TLS_OUT_OF_INDEXES)
        return 0;
    return reinterpret_cast<uintptr_t>(TlsGetValue(translatedCountIndex));
}

void CountTranslated()
{
    if (translatedCountIndex != TLS_OUT_OF_INDEXES)
        TlsSetValue(translatedCountIndex, reinterpret_cast<void*>(TranslatedCount() + 1));
}

// Makes an aligned slot that holds `expected` lead to the loader of the next free entry, which
// calls formerContent. The caller holds redirectLock. Null when redirected, else why not.
const wchar_t* RedirectReplacing(void* slot, void* expected, void* formerContent)
{
    if (!IsAligned(slot))
        return SlotSize == 8 ? L"it is not aligned on 8 bytes" : L"it is not aligned on 4 bytes";
    if (redirectedSlotCount == RedirectedSlotCapacity)
        return L"every slot loader of the library is in use";
    const int index = redirectedSlotCount;
    redirectedSlots[index] = {slot, formerContent};  // in place before any call can arrive through the slot
    PrepareTranslatedCount();
    const wchar_t* why = ExchangeAddress(slot, expected, SlotLoaderAddress(index));
    if (!why)
        ++redirectedSlotCount;
    return why;
}

const wchar_t* RedirectHolding(void* slot, void* formerContent)
{
    return RedirectReplacing(slot, formerContent, formerContent);
}

// A slot that cannot be read, holds no address, or leads to a loader of the library's already
// (taking that as its former content would make the loader call itself) is left alone.
const wchar_t* RedirectNamedSlot(void* slotAddress)
{
    if (!IsReadable(slotAddress, SlotSize))
        return L"it cannot be read";
    void* former = ReadSlot(slotAddress);
    if (!former)
        return L"it holds no address";
    if (IsSlotLoader(former))
        return L"it leads to the translating loader already";
    return RedirectHolding(slotAddress, former);
}

struct RedirectLock {
    RedirectLock() { AcquireSRWLockExclusive(&redirectLock); }
    ~RedirectLock() { ReleaseSRWLockExclusive(&redirectLock); }
    RedirectLock(const RedirectLock&) = delete;
    RedirectLock& operator=(const RedirectLock&) = delete;
};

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

// Keeps LoadStringW's contract: the text in the caller's buffer, terminated, its length as the
// result. A result that claims more characters than the buffer can hold passes through.
int TranslateLoaded(HINSTANCE instance, UINT id, LPWSTR buffer, int length, int bufferLength)
{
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

// What a slot's loader does: calls what the slot held, then translates what it delivered,
// unless a load inside (through another redirected slot) has translated it already.
int LoadAndTranslate(int index, HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength)
{
    const auto former = reinterpret_cast<LoadStringFunction>(redirectedSlots[index].formerContent);
    const uintptr_t translatedBefore = TranslatedCount();
    const int length = former ? former(instance, id, buffer, bufferLength) : 0;
    if (TranslatedCount() != translatedBefore)
        return length;
    const int translated = TranslateLoaded(instance, id, buffer, length, bufferLength);
    CountTranslated();
    return translated;
}

} // namespace

bool RedirectImportSlot(void* slot)
{
    RedirectLock lock;
    return HoldsAddress(slot, ImportedLoadString()) && !RedirectHolding(slot, ImportedLoadString());
}

// A delay-load slot not bound yet holds its module's binding code. Its loader calls USER32's
// LoadStringW itself, so the binding never runs for the slot and never writes the plain address
// back over the redirection.
bool RedirectUnboundImportSlot(void* slot, void* bindingCode)
{
    RedirectLock lock;
    return HoldsAddress(slot, bindingCode) && !IsSlotLoader(bindingCode) &&
           !RedirectReplacing(slot, bindingCode, ImportedLoadString());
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
// A slot that holds LoadStringW but cannot be redirected is passed over, with its reason.
void RedirectByCodeScan(const void* codeAddress)
{
    RedirectLock lock;
    const uint8_t* start = FollowImportJump(static_cast<const uint8_t*>(codeAddress));
    void* const loadString = ImportedLoadString();
    const size_t readable = ReadableLength(start, ScanWindow + LongestForm - 1);
    for (size_t offset = 0; offset < ScanWindow && offset < readable; ++offset) {
        const size_t length = SlotFormAt(start + offset, readable - offset);
        if (!length)
            continue;
        void* candidate = OperandTarget(start + offset, length);
        if (!HoldsAddress(candidate, loadString))
            continue;
        const wchar_t* why = RedirectHolding(candidate, loadString);
        if (!why) {
            Diagnose(L"string resources: the code scan from 0x%llX found the slot 0x%llX of LoadStringW; it now leads "
                     L"to the translating loader", AddressValue(start), AddressValue(candidate));
            return;
        }
        Diagnose(L"string resources: the code scan passes over the slot 0x%llX of LoadStringW: %ls",
                 AddressValue(candidate), why);
    }
    Diagnose(L"string resources: no call to LoadStringW found in the code scan of the %u bytes from 0x%llX",
             static_cast<unsigned>(readable < ScanWindow ? readable : ScanWindow), AddressValue(start));
}

void RedirectSlot(void* slotAddress)
{
    RedirectLock lock;
    const wchar_t* why = RedirectNamedSlot(slotAddress);
    if (why)
        Diagnose(L"string resources: the slot 0x%llX named by the host is left alone: %ls", AddressValue(slotAddress),
                 why);
    else
        Diagnose(L"string resources: the slot 0x%llX named by the host now leads to the translating loader, which "
                 L"calls the loader it held, 0x%llX", AddressValue(slotAddress),
                 AddressValue(redirectedSlots[redirectedSlotCount - 1].formerContent));
}

// Once the library is unloaded, a call through a slot that still led to one of its loaders
// would run freed code: each such slot gets back what it held. A slot that holds something else
// now was changed by someone else since, and is left as it is; so is one no longer readable.
void RestoreStringLoader()
{
    RedirectLock lock;
    for (int i = 0; i < redirectedSlotCount; ++i) {
        const RedirectedSlot& redirected = redirectedSlots[i];
        if (HoldsAddress(redirected.slot, SlotLoaderAddress(i)))
            ExchangeAddress(redirected.slot, SlotLoaderAddress(i), redirected.formerContent);
    }
    redirectedSlotCount = 0;
    if (translatedCountIndex != TLS_OUT_OF_INDEXES)
        TlsFree(translatedCountIndex);
    translatedCountIndex = TLS_OUT_OF_INDEXES;
}

} // namespace vr
