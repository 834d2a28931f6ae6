#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <ios>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue_test_support.h"
#include "catalogue/platform.h"

using namespace vr;
using namespace vr::testing;

static const CrcTable& table = KeyCrcTable;

// Runs check once with each way of taking keys that this processor has (the table's, the
// carry-less multiply's), then goes back to the way chosen at start.
template <class Check>
static void WithEachKeyMethod(Check check)
{
    const KeyMethod chosen = CurrentKeyMethod();
    std::vector<KeyMethod> methods = {KeyMethod::Table};
    if (CarryLessAvailable())
        methods.push_back(KeyMethod::CarryLess);
    for (KeyMethod method : methods) {
        REQUIRE(UseKeyMethod(method));
        const std::string name = method == KeyMethod::CarryLess ? "carry-less multiply" : "table";
        CAPTURE(name);
        check();
    }
    UseKeyMethod(chosen);
}

TEST_CASE("the CRC table is the standard one")
{
    CHECK(table.slices[0][0] == 0u);
    CHECK(table.slices[0][1] == 0x77073096u);
    CHECK(table.slices[0][255] == 0x2D02EF8Du);
}

TEST_CASE("keys: length high, CRC-32 of the low bytes low")
{
    struct Case { const char16_t* text; StringKey key; };
    const Case cases[] = {
        {u"abc", 0x00000003352441C2ull},
        {u"", 0},
        {u"123456789", 0x00000009CBF43926ull},  // the CRC-32 check value
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        INFO("key ", std::hex, c.key);
        CHECK(StringKeyOf(table, c.text) == c.key);
    }
    // Only the low byte counts: U+0041 and U+0141 give the same key.
    CHECK(StringKeyOf(table, u"A") == StringKeyOf(table, u"\u0141"));
    CHECK(TextCrc(table, u"abc") == 0x352441C2u);
}

TEST_CASE("Translate gives the very pointer back when it has nothing")
{
    Catalogue catalogue;
    const char16_t* text = u"abc";
    CHECK(Translate(catalogue, table, 0x0409, text) == text);
    REQUIRE(Parse(catalogue, 0x0409, "#define U0409_003352441C2 \"xyz\""));
    CHECK(Translate(catalogue, table, 0, text) == text);
    CHECK(std::u16string_view(Translate(catalogue, table, 0x0409, text)) == u"xyz");
    const char16_t* other = u"abd";
    CHECK(Translate(catalogue, table, 0x0409, other) == other);
    CHECK(Translate(catalogue, table, 0x0409, nullptr) == nullptr);
}

// Four alphabets: ASCII; any low byte; units whose low byte is 0 (they end no text, yet give
// the CRC a zero byte); any unit but NUL, surrogates included.
static char16_t RandomUnit(std::mt19937& random, int alphabet)
{
    static const char16_t zeroLow[] = {0x0100, 0x4E00, 0xFF00, u'a', 0x00E9};
    switch (alphabet) {
    case 0: return char16_t(0x20 + random() % 0x5F);
    case 1: return char16_t(1 + random() % 0xFF);
    case 2: return zeroLow[random() % 5];
    default: return char16_t(1 + random() % 0xFFFF);
    }
}

// Each text lies in an array of exactly its length and NUL, so that the sanitizer sees any read
// past the end; a second copy has more units behind its NUL, which must not count.
TEST_CASE("keys taken several units a step equal the bytewise reference at every length")
{
    WithEachKeyMethod([] {
        std::mt19937 random(2024);
        for (std::size_t length = 0; length <= 300; ++length)
            for (int alphabet = 0; alphabet < 4; ++alphabet) {
                CAPTURE(length);
                CAPTURE(alphabet);
                std::unique_ptr<char16_t[]> exact(new char16_t[length + 1]);
                std::unique_ptr<char16_t[]> trailed(new char16_t[length + 1 + CrcSlices]);
                for (std::size_t n = 0; n < length + 1 + CrcSlices; ++n)
                    trailed[n] = n == length ? 0 : RandomUnit(random, alphabet);
                std::copy(trailed.get(), trailed.get() + length + 1, exact.get());
                const StringKey reference = BytewiseKeyOf(table, exact.get());
                INFO("reference key ", std::hex, reference);
                CHECK(uint64_t(reference >> 32) == length);
                CHECK(StringKeyOf(table, exact.get()) == reference);
                CHECK(StringKeyOf(table, trailed.get()) == reference);
                CHECK(TextCrc(table, exact.get()) == uint32_t(reference));
            }
    });
    CHECK(BytewiseKeyOf(table, nullptr) == 0);
}
