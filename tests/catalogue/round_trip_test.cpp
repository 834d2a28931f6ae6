#include <doctest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/message_writer.h"
#include "catalogue_test_support.h"

using namespace vr;
using namespace vr::testing;

static const CrcTable& table = KeyCrcTable;

// Pieces that stress the escaping: quotes, backslashes before digits and x, line breaks,
// control characters, characters above U+00FF, a surrogate pair, and escape-like text.
static const std::u16string Pieces[] = {
    u"\"", u"\\", u"\r", u"\n", u"\r\n", u"\t", u"x", u"0", u"7", u"f", u"\\x41", u"\\101", u"\\n",
    u"\x01", u"\x1F", u"\u00E9", u"\u20AC", u"\u4E2D", u"\U0001F600", u"&File", u" ", u"Save as...",
    u"%s", u"#define U0409_003352441C2 \"", u"\\\\", u"\u00FF",
};

static std::u16string RandomText(std::mt19937& random)
{
    std::u16string text;
    int pieces = int(random() % 8);
    for (int n = 0; n < pieces; ++n)
        text += Pieces[random() % (sizeof Pieces / sizeof Pieces[0])];
    return text;
}

using Expected = std::map<LanguageId, std::map<StringKey, std::u16string>>;

static std::vector<MessageRecord> MakeRecords(Expected& expected)
{
    std::mt19937 random(1234);
    const LanguageId languages[] = {0x0409, 0x0407, 0x040C, 0x1009, 0x0804};
    std::vector<MessageRecord> records;
    for (int n = 0; n < 400; ++n) {
        std::u16string source = u"source " + std::u16string(1, char16_t(u'A' + n % 26)) + RandomText(random);
        for (LanguageId language : languages) {
            MessageRecord record{language, source, RandomText(random)};
            records.push_back(record);
            expected[language][StringKeyOf(table, source.c_str())] = record.translation;
        }
    }
    return records;
}

TEST_CASE("write then read gives every text back, in every form of file")
{
    Expected expected;
    const std::vector<MessageRecord> records = MakeRecords(expected);
    std::optional<std::string> utf8 = WriteMessageFile(records, TextEncoding::Utf8);
    std::optional<std::string> utf16 = WriteMessageFile(records, TextEncoding::Utf16LE);
    REQUIRE(utf8);
    REQUIRE(utf16);
    struct Form { std::string name, bytes; bool utf8; };
    const Form forms[] = {
        {"plain UTF-8", *utf8, true},
        {"enciphered UTF-8", EncipherMessageFile(*utf8, u"OpenQuill"), true},
        {"enciphered UTF-16LE", EncipherMessageFile(*utf16, u"OpenQuill"), false},
    };
    for (const Form& form : forms) {
        TempFile file(form.bytes);
        for (const auto& entry : expected) {
            const LanguageId language = entry.first;
            CAPTURE(form.name);
            CAPTURE(language);
            Catalogue catalogue;
            REQUIRE(LoadMessageFile(catalogue, language, file.widePath.c_str(), u"OpenQuill"));
            CHECK(catalogue.fileIsUtf8 == form.utf8);
            CHECK(catalogue.languages.Count() == int32_t(expected.size()));
            CHECK(Messages(catalogue) == entry.second);
        }
    }
}
