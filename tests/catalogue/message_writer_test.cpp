#include <doctest.h>

#include <string>

#include "catalogue/crc_table.h"
#include "catalogue/message_writer.h"

using namespace vr;

static const CrcTable& table = KeyCrcTable;

static std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

TEST_CASE("record lines: marker, language, key, escaped text")
{
    struct Case { LanguageId language; std::u16string source, translation; std::string line; };
    const Case cases[] = {
        {0x0409, u"abc", u"xyz", "#define U0409_003352441C2 \"xyz\""},
        {0x0407, u"abc", u"", "#define U0407_003352441C2 \"\""},
        {0x0409, u"abc", u"a\\b", "#define U0409_003352441C2 \"a\\\\b\""},
        {0x0409, u"abc", u"\\x41", "#define U0409_003352441C2 \"\\\\x41\""},
        {0x0409, u"abc", u"l1\r\nl2", "#define U0409_003352441C2 \"l1\\r\\nl2\""},
        {0x0409, u"abc", u"q\"q\tt", "#define U0409_003352441C2 \"q\"q\tt\""},
        {0x0409, u"abc", u"\x01" u"7", "#define U0409_003352441C2 \"\\x0017\""},
        {0xFFFF, u"", u"e", "#define UFFFF_00000000000 \"e\""},
    };
    for (const Case& c : cases) {
        std::optional<std::u16string> line = RecordLine(table, {c.language, c.source, c.translation});
        REQUIRE(line);
        CHECK(Narrow(*line) == c.line);
    }
}

TEST_CASE("texts that no record can carry give nothing")
{
    const MessageRecord refused[] = {
        {0x0409, u"abc", std::u16string(u"a\0b", 3)},
        {0x0409, std::u16string(u"a\0b", 3), u"x"},
        {0x0409, std::u16string(4096, u'a'), u"x"},
    };
    for (const MessageRecord& record : refused) {
        CHECK_FALSE(RecordLine(table, record));
        CHECK_FALSE(WriteMessageFile({record}, TextEncoding::Utf8));
    }
    CHECK(RecordLine(table, {0x0409, std::u16string(4095, u'a'), u"x"}));
    // A lone surrogate has a UTF-16 form but no UTF-8 one.
    const MessageRecord lone{0x0409, u"abc", u"a\xD800"};
    CHECK_FALSE(WriteMessageFile({lone}, TextEncoding::Utf8));
    CHECK(WriteMessageFile({lone}, TextEncoding::Utf16LE));
}

TEST_CASE("a UTF-8 file always holds the encoding marker, with CR LF line ends")
{
    struct Case { std::vector<MessageRecord> records; std::string file; };
    const Case cases[] = {
        {{{0x0409, u"abc", u"xyz"}}, "#define U0409_003352441C2 \"xyz\"\r\n"},
        {{{0x1009, u"abc", u"xyz"}},
         "// UTF-8 text: #define U0 marks the encoding\r\n#define U1009_003352441C2 \"xyz\"\r\n"},
        {{}, "// UTF-8 text: #define U0 marks the encoding\r\n"},
        {{{0x1009, u"abc", u"\u00E9\U0001F600"}, {0x0C0C, u"abc", u"x"}},
         "#define U1009_003352441C2 \"\xC3\xA9\xF0\x9F\x98\x80\"\r\n#define U0C0C_003352441C2 \"x\"\r\n"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> file = WriteMessageFile(c.records, TextEncoding::Utf8);
        REQUIRE(file);
        CHECK(*file == c.file);
    }
}

TEST_CASE("a UTF-16LE file is the same lines, two bytes a unit")
{
    std::optional<std::string> file = WriteMessageFile({{0x0409, u"abc", u"\u20AC"}}, TextEncoding::Utf16LE);
    REQUIRE(file);
    std::string expected;
    for (char c : std::string("#define U0409_003352441C2 \"?\"\r\n"))
        expected += c == '?' ? std::string("\xAC\x20", 2) : std::string(1, c) + '\0';
    CHECK(*file == expected);
}

TEST_CASE("enciphering twice gives the bytes back")
{
    const std::string plain = "#define U0409_003352441C2 \"xyz\"\r\n";
    std::string once = EncipherMessageFile(plain, u"OpenQuill");
    CHECK(once.size() == plain.size());
    CHECK(once != plain);
    CHECK(EncipherMessageFile(once, u"OpenQuill") == plain);
    CHECK(EncipherMessageFile(once, u"openquill") != plain);
}
