// String keys against the bytewise reference, each way of taking keys the processor has (the
// table's and the carry-less multiply's): at every length a record can carry (0 to 4096) in four
// alphabets, with every text placed where a read past its NUL, or before its start, beyond its
// 16-byte block would fault (against a page without access); and on every text of gettext's own
// catalogues. Built natively (under the address sanitizer) and in both Windows builds, where it
// also asks the DLL, whose way was chosen when it was loaded.
#include <doctest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <random>
#include <string>
#include <filesystem>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/platform.h"
#include "catalogue/string_key.h"
#include "mo_texts.h"

#ifdef _WIN32
#include <windows.h>

#include "vrRTLu.h"
#else
#include <sys/mman.h>
#endif

using namespace vr;

namespace {

const CrcTable& table = KeyCrcTable;

constexpr std::size_t LongestText = 4096;
constexpr std::size_t PageBytes = 4096;
// Room for the longest text, its NUL and the largest offset.
constexpr std::size_t UsableBytes = 3 * PageBytes;

// Readable pages between two without access.
struct GuardedPages {
    char* base = nullptr;
    char* usable = nullptr;

    GuardedPages()
    {
#ifdef _WIN32
        base = static_cast<char*>(VirtualAlloc(nullptr, UsableBytes + 2 * PageBytes, MEM_COMMIT | MEM_RESERVE,
                                               PAGE_READWRITE));
        DWORD old = 0;
        bool guarded = base && VirtualProtect(base, PageBytes, PAGE_NOACCESS, &old) &&
                       VirtualProtect(base + PageBytes + UsableBytes, PageBytes, PAGE_NOACCESS, &old);
#else
        void* mapped = mmap(nullptr, UsableBytes + 2 * PageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                            -1, 0);
        base = mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
        bool guarded = base && mprotect(base, PageBytes, PROT_NONE) == 0 &&
                       mprotect(base + PageBytes + UsableBytes, PageBytes, PROT_NONE) == 0;
#endif
        usable = guarded ? base + PageBytes : nullptr;
    }
    ~GuardedPages()
    {
#ifdef _WIN32
        VirtualFree(base, 0, MEM_RELEASE);
#else
        munmap(base, UsableBytes + 2 * PageBytes);
#endif
    }
    GuardedPages(const GuardedPages&) = delete;
    GuardedPages& operator=(const GuardedPages&) = delete;

    // A copy of the text (with its NUL) whose NUL is the last unit before the upper guard, or
    // whose first unit lies `offset` bytes after the lower one.
    char16_t* Place(const std::vector<char16_t>& text, bool againstEnd, std::size_t offset)
    {
        const std::size_t bytes = text.size() * sizeof(char16_t);
        char* at = againstEnd ? usable + UsableBytes - bytes - offset : usable + offset;
        std::memcpy(at, text.data(), bytes);
        return reinterpret_cast<char16_t*>(at);
    }
};

// Four alphabets: ASCII; any low byte; units whose low byte is 0 (they end no text, yet give the
// CRC a zero byte); any unit but NUL, surrogates included.
char16_t RandomUnit(std::mt19937& random, int alphabet)
{
    static const char16_t zeroLow[] = {0x0100, 0x4E00, 0xFF00, u'a', 0x00E9};
    switch (alphabet) {
    case 0: return char16_t(0x20 + random() % 0x5F);
    case 1: return char16_t(1 + random() % 0xFF);
    case 2: return zeroLow[random() % 5];
    default: return char16_t(1 + random() % 0xFFFF);
    }
}

std::vector<char16_t> RandomText(std::mt19937& random, std::size_t length, int alphabet)
{
    std::vector<char16_t> text(length + 1, 0);
    for (std::size_t n = 0; n < length; ++n)
        text[n] = RandomUnit(random, alphabet);
    return text;
}

std::vector<KeyMethod> MethodsOfThisProcessor()
{
    std::vector<KeyMethod> methods = {KeyMethod::Table};
    if (CarryLessAvailable())
        methods.push_back(KeyMethod::CarryLess);
    return methods;
}

// What the two ways and the DLL made of the texts.
struct Tally {
    std::size_t texts = 0, differing = 0;
};

// The offsets within a 16-byte block at which a text of the length is placed: each even one for
// the short texts, where every way of meeting a block's end is cheap to try; one for the rest,
// turning with the length. The Windows builds add an odd one, which the carry-less way leaves to
// the table (natively a misaligned char16_t would be undefined to the sanitizer).
std::vector<std::size_t> OffsetsFor(std::size_t length, int alphabet)
{
    std::vector<std::size_t> offsets;
    for (std::size_t offset = 0; offset < 16; offset += 2)
        if (length < 128 || offset == 2 * ((length + std::size_t(alphabet)) % 8))
            offsets.push_back(offset);
#ifdef _WIN32
    offsets.push_back(1 + 2 * (length % 8));
#endif
    return offsets;
}

// Each placement against either guard; in the Windows builds the DLL's key too.
void CheckPlacements(GuardedPages& pages, const std::vector<char16_t>& text, const std::vector<std::size_t>& offsets,
                     Tally& tally)
{
    const StringKey reference = BytewiseKeyOf(table, text.data());
    for (bool againstEnd : {true, false})
        for (std::size_t offset : offsets) {
            const char16_t* placed = pages.Place(text, againstEnd, offset);
            StringKey key = StringKeyOf(table, placed);
#ifdef _WIN32
            if (key == reference)
                key = VrGetStringKey(reinterpret_cast<const wchar_t*>(placed));
#endif
            ++tally.texts;
            if (key != reference && ++tally.differing <= 10) {
                INFO("length ", text.size() - 1, ", offset ", offset, againstEnd ? " before the end" : " after the start");
                CHECK(key == reference);
            }
        }
}

} // namespace

