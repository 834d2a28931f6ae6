#include <doctest.h>

#include <cstdio>
#include <ios>
#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue_test_support.h"

using namespace vr;
using namespace vr::testing;

static const CrcTable& table = KeyCrcTable;
static const StringKey AbcKey = 0x00000003352441C2ull;
static const std::string Abc0409 = "#define U0409_003352441C2 \"xyz\"";

static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

static std::u16string Decoded(std::u16string text)
{
    DecodeEscapes(&text[0]);
    return std::u16string(text.c_str());
}

TEST_CASE("escapes decode in place")
{
    struct Case { std::u16string text, decoded; };
    const Case cases[] = {
        {u"\\x41z", u"Az"},
        {u"\\x041", u"A"},
        {u"\\x0041", std::u16string(u"\x04") + u"1"},
        {u"\\101", u"A"},
        {u"\\18z", u"\x01"},
        {u"\\400", u"400"},
        {u"\\xg", u"xg"},
        {u"\\x", u"x"},
        {u"\\q", u"q"},
        {u"a\\n", u"a\n"},
        {u"\\1", u"\x01"},
        {u"\\12", u"\x0A"},
        {u"\\377", u"\u00FF"},
        {u"\\0abc", u""},
        {u"\\\"\\'\\?\\\\", u"\"'?\\"},
        {u"\\a\\b\\f\\n\\r\\t\\v", u"\a\b\f\n\r\t\v"},
        {u"\\x4z", u"x4z"},        // one digit: the x stands for itself
        {u"\\x123", u"x123"},      // three digits not starting with 0: the same
        {u"\\x05z", u"\x05z"},
        {u"\\xFf", u"\u00FF"},
        {u"\\x0ff", u"\u00FF"},
        {u"\\\u00E9\\u", u"\u00E9u"},
        {u"no escape", u"no escape"},
        {u"end\\", u"end"},        // a last backslash is dropped ...
        {u"\\tend\\", u"\tend"},   // ... whether or not an escape came before
        {u"\\", u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        CAPTURE(Narrow(c.text));
        CHECK(Decoded(c.text) == c.decoded);
    }
    DecodeEscapes(nullptr);
}

TEST_CASE("the example record, current and not")
{
    Catalogue catalogue;
    REQUIRE(Parse(catalogue, 0x0409, Abc0409));
    CHECK(catalogue.fileIsUtf8);
    CHECK(std::u16string(Translate(catalogue, table, 0x0409, u"abc")) == u"xyz");
    REQUIRE(Parse(catalogue, 0x0407, Abc0409));
    CHECK(catalogue.messages.Count() == 0);
    CHECK(catalogue.languages.Count() == 1);
    CHECK(catalogue.languages.Find(0x0409));
}

// Records in one UTF-8 text, parsed with 0409 current: the texts found under the abc key.
TEST_CASE("what is a record")
{
    struct Case { std::string name; std::string line; std::u16string text; };
    const Case cases[] = {
        {"example", Abc0409, u"xyz"},
        {"blank behind the closing quote", Abc0409 + " ", u"<none>"},
        {"small record letter", "#define u0409_003352441C2 \"xyz\"", u"<none>"},
        {"blank before the marker", " " + Abc0409, u"<none>"},
        {"letter L", "#define L0409_003352441C2 \"xyz\"", u"xyz"},
        {"exactly 28 characters", "#define U0409_003352441C2 \"\"", u""},
        {"27 characters", "#define U0409_003352441C2 \"", u"<none>"},
        {"unescaped quote inside", "#define U0409_003352441C2 \"a\"b\"", u"a\"b"},
        {"escaped quote", "#define U0409_003352441C2 \"a\\\"\"", u"a\""},
        {"no underscore", "#define U0409-003352441C2 \"xyz\"", u"<none>"},
        {"tab for blank", "#define U0409_003352441C2\t\"xyz\"", u"<none>"},
        {"small hex digits", "#define U0409_003352441c2 \"xyz\"", u"xyz"},
        {"blank then digits", "#define U 409_003352441C2 \"xyz\"", u"xyz"},
        {"plus sign", "#define U+409_003352441C2 \"xyz\"", u"xyz"},
        {"digits stop the field", "#define U409z_003352441C2 \"xyz\"", u"xyz"},
        {"0x prefix in the key", "#define U0409_0x3352441C2 \"xyz\"", u"xyz"},
        {"key stops at a non-digit", "#define U0409_3352441C2zz \"xyz\"", u"xyz"},
        {"8-bit text in a UTF-8 file", "#define U0409_003352441C2 \"\xC3\xA9t\xC3\xA9\"", u"\u00E9t\u00E9"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Catalogue catalogue;
        // a first record of language 0409 elsewhere keeps the marker in every text
        REQUIRE(Parse(catalogue, 0x0409, "#define U0409_00000000000 \"m\"\r\n" + c.line));
        CHECK(TextOf(catalogue, AbcKey) == c.text);
    }
}

TEST_CASE("fields read like a hexadecimal scan")
{
    struct Case { std::string language; LanguageId read; };
    const Case cases[] = {
        {"0409", 0x0409}, {"040c", 0x040C}, {"zzzz", 0}, {"-001", 0xFFFF}, {"0x1F", 0x1F},
        {"  0A", 0x0A}, {"\t+7z", 7}, {"0xg1", 0}, {"-0x1", 0xFFFF}, {"12 3", 0x12},
    };
    for (const Case& c : cases) {
        CAPTURE(c.language);
        Catalogue catalogue;
        std::string file = "#define U0000_00000000000 \"m\"\r\n#define U" + c.language + "_003352441C2 \"xyz\"";
        REQUIRE(Parse(catalogue, c.read, file));
        CHECK(TextOf(catalogue, AbcKey) == u"xyz");
        CHECK(catalogue.languages.Count() == (c.read ? 1 : 0));
    }
    struct KeyCase { std::string key; StringKey read; };
    const KeyCase keys[] = {
        {"003352441C2", AbcKey}, {"-0000000001", ~0ull}, {"  3352441C2", AbcKey},
        {"xxxxxxxxxxx", 0}, {"FFFFFFFFFFF", 0xFFFFFFFFFFFull},
    };
    for (const KeyCase& c : keys) {
        CAPTURE(c.key);
        Catalogue catalogue;
        std::string key = c.key.substr(0, 11);
        REQUIRE(Parse(catalogue, 0x0409, "#define U0409_" + key + " \"t\""));
        CHECK(TextOf(catalogue, c.read) == u"t");
    }
}

// The three keys share one bucket (one CRC, three lengths), so their order in its chain is the
// order of the enumeration: the newest key first. A later record of the oldest key keeps its place.
TEST_CASE("later records of a key win and keep the earlier place")
{
    Catalogue catalogue;
    catalogue.messages.SetBucketCount(MessageBucketCount, true);
    REQUIRE(Parse(catalogue, 0x0409, "#define U0409_00100000010 \"first\"\r\n"
                                     "#define U0409_00200000010 \"two\"\r\n"
                                     "#define U0409_00300000010 \"three\"\r\n"
                                     "#define U0409_00100000010 \"second\""));
    std::string order;
    auto position = catalogue.messages.FirstPosition();
    while (position != MessageMap::PositionEnd) {
        const MessageMap::Node* node = catalogue.messages.NextEntry(position);
        char key[24];
        std::snprintf(key, sizeof key, "%011llX=", static_cast<unsigned long long>(node->key));
        order += key + Narrow(node->value) + " ";
    }
    CHECK(order == "00300000010=three 00200000010=two 00100000010=second ");
}

TEST_CASE("language 0 records count only while no language is current")
{
    const std::string file = "#define U0000_003352441C2 \"zero\"";
    Catalogue catalogue;
    REQUIRE(Parse(catalogue, 0, file));
    CHECK(TextOf(catalogue, AbcKey) == u"zero");
    CHECK(catalogue.languages.Count() == 0);
    REQUIRE(Parse(catalogue, 0x0409, file));
    CHECK(catalogue.messages.Count() == 0);
}

TEST_CASE("line ends of every kind give the same catalogue")
{
    const std::string second = "#define U0409_00000000000 \"e\"";
    const std::string files[] = {
        Abc0409 + "\r\n" + second + "\r\n", Abc0409 + "\n" + second, Abc0409 + "\r" + second + "\r",
        "\r\n\r\n" + Abc0409 + "\n\n\n\r\r" + second + "\n\r",
    };
    for (const std::string& file : files) {
        Catalogue catalogue;
        REQUIRE(Parse(catalogue, 0x0409, file));
        CHECK(catalogue.messages.Count() == 2);
        CHECK(TextOf(catalogue, AbcKey) == u"xyz");
        CHECK(TextOf(catalogue, 0) == u"e");
    }
}

TEST_CASE("encodings")
{
    Catalogue catalogue;
    SUBCASE("a byte-order mark at the text's start is passed over; anywhere else it spoils its line")
    {
        const std::string mark = "\xEF\xBB\xBF";
        LoadReport report;
        REQUIRE(Parse(catalogue, 0x0409, mark + Abc0409 + "\r\n#define U0409_00000000000 \"e\"", &report));
        CHECK(catalogue.messages.Count() == 2);
        CHECK(TextOf(catalogue, AbcKey) == u"xyz");
        CHECK(report.byteOrderMark);
        REQUIRE(Parse(catalogue, 0x0409, Abc0409 + mark + "#define U0409_00000000000 \"e\"", &report));
        CHECK(catalogue.messages.Count() == 1);
        CHECK_FALSE(report.byteOrderMark);
        REQUIRE(Parse(catalogue, 0x0409, "\r\n" + mark + Abc0409, &report));
        CHECK(catalogue.messages.Count() == 0);
    }
    SUBCASE("8-bit text without the marker is read as UTF-16LE and gives nothing")
    {
        REQUIRE(Parse(catalogue, 0x0409, "#define L0409_003352441C2 \"xyz\"\r\n#define U1409_003352441C2 \"x\""));
        CHECK_FALSE(catalogue.fileIsUtf8);
        CHECK(catalogue.messages.Count() == 0);
        CHECK(catalogue.languages.Count() == 0);
    }
    SUBCASE("UTF-16LE text")
    {
        REQUIRE(Parse(catalogue, 0x0409, Utf16Bytes(u"#define U0409_003352441C2 \"\u20ACx\"\r\n")));
        CHECK_FALSE(catalogue.fileIsUtf8);
        CHECK(TextOf(catalogue, AbcKey) == u"\u20ACx");
    }
    SUBCASE("a zero byte ends a UTF-8 text")
    {
        REQUIRE(Parse(catalogue, 0x0409, Abc0409 + std::string("\r\n\0", 3) + "#define U0409_00000000000 \"e\""));
        CHECK(catalogue.messages.Count() == 1);
    }
    SUBCASE("a zero unit ends a UTF-16LE text")
    {
        std::u16string text = u"#define U0409_003352441C2 \"xyz\"\r\n";
        text += char16_t(0);
        text += u"#define U0409_00000000000 \"e\"";
        REQUIRE(Parse(catalogue, 0x0409, Utf16Bytes(text)));
        CHECK(catalogue.messages.Count() == 1);
    }
    SUBCASE("an odd UTF-16LE length ends with the padding")
    {
        REQUIRE(Parse(catalogue, 0x0409, Utf16Bytes(u"#define U0409_003352441C2 \"xyz") + "\""));
        CHECK(TextOf(catalogue, AbcKey) == u"xyz");
    }
}

TEST_CASE("an empty text or one without records empties the catalogue")
{
    Catalogue catalogue;
    REQUIRE(Parse(catalogue, 0x0409, Abc0409));
    REQUIRE(catalogue.messages.Count() == 1);
    REQUIRE(Parse(catalogue, 0x0409, ""));
    CHECK(catalogue.messages.Count() == 0);
    CHECK(catalogue.languages.Count() == 0);
    CHECK_FALSE(ParseMessageText(catalogue, 0x0409, nullptr));
}
