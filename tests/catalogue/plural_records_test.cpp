// Plural lines: the writer's lines read back as the current language's plural rule and forms,
// the choice of form for n, and the reader before plural lines (kept in reference/) reading
// the same file as if they were not there.
#include <doctest.h>

#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/message_writer.h"
#include "catalogue_test_support.h"
#include "reference/reference_reader.h"

using namespace vr;
using namespace vr::testing;

namespace {

const char Russian[] = "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                       "(n%100<10 || n%100>=20) ? 1 : 2);";

// "%d file" in Russian (0419), in German without a rule (0407), and a text of its own.
std::vector<MessageRecord> Records()
{
    return {
        {0x0419, u"%d file", u"%d \u0444\u0430\u0439\u043B"},
        {0x0419, u"%d files", u"%d \u0444\u0430\u0439\u043B\u0430"},
        {0x0419, u"%d file", u"%d \u0444\u0430\u0439\u043B\u0430", RecordKind::PluralForm, 1},
        {0x0419, u"%d file", u"%d \u0444\u0430\u0439\u043B\u043E\u0432", RecordKind::PluralForm, 2},
        {0x0419, u"", std::u16string(Russian, Russian + sizeof Russian - 1), RecordKind::PluralRule},
        {0x0407, u"%d file", u"%d Datei"},
        {0x0407, u"%d files", u"%d Dateien"},
        {0x0407, u"Open", u"\u00D6ffnen"},
    };
}

std::string FileOf(TextEncoding encoding)
{
    std::optional<std::string> bytes = WriteMessageFile(Records(), encoding);
    REQUIRE(bytes);
    return *bytes;
}

std::u16string Chosen(const Catalogue& catalogue, LanguageId language, uint64_t n)
{
    static const CrcTable& table = KeyCrcTable;
    std::vector<PluralValue> scratch;
    return TranslatePlural(catalogue, table, language, u"%d file", u"%d files", n, scratch);
}

} // namespace

TEST_CASE("plural lines come behind the records, in the layout the reader takes")
{
    std::string file = FileOf(TextEncoding::Utf8);
    CHECK(file.find("#plural U0419_007FF964201 01 \"%d ") != std::string::npos);
    CHECK(file.find(std::string("#plural U0419 \"") + Russian + "\"\r\n") != std::string::npos);
    CHECK(file.rfind("#define ") < file.find("#plural "));
    std::vector<MessageRecord> bad = {{0x0419, u"x", u"y", RecordKind::PluralForm, 0}};
    CHECK_FALSE(WriteMessageFile(bad, TextEncoding::Utf8));
    bad[0].form = 100;
    CHECK_FALSE(WriteMessageFile(bad, TextEncoding::Utf8));
}

TEST_CASE("the form the rule chooses, in either encoding")
{
    struct Case {
        LanguageId language;
        uint64_t n;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {0x0419, 1, u"%d \u0444\u0430\u0439\u043B"},      {0x0419, 21, u"%d \u0444\u0430\u0439\u043B"},
        {0x0419, 2, u"%d \u0444\u0430\u0439\u043B\u0430"}, {0x0419, 104, u"%d \u0444\u0430\u0439\u043B\u0430"},
        {0x0419, 0, u"%d \u0444\u0430\u0439\u043B\u043E\u0432"}, {0x0419, 11, u"%d \u0444\u0430\u0439\u043B\u043E\u0432"},
        {0x0419, 4000000000u, u"%d \u0444\u0430\u0439\u043B\u043E\u0432"},
        // No rule: form 0 for 1, and the plural text's own record for every other n.
        {0x0407, 1, u"%d Datei"}, {0x0407, 0, u"%d Dateien"}, {0x0407, 2, u"%d Dateien"},
        // A language without the text: the English choice of the texts given.
        {0x040C, 1, u"%d file"}, {0x040C, 3, u"%d files"},
    };
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE})
        for (const Case& c : cases) {
            Catalogue catalogue;
            REQUIRE(Parse(catalogue, c.language, FileOf(encoding)));
            CAPTURE(c.language);
            CAPTURE(c.n);
            CHECK(Chosen(catalogue, c.language, c.n) == c.expected);
        }
}

TEST_CASE("a plural line that is none is passed over, as a comment is")
{
    const std::vector<std::string> lines = {
        "#plural U0419_007FF964201 00 \"form 0 is the record's\"",
        "#plural U0419_007FF964201 64 \"form 100\"",
        "#plural U0419_007FF964201 0x \"not a number\"",
        "#plural U0419_007FF964201 01 \"no closing quote",
        "#plural U0419 \"nplurals=0; plural=0;\"",
        "#plural U0419 \"nplurals=2; plural=(n\"",
        "#plural U0419 \"nplurals=2; plural=n \xC3\xA9;\"",
        "#plural U04",
    };
    for (const std::string& line : lines) {
        CAPTURE(line);
        Catalogue catalogue;
        LoadReport report;
        std::string file = "#define U0419_007FF964201 \"one\"\r\n" + line + "\r\n";
        REQUIRE(ParseMessageText(catalogue, 0x0419, MakeBlock(file), &report));
        CHECK(report.linesPassedOver == 0);
        CHECK(catalogue.pluralForms.Count() == 0);
        CHECK(catalogue.pluralRule.forms == 0);
        CHECK(Chosen(catalogue, 0x0419, 1) == u"one");
        CHECK(Chosen(catalogue, 0x0419, 5) == u"%d files");
    }
}

TEST_CASE("the reader before plural lines reads the file as it reads it without them")
{
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE}) {
        std::vector<MessageRecord> textsOnly;
        for (const MessageRecord& record : Records())
            if (record.kind == RecordKind::Text)
                textsOnly.push_back(record);
        std::string withPlurals = FileOf(encoding), without = *WriteMessageFile(textsOnly, encoding);
        for (LanguageId language : {LanguageId(0x0419), LanguageId(0x0407), LanguageId(0)}) {
            CAPTURE(language);
            CHECK(reference::ParseWhole(withPlurals, language, 17) == reference::ParseWhole(without, language, 17));
            Catalogue catalogue;
            LoadReport report;
            REQUIRE(ParseMessageText(catalogue, language, MakeBlock(withPlurals), &report));
            CHECK(report.linesPassedOver == 0);
            CHECK(reference::ViewOf(catalogue, true) == reference::ParseWhole(without, language, 17));
        }
    }
}
