// The PO reader and the conversion into records, checked against the message-file reader.
#include <doctest.h>

#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/utf8.h"
#include "po_convert.h"

using namespace vr;

static std::string Utf8(const std::u16string& text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

TEST_CASE("PO syntax: strings, continuations, escapes, plurals, flags")
{
    po::ReadResult r = po::ReadPo(
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "#, fuzzy, c-format\nmsgid \"a\"\nmsgstr \"b\"\n\n"
        "msgctxt \"ctx\"\nmsgid \"tab\\there\"\nmsgstr \"\"\n\"first \"\n\"second\\\\\"\n\n"
        "msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"eins\"\nmsgstr[1] \"viele\"\n"
        "#~ msgid \"gone\"\n#~ msgstr \"weg\"\n");
    REQUIRE(r.error.empty());
    REQUIRE(r.entries.size() == 5);
    CHECK(po::HeaderCharset(r.entries) == "UTF-8");
    CHECK(po::HasFlag(r.entries[1], "fuzzy"));
    CHECK(r.entries[1].source == "a");
    CHECK_FALSE(po::HasFlag(r.entries[2], "fuzzy"));
    CHECK(r.entries[2].context == "ctx");
    CHECK(r.entries[2].source == "tab\there");
    CHECK(r.entries[2].translations[0] == "first second\\");
    CHECK(r.entries[3].sourcePlural == "many");
    CHECK(r.entries[3].translations.size() == 2);
    CHECK(r.entries[4].obsolete);
}

TEST_CASE("PO errors name the line")
{
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"msgid \"a\nmsgstr \"b\"\n", "line 1: the string has no closing quote"},
        {"msgid \"a\"\nmsgstr \"b\" x\n", "line 2: text after the closing quote"},
        {"msgstr \"b\"\n", "line 1: msgstr without msgid"},
        {"msgid \"a\"\nmsgtxt \"b\"\n", "line 2: unknown keyword 'msgtxt'"},
        {"\"b\"\n", "line 1: a string continues nothing"},
        {"msgid \"a\"\nmsgstr[1] \"b\"\n", "line 2: plural forms out of order"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(po::ReadPo(c.text).error == c.error);
    }
}

TEST_CASE("records: translated, not fuzzy, not obsolete; both plural forms; the reader gives them back")
{
    po::ReadResult r = po::ReadPo(
        "msgid \"&File\"\nmsgstr \"&Datei\"\n"
        "#, fuzzy\nmsgid \"Close\"\nmsgstr \"Schlie\xC3\x9F" "en\"\n"
        "msgid \"Untranslated\"\nmsgstr \"\"\n"
        "msgid \"one file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"eine Datei\"\nmsgstr[1] \"%d Dateien\"\n"
        "msgid \"Quote \\\"x\\\"\"\nmsgstr \"\xE2\x80\x9Ex\xE2\x80\x9C\\r\\n\\\\\"\n");
    REQUIRE(r.error.empty());
    std::vector<MessageRecord> records;
    std::vector<std::string> warnings;
    po::AddRecords(r.entries, 0x0407, records, warnings);
    CHECK(warnings.empty());
    REQUIRE(records.size() == 4);

    auto bytes = WriteMessageFile(records, TextEncoding::Utf8);
    REQUIRE(bytes);
    Catalogue catalogue;
    auto* block = static_cast<unsigned char*>(std::calloc(bytes->size() + BlockPadding, 1));
    std::memcpy(block, bytes->data(), bytes->size());
    REQUIRE(ParseMessageText(catalogue, 0x0407, block));
    const CrcTable table = MakeCrcTable();
    struct Case { std::u16string source; std::u16string translation; };
    const Case cases[] = {
        {u"&File", u"&Datei"},
        {u"Close", u"Close"},
        {u"Untranslated", u"Untranslated"},
        {u"one file", u"eine Datei"},
        {u"%d files", u"%d Dateien"},
        {u"Quote \"x\"", u"\u201Ex\u201C\r\n\\"},
    };
    for (const Case& c : cases) {
        CAPTURE(Utf8(c.source));
        CHECK(Utf8(Translate(catalogue, table, 0x0407, c.source.c_str())) == Utf8(c.translation));
    }
}

TEST_CASE("entries no record can carry are passed over with a warning")
{
    std::string longSource(4096, 'a');
    po::ReadResult r = po::ReadPo("msgid \"" + longSource + "\"\nmsgstr \"x\"\n"
                                  "msgid \"bad\"\nmsgstr \"\xFF\"\n"
                                  "msgid \"nul\"\nmsgstr \"a\\0b\"\n"
                                  "msgid \"ok\"\nmsgstr \"gut\"\n");
    REQUIRE(r.error.empty());
    std::vector<MessageRecord> records;
    std::vector<std::string> warnings;
    po::AddRecords(r.entries, 0x0407, records, warnings);
    REQUIRE(records.size() == 1);
    CHECK(records[0].translation == u"gut");
    CHECK(warnings.size() == 2);  // the long one and the one that is not UTF-8; U+0000 is not a text
}