TEST_CASE("keys equal the bytewise reference at every length 0 to 4096 in four alphabets, however placed")
{
    GuardedPages pages;
    REQUIRE(pages.usable);
    const KeyMethod chosen = CurrentKeyMethod();
    MESSAGE("chosen when the program started: ", std::string(chosen == KeyMethod::CarryLess ? "carry-less multiply" : "table"));
    CHECK(chosen == (CarryLessAvailable() ? KeyMethod::CarryLess : KeyMethod::Table));
    for (KeyMethod method : MethodsOfThisProcessor()) {
        REQUIRE(UseKeyMethod(method));
        const std::string name = method == KeyMethod::CarryLess ? "carry-less multiply" : "table";
        CAPTURE(name);
        std::mt19937 random(2024);
        Tally tally;
        for (std::size_t length = 0; length <= LongestText; ++length)
            for (int alphabet = 0; alphabet < 4; ++alphabet) {
                const std::vector<char16_t> text = RandomText(random, length, alphabet);
                CheckPlacements(pages, text, OffsetsFor(length, alphabet), tally);
            }
        CHECK(tally.differing == 0);
        MESSAGE(tally.texts, " placed texts compared");
    }
    UseKeyMethod(chosen);
}

// The known answers of either way, and units behind the NUL that must not count.
TEST_CASE("either way: known keys, and nothing behind the NUL counts")
{
    struct Case { const char16_t* text; StringKey key; };
    const Case cases[] = {
        {u"abc", 0x00000003352441C2ull},
        {u"", 0},
        {u"123456789", 0x00000009CBF43926ull},  // the CRC-32 check value
        {u"The quick brown fox jumps over the lazy dog", 0x0000002B414FA339ull},
        {nullptr, 0},
    };
    const KeyMethod chosen = CurrentKeyMethod();
    for (KeyMethod method : MethodsOfThisProcessor()) {
        REQUIRE(UseKeyMethod(method));
        for (const Case& c : cases) {
            INFO("key ", std::hex, c.key);
            CHECK(StringKeyOf(table, c.text) == c.key);
        }
        char16_t trailed[40] = u"123456789";
        for (std::size_t n = 10; n < 40; ++n)
            trailed[n] = u'x';
        CHECK(StringKeyOf(table, trailed) == 0x00000009CBF43926ull);
        CHECK(TextCrc(table, trailed) == 0xCBF43926u);
    }
    UseKeyMethod(chosen);
}

// Real message catalogues, in about forty languages and many scripts, that nobody here wrote:
// GNU gettext's own compiled catalogues, which come with the gettext package that set-up installs.
TEST_CASE("keys of every text of gettext's own catalogues equal the bytewise reference")
{
#ifdef _WIN32
    const char* const locales = "Z:/usr/share/locale";  // Wine's drive Z: is the file system's root
#else
    const char* const locales = "/usr/share/locale";
#endif
    const KeyMethod chosen = CurrentKeyMethod();
    for (KeyMethod method : MethodsOfThisProcessor()) {
        REQUIRE(UseKeyMethod(method));
        const std::string name = method == KeyMethod::CarryLess ? "carry-less multiply" : "table";
        CAPTURE(name);
        std::size_t files = 0, texts = 0, differing = 0;
        std::vector<char16_t> text(1);
        auto check = [&](const char* utf8) {
            int units = platform::Utf8ToUtf16(utf8, nullptr, 0);
            if (units <= 0)
                return;
            if (text.size() < std::size_t(units))
                text.resize(std::size_t(units));
            if (!platform::Utf8ToUtf16(utf8, text.data(), units))
                return;
            ++texts;
            if (StringKeyOf(table, text.data()) != BytewiseKeyOf(table, text.data()) && ++differing <= 10) {
                INFO(utf8);
                CHECK(StringKeyOf(table, text.data()) == BytewiseKeyOf(table, text.data()));
            }
        };
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(locales, error))
            if (entry.path().filename() == "gettext-tools.mo" || entry.path().filename() == "gettext-runtime.mo") {
                ++files;
                testing::VisitMoTexts(entry.path().string(), check);
            }
        CHECK(differing == 0);
        MESSAGE(texts, " texts of ", files, " catalogues");
        if (files == 0)
            MESSAGE("no gettext catalogue under ", locales, "/*/LC_MESSAGES: only random texts were compared");
    }
    UseKeyMethod(chosen);
}
