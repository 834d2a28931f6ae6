// Redirecting the host's string-resource loading: the slot through which the host's code calls
// LoadStringW is made to hold TranslatingLoadString, which calls the displaced loader and
// translates what it delivers. Slots hold 32-bit addresses and the code search looks for x86
// encodings: this is machinery for 32-bit processes only.
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "runtime/diagnostics.h"
#include "runtime/state.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

namespace {

using LoadStringFunction = int(WINAPI*)(HINSTANCE, UINT, LPWSTR, int);

constexpr size_t ScanWindow = 4000;
constexpr size_t PatternLength = 6;  // two opcode bytes and a 32-bit absolute operand
constexpr size_t SlotSize = 4;

// The second opcode bytes that, behind 8B, load a register other than EAX and ESP from an
// absolute address. FF 15 (call through the slot) is tested on its own.
constexpr uint8_t RegisterLoads[] = {0x0D, 0x15, 0x1D, 0x2D, 0x35, 0x3D};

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

// The caller has made sure the 4 bytes are readable; they need not be aligned.
void* ReadAddress(const void* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

bool HoldsAddress(const void* slot, const void* address)
{
    return IsReadable(slot, SlotSize) && ReadAddress(slot) == address;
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
    const uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
    std::memcpy(slot, &value, sizeof value);
    VirtualProtect(first, 1, firstProtection, &old);
    VirtualProtect(last, 1, lastProtection, &old);
    return true;
}

bool IsSlotPattern(const uint8_t* at)
{
    if (at[0] == 0xFF)
        return at[1] == 0x15;
    if (at[0] != 0x8B)
        return false;
    for (uint8_t second : RegisterLoads)
        if (at[1] == second)
            return true;
    return false;
}

// An import jump stub (FF 25, jmp through a pointer) at the start is followed once, to the code
// it jumps to. A stub whose pointer cannot be read is scanned as it stands.
const uint8_t* FollowImportJump(const uint8_t* start)
{
    if (!IsReadable(start, PatternLength) || start[0] != 0xFF || start[1] != 0x25)
        return start;
    const void* pointer = ReadAddress(start + 2);
    if (!IsReadable(pointer, SlotSize))
        return start;
    return static_cast<const uint8_t*>(ReadAddress(pointer));
}

// LoadStringW as this library imports it from USER32: through dllimport, taking the address
// reads the library's own import slot, which holds what the host's import slot holds too.
void* ImportedLoadString() { return reinterpret_cast<void*>(&LoadStringW); }

void* TranslatingLoader() { return reinterpret_cast<void*>(&TranslatingLoadString); }

void RememberSlot(void* slot, void* formerContent)
{
    if (state.RedirectedSlotCount < RedirectedSlotCapacity)
        state.RedirectedSlots[state.RedirectedSlotCount++] = {slot, formerContent};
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
// PreviousLoadString; so is a slot that cannot be made writable. Null when redirected, else
// the reason, for the diagnostics.
const wchar_t* RedirectSlotOrSayWhyNot(void* slotAddress)
{
    if (!IsReadable(slotAddress, SlotSize))
        return L"it cannot be read";
    void* previous = ReadAddress(slotAddress);
    if (!previous)
        return L"it holds no address";
    if (previous == TranslatingLoader())
        return L"it leads to the translating loader already";
    void* const formerPrevious = state.PreviousLoadString;
    state.PreviousLoadString = previous;  // in place before any call can arrive through the slot
    if (Redirect(slotAddress, previous))
        return nullptr;
    state.PreviousLoadString = formerPrevious;
    return L"it cannot be made writable";
}

} // namespace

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
    state.PreviousLoadString = ImportedLoadString();
    const size_t readable = ReadableLength(start, ScanWindow + PatternLength - 1);
    for (size_t offset = 0; offset < ScanWindow && offset + PatternLength <= readable; ++offset) {
        if (!IsSlotPattern(start + offset))
            continue;
        void* candidate = ReadAddress(start + offset + 2);
        if (HoldsAddress(candidate, state.PreviousLoadString) && Redirect(candidate, state.PreviousLoadString)) {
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
                 L"calls the loader it held, 0x%llX", AddressValue(slotAddress), AddressValue(state.PreviousLoadString));
}

// Once the library is unloaded, a call through a slot that still led to TranslatingLoadString
// would run freed code: each such slot gets back what it held. A slot that holds something else
// now was changed by someone else since, and is left as it is; so is one no longer readable.
void RestoreStringLoader()
{
    for (int i = 0; i < state.RedirectedSlotCount; ++i) {
        const RedirectedSlot& redirected = state.RedirectedSlots[i];
        if (HoldsAddress(redirected.slot, TranslatingLoader()))
            StoreAddress(redirected.slot, redirected.formerContent);
    }
    state.RedirectedSlotCount = 0;
}

// Keeps LoadStringW's contract: the text in the caller's buffer, terminated, its length as the
// result. With a buffer length of 0 the loader hands back a read-only pointer to the resource
// text in place of the text; there is nothing to translate in place then, so it passes through,
// as does a result that claims more characters than the buffer can hold.
int WINAPI TranslatingLoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength)
{
    const auto previous = reinterpret_cast<LoadStringFunction>(state.PreviousLoadString);
    const int length = previous ? previous(instance, id, buffer, bufferLength) : 0;
    if (length <= 0 || bufferLength <= 0 || !buffer || length >= bufferLength)
        return length;
    const TextMark mark = MarkOf(buffer);
    if (mark == TextMark::NotTranslated) {  // shown as written, less the marker
        std::memmove(buffer, buffer + 1, length * sizeof(wchar_t));
        return length - 1;
    }
    if (mark == TextMark::Copyright)
        return length;
    const wchar_t* answer = VrGetStr(buffer);
    if (answer == buffer)
        return length;
    const size_t count = wcsnlen(answer, bufferLength - 1);
    std::memcpy(buffer, answer, count * sizeof(wchar_t));
    buffer[count] = 0;
    return static_cast<int>(count);
}

} // namespace vr
