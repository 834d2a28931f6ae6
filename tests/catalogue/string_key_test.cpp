#include <doctest.h>

#include <ios>
#include <string_view>

#include "catalogue/catalogue.h"

using namespace vr;

static const CrcTable table = MakeCrcTable();

TEST_CASE("the CRC table is the standard one")
{
    CHECK(table.entries[0] == 0u);
    CHECK(table.entries[1] == 0x77073096u);
    CHECK(table.entries[255] == 0x2D02EF8Du);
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
    catalogue.messages.FindOrAdd(StringKeyOf(table, u"abc"))->value = u"xyz";
    CHECK(Translate(catalogue, table, 0, text) == text);
    CHECK(std::u16string_view(Translate(catalogue, table, 0x0409, text)) == u"xyz");
    const char16_t* other = u"abd";
    CHECK(Translate(catalogue, table, 0x0409, other) == other);
    CHECK(Translate(catalogue, table, 0x0409, nullptr) == nullptr);
}
