// The message enumeration as a host walks it. Its position designates a node of the library's
// heap, so it must keep every bit of a pointer: on x86-64 this host first takes all the free
// address space below 4 GB and fills the C run-time's heap (which the library shares) up to
// it, so that the library's nodes can only lie above it, where a position cut to 32 bits would
// point nowhere.
#include <doctest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <type_traits>

#include "support/host_support.h"
#include "vrRTLu.h"

namespace {

static_assert(sizeof(MessagePosition) == sizeof(void*), "a position holds a pointer");
static_assert(std::is_signed<MessagePosition>::value, "-1 is a position");
// 32-bit hosts see the type they always saw.
static_assert(sizeof(void*) == 8 || std::is_same<MessagePosition, long>::value, "long on x86");

constexpr uint64_t FourGigabytes = 0x100000000ull;
constexpr uintptr_t Granularity = 0x10000;  // VirtualAlloc reserves in 64 KB units

// Reserves every free region below 4 GB; returns how many bytes it took.
uint64_t ReserveLowAddressSpace()
{
    uint64_t reserved = 0;
    uintptr_t at = Granularity;
    MEMORY_BASIC_INFORMATION region;
    while (at < FourGigabytes && VirtualQuery(reinterpret_cast<void*>(at), &region, sizeof region)) {
        const uintptr_t end = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        const uintptr_t start = (at + Granularity - 1) & ~(Granularity - 1);
        const uintptr_t stop = end < FourGigabytes ? end : static_cast<uintptr_t>(FourGigabytes);
        if (region.State == MEM_FREE && start < stop &&
            VirtualAlloc(reinterpret_cast<void*>(start), stop - start, MEM_RESERVE, PAGE_NOACCESS))
            reserved += stop - start;
        at = end;
    }
    return reserved;
}

// Allocates small blocks, and keeps them, until the heap hands out one above 4 GB: from then on
// it serves small allocations from there. False when it never does within 256 MB.
bool FillHeapBelowFourGigabytes()
{
    for (int n = 0; n < (256 << 20) / 256; ++n)
        if (reinterpret_cast<uintptr_t>(std::malloc(256)) >= FourGigabytes)
            return true;
    return false;
}

std::u16string Numbered(const char16_t* text, int n)
{
    std::u16string out = text;
    for (char c : std::to_string(n))
        out += static_cast<char16_t>(c);
    return out;
}

} // namespace

TEST_CASE("the enumeration visits every message, wherever the library's memory lies")
{
    if (sizeof(void*) == 8) {
        CHECK(ReserveLowAddressSpace() > 0);
        CHECK(FillHeapBelowFourGigabytes());
    }

    std::vector<vr::MessageRecord> records;
    std::map<unsigned long long, std::wstring> expected;
    for (int n = 0; n < 40; ++n) {
        records.push_back({0x0407, Numbered(u"Message ", n), Numbered(u"Meldung \u00FC", n)});
        expected[VrGetStringKey(vrtest::AsWide(records.back().source).c_str())] =
            vrtest::AsWide(records.back().translation);
    }
    const vrtest::ScratchFile file(vrtest::TempDirectory() + vrtest::Unique(L"enumeration.vr"),
                                   vrtest::MessageFileBytes(records));
    REQUIRE(file.written);
    REQUIRE(VrInit(file.path.c_str(), nullptr, 0x0407, nullptr, NoHook | NoStringRedirect, nullptr, nullptr) != 0);
    REQUIRE(VrGetMessageCount() == 40);

    MessagePosition position = VrGetFirstMessage();
    CHECK(position == -1);
    bool aboveFourGigabytes = false;
    int visited = 0;
    while (position != 0 && visited <= 40) {
        unsigned long long key = 0;
        const wchar_t* text = nullptr;
        VrGetNextMessage(&position, &key, &text);
        aboveFourGigabytes |= static_cast<uint64_t>(position) >= FourGigabytes;
        CAPTURE(key);
        REQUIRE(expected.count(key) == 1);
        REQUIRE(text != nullptr);
        CHECK(vrtest::Utf8(text) == vrtest::Utf8(expected[key]));
        expected.erase(key);
        ++visited;
    }
    CHECK(visited == 40);
    CHECK(expected.empty());
    // The reservation did what it is for: positions, the library's nodes, lay above 4 GB.
    CHECK(aboveFourGigabytes == (sizeof(void*) == 8));
}
